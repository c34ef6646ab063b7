/*
 * Ties the library, display, thumbnails and drop folder watch together into the state that pages
 * show. The watch reports each arrival to PictureMovedIn, which has its thumbnail made and may
 * queue a question; selecting a picture or answering Yes then feeds the display's preview.
 * Uploaded JPEGs are written to the drop folder and so arrive by the same path, while Flash movies
 * go straight into the library. Changes to the shown state end in Changed, and StateJson rebuilds
 * the whole answer on each call.
 */
#include "console/pictures/pictures.h"

#include <algorithm>
#include <system_error>

#include "common/files/file_io.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

// A name the upload may keep: its last path part, without control
// characters; blank gives fallback.
std::string PlainFileName(const std::string& file_name, std::string_view fallback) {
  // Cuts at both kinds of slash, so "C:\pics\a.jpg" and "pics/a.jpg" both give "a.jpg"; a name
  // without either is kept from position 0.
  std::string name =
      file_name.substr(file_name.find_last_of("/\\") == std::string::npos ? 0 : file_name.find_last_of("/\\") + 1);
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
             name.end());
  // A leading dot would make a hidden file, so the fallback goes in front: with "upload", ".jpg"
  // becomes "upload.jpg" and an empty name becomes "upload".
  if (name.empty() || name == "." || name == ".." || name.front() == '.') name = std::string(fallback) + name;
  return name;
}

std::string WithExtension(std::string name, std::string_view extension) {
  // Appends instead of replacing: "scan.png" becomes "scan.png.jpg", while "a.JPEG" already counts
  // as a picture and stays.
  if (LibraryKindOf(name) != LibraryKind::Picture) name += extension;
  return name;
}

// Writes a new file beside its final name and renames it in, so the watch
// never sees half of it; the name gets " (2)", " (3)"... when taken.
fs::path WriteNew(const fs::path& folder, const std::string& name, std::string_view bytes) {
  fs::create_directories(folder);
  const fs::path first = folder / name;
  fs::path target = first;
  // Numbers are always added to the first name, so a taken "a.jpg" leads to "a (2).jpg" and then
  // "a (3).jpg", not "a (2) (3).jpg".
  for (int n = 2; fs::exists(target); ++n)
    target = folder / (first.stem().string() + " (" + std::to_string(n) + ")" + first.extension().string());
  // Kept in the same folder so that the rename stays within one file system; the ".part" ending
  // matches no library kind, so listings pass over it.
  const fs::path part = folder / ("." + target.filename().string() + ".part");
  ReplaceFileAtomically(part, bytes);
  fs::rename(part, target);
  return target;
}

// Changes when the file does (a rotation, a replacement): pages load its
// picture and thumbnail again only then. 0 for a file that has gone.
std::int64_t Stamp(const fs::path& file) {
  std::error_code error;
  const auto time = fs::last_write_time(file, error);
  return error ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
}

}  // namespace

Pictures::Pictures(ConsoleContext& ctx, PictureScreen& screen)
    : library(ctx.home),
      display(ctx, library, screen),
      thumbnails(ctx.home),
      watch(ctx, library, [this](const std::string& name) { PictureMovedIn(name); }),
      ctx_(ctx),
      screen_(screen) {}

void Pictures::HookLifecycle(LifecycleHooks& hooks) {
  // The watch runs from this step until templates are found missing or the timers are stopped;
  // only the last also stops the auto slideshow.
  hooks.On(LifecycleStep::kCreateLists, "PictureMessageTimer", [this] { watch.timer().start(); });
  hooks.On(LifecycleStep::kTemplatesMissing, "PictureMessageTimer", [this] { watch.timer().stop(); });
  hooks.On(LifecycleStep::kStopTimers, "PictureMessageTimer", [this] {
    watch.timer().stop();
    display.auto_slideshow_timer().stop();
  });
}

void Pictures::Changed() { ctx_.notifier.Changed("photos"); }

void Pictures::PictureMovedIn(const std::string& name) {
  // Made now, one picture at a time, so opening the panel later costs nothing.
  ctx_.Guarded("ThumbnailFor - ", [&] { thumbnails.ThumbnailFor(library.PathOf(name)); });
  new_photo_icon_ = true;
  ctx_.ui.SetAttention(true);
  // Ids only count up and are not reused in a run, so a late answer cannot hit a newer question.
  if (ctx_.settings.setup.ShowPicMsg) questions_.push_back({next_question_++, name});
  Changed();
}

bool Pictures::AnswerNewPicture(std::uint64_t id, bool view) {
  const auto it = std::find_if(questions_.begin(), questions_.end(), [id](const Question& q) { return q.id == id; });
  if (it == questions_.end()) return false;
  // Copied first, because erase invalidates the iterator.
  const std::string name = it->name;
  questions_.erase(it);
  // The picture may have been deleted since the question was queued; the question still counts as
  // answered, but nothing is previewed.
  if (view && library.Exists(name)) {
    const std::string file = library.PathOf(name).string();
    display.PreviewPicture(file);
    screen_.SetPreviewedPicture(file);
  }
  Changed();
  return true;
}

void Pictures::PanelOpened() {
  ctx_.CommitPendingEdits();
  new_photo_icon_ = false;
  Changed();
}

void Pictures::SetView(PictureView view) {
  view_ = view;
  Changed();
}

