/*
 * Moves JPEG files from the received folder tree into the picture library once their writers are
 * done with them. Each tick lists the candidates and judges them one by one: a file must not be
 * open for writing, and must either carry a close mark or have kept its size and time for
 * kSettleTime. Whole pictures are copied in under a time-stamped name, and the others go to the
 * rejected folder. A file still in doubt stays where it is for the next tick, with seen_ carrying
 * what was observed from one tick to the next.
 */
#include "console/pictures/drop_folder_watch.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "common/files/file_io.h"
#include "common/text/date_format.h"
#include "console/pictures/jpeg_tools.h"
#include "console/pictures/open_for_writing.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

// The name is only as fine as one second, so two pictures in the same second ask for the same
// name.
constexpr std::string_view kNameFormat = "ddd_dd_mmm_yyyy_hh_nn_ss";

// wanted must be lower case and include the dot. The cast to unsigned char is needed because
// tolower is undefined for negative values.
bool HasExtension(const fs::path& file, std::string_view wanted) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == wanted;
}

// Writes bytes to target, never over an existing file, and so that target
// appears whole or not at all (slideshows read the folder at any time).
bool WriteRefusingOverwrite(const std::string& bytes, const fs::path& target) {
  // "a.jpg" is first written as ".a.jpg.part" in the same folder, because a hard link cannot cross
  // filesystems.
  const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
  ReplaceFileAtomically(part, bytes);
  std::error_code taken;
  // Making a link fails when target exists, where a rename would replace it. Removing the part
  // file afterwards leaves the data under the target name.
  fs::create_hard_link(part, target, taken);
  std::error_code ignored;
  fs::remove(part, ignored);
  return !taken;
}

}  // namespace

fs::path RejectedPicturesFolder(const DataHome& home) { return home.conf() / "Rejected Pictures"; }

DropFolderWatch::DropFolderWatch(ConsoleContext& ctx, PictureLibrary& library,
                                 OnMoved on_moved)
    : ctx_(ctx),
      library_(library),
      on_moved_(std::move(on_moved)),
      timer_(ctx.loop, kInterval, [this] { PictureMessageTimerTimer(); }) {}

void DropFolderWatch::PictureMessageTimerTimer() {
  ctx_.logs.WriteEventLog("PictureMessageTimerTimer");
  const bool was_running = timer_.enabled();
  timer_.stop();
  ctx_.Guarded("PictureMessageTimerTimer - ", [this] {
    const std::vector<fs::path> files = FindFiles();
    if (!files.empty()) ProcessReceivedPictures(files);
  });
  // A tick called while the watch is off leaves it off.
  if (was_running) timer_.start();
}

std::vector<fs::path> DropFolderWatch::FindFiles() {
  notices_.Drain();
  std::vector<fs::path> found;
  for (std::string_view mask : {".jpg", ".jpeg"}) {
    std::vector<fs::path> folders{ctx_.home.bluetooth_received()};
    // On closing, the walk stops early and the list holds just what was found so far.
    while (!folders.empty() && !ctx_.closing) {
      const fs::path folder = folders.back();
      folders.pop_back();
      // Watched before it is listed, so a file finished during the listing still leaves an event.
      notices_.Watch(folder);
      std::vector<fs::path> files, subfolders;
      std::error_code error;
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) {
          subfolders.push_back(it->path());
        } else if (it->is_regular_file(kind) && HasExtension(it->path(), mask)) {
          files.push_back(it->path());
        }
      }
      std::sort(files.begin(), files.end());
      found.insert(found.end(), files.begin(), files.end());
      // Depth first, in name order: the stack takes them last to first.
      std::sort(subfolders.rbegin(), subfolders.rend());
      folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    }
  }
  // A file found once but already moved, or a mark kept for a gone file, is forgotten.
  notices_.Drain();
  return found;
}

