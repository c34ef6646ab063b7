/*
 * Moves finished pictures from the drop folder into the library, one pass per timer tick.
 * FindFiles drains the close notices and lists candidates; ProcessReceivedPictures skips those
 * still being written and sorts the rest by content into MoveIn or MoveAside. Two maps of size and
 * time, one for the previous tick and one for the current, decide for files without a close mark.
 * Both moves drop the file's mark and its entry in the current map, so a later file of the same
 * name starts afresh.
 */
#include "console/pictures/drop_folder_watch.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "common/text/date_format.h"
#include "console/pictures/jpeg_tools.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kNameFormat = "ddd_dd_mmm_yyyy_hh_nn_ss";

bool HasExtension(const fs::path& file, std::string_view wanted) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == wanted;
}

// A shorter file gives fewer bytes and one that cannot be opened gives none, since the string is
// cut to what was read.
std::string FirstBytes(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// Copies file to target, never over an existing file, and so that target
// appears whole or not at all (slideshows read the folder at any time).
bool CopyRefusingOverwrite(const fs::path& file, const fs::path& target) {
  // The part file lies in the target's own folder because a hard link cannot cross file systems. A
  // part left by an interrupted copy is overwritten.
  const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
  fs::copy_file(file, part, fs::copy_options::overwrite_existing);
  std::error_code taken;
  // Linking fails if the target exists, where a rename would replace it, and it shows the complete
  // file under its name in one step.
  fs::create_hard_link(part, target, taken);
  std::error_code ignored;
  fs::remove(part, ignored);
  return !taken;
}

}  // namespace

fs::path RejectedPicturesFolder(const DataHome& home) { return home.conf() / "Rejected Pictures"; }

DropFolderWatch::DropFolderWatch(ConsoleContext& ctx, PictureLibrary& library,
                                 std::function<void(const std::string&)> on_moved)
    : ctx_(ctx),
      library_(library),
      on_moved_(std::move(on_moved)),
      timer_(ctx.loop, kInterval, [this] { PictureMessageTimerTimer(); }) {}

void DropFolderWatch::PictureMessageTimerTimer() {
  ctx_.logs.WriteEventLog("PictureMessageTimerTimer");
  // A tick called directly while the timer is stopped must not start it, so the earlier state is
  // kept.
  const bool was_running = timer_.enabled();
  timer_.stop();
  ctx_.Guarded("PictureMessageTimerTimer - ", [this] {
    const std::vector<fs::path> files = FindFiles();
    if (!files.empty()) ProcessReceivedPictures(files);
  });
  if (was_running) timer_.start();
}

std::vector<fs::path> DropFolderWatch::FindFiles() {
  notices_.Drain();
  std::vector<fs::path> found;
  // The whole tree is walked once per extension, which puts all .jpg files before the first .jpeg.
  for (std::string_view mask : {".jpg", ".jpeg"}) {
    std::vector<fs::path> folders{ctx_.home.bluetooth_received()};
    while (!folders.empty() && !ctx_.closing) {
      const fs::path folder = folders.back();
      folders.pop_back();
      // Watching starts before the listing, so a close that comes after the folder was read still
      // raises an event.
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

bool DropFolderWatch::StillBeingWritten(const fs::path& file, const Seen& now) const {
  // A close mark settles it at once. Otherwise a file seen for the first time has to wait, and one
  // that went from 100 to 200 bytes waits again until two ticks agree.
  if (notices_.Closed(file)) return false;
  const auto before = seen_.find(file);
  return before == seen_.end() || !(before->second == now);
}

void DropFolderWatch::ProcessReceivedPictures(const std::vector<fs::path>& files) {
  seen_now_.clear();
  for (const fs::path& file : files) {
    // The try is inside the loop, so one file that fails does not hold up the others.
    try {
      std::error_code error;
      Seen now{fs::file_size(file, error), fs::last_write_time(file, error)};
      if (error) continue;  // gone meanwhile: nothing to move
      seen_now_[file] = now;
      if (StillBeingWritten(file, now)) continue;
      if (LooksLikeJpeg(FirstBytes(file, 3))) {
        MoveIn(file);
      } else {
        MoveAside(file);
      }
    } catch (const std::exception& e) {
      ctx_.ui.ShowMessage(e.what(), "error");
    }
  }
  // The map is built anew each time, so files that are gone drop out of the history here.
  seen_.swap(seen_now_);
}

void DropFolderWatch::MoveIn(const fs::path& file) {
  const std::string name = FormatDateTime(kNameFormat, ctx_.loop.wall_now()) + file.extension().string();
  // A name taken (two pictures in one second) leaves the file for the next tick.
  if (!CopyRefusingOverwrite(file, library_.folder() / name)) return;
  // The source goes only after the library holds its copy; a failed copy throws earlier and leaves
  // it in place.
  fs::remove(file);
  notices_.Forget(file);
  seen_now_.erase(file);
  library_.Received(name);
  if (on_moved_) on_moved_(name);
}

void DropFolderWatch::MoveAside(const fs::path& file) {
  const fs::path aside = RejectedPicturesFolder(ctx_.home);
  fs::create_directories(aside);
  fs::path target = aside / file.filename();
  // Earlier rejects are kept: a second evil.jpg becomes "evil (2).jpg", a third "evil (3).jpg".
  for (int n = 2; fs::exists(target); ++n)
    target = aside / (file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string());
  fs::rename(file, target);
  notices_.Forget(file);
  seen_now_.erase(file);
  ctx_.LogError("ProcessReceivedPictures - " + file.filename().string() + " is not a JPEG picture; moved to " +
                target.string());
}

}  // namespace zeb