bool Pictures::SelectPicture(const std::string& name) {
  // Throws for a bad name before selected_ is touched, so the earlier selection survives.
  const fs::path file = library.PathOf(name);
  selected_ = name;
  const bool present = library.Exists(name);
  // An entry that has vanished becomes the selection, yet the preview keeps its former file and
  // the caller gets false.
  if (present) display.PreviewPicture(file.string());
  Changed();
  return present;
}

RotatedJpeg Pictures::RotateSelected(QuarterTurn turn) {
  if (selected_.empty()) throw std::invalid_argument("Select a picture to rotate first");
  if (LibraryKindOf(selected_) != LibraryKind::Picture) throw std::invalid_argument("Only pictures can be rotated");
  const fs::path file = library.PathOf(selected_);
  const auto bytes = ReadFileIfExists(file);
  if (!bytes) throw std::invalid_argument("\"" + selected_ + "\" is no longer in the library");
  // The turn is finished in memory before the file is replaced, so a picture that does not decode
  // leaves the stored one as it was.
  RotatedJpeg rotated = RotateJpeg(*bytes, turn);
  ReplaceFileAtomically(file, rotated.bytes);
  display.PreviewPicture(file.string());
  Changed();
  return rotated;
}

// A default PictureFiles holds four empty strings, and an empty string clears its field.
void Pictures::ClearPreviewFields() { screen_.SetPictureFiles({}); }

bool Pictures::DeleteSelected(const std::string& name) {
  // Comes first because it may throw; the selection and preview are then still intact.
  const bool deleted = library.Delete(name);
  if (selected_ == name) selected_.clear();
  // Compares full paths, so a previewed file of the same name in another folder is kept.
  if (fs::path(display.preview_file()) == library.folder() / name) display.ClearPreview();
  ClearPreviewFields();
  Changed();
  return deleted;
}

int Pictures::DeleteAll() {
  const int deleted = library.DeleteAll();
  selected_.clear();
  if (fs::path(display.preview_file()).parent_path() == library.folder()) display.ClearPreview();
  ClearPreviewFields();
  Changed();
  return deleted;
}

UploadResult Pictures::Upload(const std::string& file_name, std::string_view bytes) {
  // The content decides, not the name: JPEG bytes sent as "film.swf" are stored in the drop folder
  // as "film.swf.jpg".
  if (LooksLikeJpeg(bytes)) {
    const fs::path written =
        WriteNew(ctx_.home.bluetooth_received(), WithExtension(PlainFileName(file_name, "upload"), ".jpg"), bytes);
    return {UploadResult::Place::DropFolder, written.filename().string()};
  }
  const std::string name = PlainFileName(file_name, "upload");
  // A movie needs both Flash content and the .swf ending, since the library tells kinds apart by
  // extension alone.
  if (LooksLikeFlash(bytes) && LibraryKindOf(name) == LibraryKind::Flash) {
    // A taken name is refused here, whereas a JPEG for the drop folder gets a number from
    // WriteNew.
    if (library.Exists(name)) throw UploadRefused("\"" + name + "\" is already in the picture library");
    const fs::path written = WriteNew(library.folder(), name, bytes);
    Changed();
    return {UploadResult::Place::Library, written.filename().string()};
  }
  ctx_.LogError("Upload - " + name + " is neither a JPEG picture nor a Flash movie; refused");
  throw UploadRefused("\"" + name + "\" is neither a JPEG picture nor a Flash movie (.swf)");
}

nlohmann::json Pictures::StateJson() const {
  nlohmann::json list = nlohmann::json::array();
  // The listing comes from disk, so a file can vanish before Stamp reads it; its entry then
  // carries stamp 0.
  for (const std::string& name : library.List(view_)) {
    const auto kind = LibraryKindOf(name);
    list.push_back(
        {{"name", name}, {"kind", kind ? KindText(*kind) : "Picture"}, {"stamp", Stamp(library.folder() / name)}});
  }
  // Stays null while nothing is previewed, so pages must expect null as well as an object.
  nlohmann::json preview = nullptr;
  if (!display.preview_file().empty()) {
    const fs::path file(display.preview_file());
    const auto kind = LibraryKindOf(file.filename().string());
    preview = {{"name", file.filename().string()},
               {"kind", kind ? KindText(*kind) : "Picture"},
               {"stamp", Stamp(file)},
               {"in_library", file.parent_path() == library.folder()}};
  }
  nlohmann::json questions = nlohmann::json::array();
  for (const Question& q : questions_) questions.push_back({{"id", q.id}, {"name", q.name}});
  const auto& auto_list = display.auto_slideshow();
  return {
      {"view", static_cast<int>(view_)},
      {"list", std::move(list)},
      {"selected", selected_.empty() ? nlohmann::json(nullptr) : nlohmann::json(selected_)},
      {"preview", std::move(preview)},
      {"template", display.template_choice()},
      {"photo_template", display.photo_template()},
      {"display_time", display.display_time() ? nlohmann::json(*display.display_time()) : nlohmann::json(nullptr)},
      {"display_times", kPictureDisplayTimes},
      {"picture_showing", display.picture_showing()},
      {"auto_slideshow",
       {{"list", auto_list}, {"position", display.auto_position()}, {"on", display.auto_slideshow_on()}}},
      {"questions", std::move(questions)},
      {"new_photo", new_photo_icon_},
  };
}

}  // namespace zeb