void DropFolderWatch::ProcessReceivedPictures(const std::vector<fs::path>& files) {
  seen_now_.clear();
  // One snapshot serves the whole round; a write that starts later is caught by the size and time
  // comparison in MoveIn.
  const std::set<fs::path> open = FilesOpenForWriting(ctx_.home.bluetooth_received());
  const SteadyTime now = ctx_.loop.steady_now();
  for (const fs::path& file : files) {
    try {
      std::error_code error;
      const Seen seen{fs::file_size(file, error), fs::last_write_time(file, error)};
      if (error) continue;  // gone meanwhile: nothing to move
      const auto before = seen_.find(file);
      // The clock restarts on any change: a file of 500 bytes first seen at 0 s keeps since = 0
      // while it stays the same, but gets since = 4 s if it has 800 bytes at 4 s.
      const Settling settling{seen, before != seen_.end() && before->second.seen == seen ? before->second.since : now};
      // Recorded before the checks that skip the file, so its waiting time survives to the next
      // tick.
      seen_now_[file] = settling;
      std::error_code unnamed;
      // Compared both as found and with links resolved, so either spelling in the open set
      // matches.
      if (open.count(file) || open.count(fs::weakly_canonical(file, unnamed))) continue;
      const bool closed = notices_.Closed(file);
      if (!closed && now - settling.since < kSettleTime) continue;
      const auto bytes = ReadFileIfExists(file);
      if (!bytes) continue;
      // Without its writer's close, a JPEG not yet whole may still be coming.
      if (!closed && LooksLikeJpeg(*bytes) && !IsWholeReadableJpeg(*bytes)) continue;
      // A text file named .jpg gets here once settled and is moved aside. A truncated JPEG gets
      // here only with a close mark; without one it keeps waiting.
      if (!IsWholeReadableJpeg(*bytes)) {
        MoveAside(file, "is not a JPEG picture");
      } else if (const auto refusal = PictureTooLarge(*bytes)) {
        MoveAside(file, "is refused: " + *refusal);
      } else {
        MoveIn(file, seen, *bytes);
      }
    } catch (const std::exception& e) {
      ctx_.ui.ShowMessage(e.what(), "error");
    }
  }
  // Files no longer listed were not copied into seen_now_, so the swap drops their records.
  seen_.swap(seen_now_);
}

void DropFolderWatch::MoveIn(const fs::path& file, const Seen& seen, const std::string& bytes) {
  const std::string name = FormatDateTime(kNameFormat, ctx_.loop.wall_now()) + file.extension().string();
  const fs::path target = library_.folder() / name;
  // A name taken (two pictures in one second) leaves the file for the next tick.
  if (!WriteRefusingOverwrite(bytes, target)) return;
  std::error_code error;
  // seen was taken before the bytes were read, so this comparison covers the reading and the
  // copying alike.
  const Seen after{fs::file_size(file, error), fs::last_write_time(file, error)};
  if (error || !(after == seen)) {
    // Written to meanwhile: the copy has not got it all, the received file stays.
    fs::remove(target, error);
    return;
  }
  fs::remove(file);
  // Mark and record both go, so a later file of the same name has to settle or be closed on its
  // own account.
  notices_.Forget(file);
  seen_now_.erase(file);
  library_.Received(name);
  if (on_moved_) on_moved_(name, file);
}

void DropFolderWatch::MoveAside(const fs::path& file, const std::string& reason) {
  const fs::path aside = RejectedPicturesFolder(ctx_.home);
  fs::create_directories(aside);
  fs::path target = aside / file.filename();
  // With "a.jpg" taken, the next names tried are "a (2).jpg" and "a (3).jpg". The search matters
  // because a POSIX rename silently replaces an existing file.
  for (int n = 2; fs::exists(target); ++n)
    target = aside / (file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string());
  fs::rename(file, target);
  notices_.Forget(file);
  seen_now_.erase(file);
  ctx_.LogError("ProcessReceivedPictures - " + file.filename().string() + " " + reason + "; moved to " +
                target.string());
}

}  // namespace zeb
