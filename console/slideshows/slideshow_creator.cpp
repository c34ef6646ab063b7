/*
 * Keeps the creator's editor state and moves slideshows between it and the disk. Loaded slideshows
 * pass from the player through Show into editor_, with their time indices clamped. A draft from
 * the page goes the other way through Save, which checks it in full, writes the file and only then
 * makes it the editor's state. The library methods check a name before they build a path from it.
 */
#include "console/slideshows/slideshow_creator.h"

#include <filesystem>

#include "common/files/file_io.h"
#include "common/files/media_kind.h"
#include "console/slideshows/slide_times.h"
#include "console/slideshows/slideshow_names.h"

namespace zeb {

namespace fs = std::filesystem;

// Expects the extension as LowerExtension gives it: ".jpg" is matched, while ".JPG" or "jpg" falls
// through to false.
bool LibraryContentMatches(const std::string& extension, std::string_view content) {
  if (extension == ".jpg" || extension == ".jpeg")
    return LooksLikeJpeg(content);
  if (extension == ".swf")
    return LooksLikeFlash(content);
  // A BluffTitler show is a text file.
  if (extension == ".bt") return content.find('\0') == std::string_view::npos;
  return false;
}

// The default name is set here and not in Show, so a slideshow that Play puts into the editor
// leaves Save's default name alone. If the load throws, both stay as they were.
void SlideShowCreator::Open(const std::string& name) {
  Show(player_.LoadSlideShow(name));
  default_name_ = name;
}

void SlideShowCreator::Show(const LoadedSlideShow& slideshow) {
  editor_ = SlideShowDraft{.name = slideshow.name, .slides = slideshow.slides};
  if (slideshow.found) {
    editor_.template_name = slideshow.settings.template_name;
    editor_.display = ClampSlideTimeIndex(slideshow.settings.display);
    editor_.interval = ClampSlideTimeIndex(slideshow.settings.interval);
    editor_.complete_bluff_show = slideshow.settings.complete_bluff_show;
  } else {
    editor_.display = editor_.interval = kDefaultSlideTimeIndex;
  }
}

void SlideShowCreator::Save(const SlideShowDraft& draft) {
  if (draft.template_name.empty()) throw Refusal(std::string(kSelectTemplate));
  if (auto problem = SlideShowNameProblem(draft.name)) throw Refusal(*problem);
  // Clamping changes an index outside the list, so inequality means out of range. Save refuses
  // such an index, whereas Show corrects one that came from a file.
  if (draft.display != ClampSlideTimeIndex(draft.display) || draft.interval != ClampSlideTimeIndex(draft.interval))
    throw Refusal("The display and interval times must be times of the lists");
  // This compares indices: display 2 with interval 1 is refused, 2 with 2 passes.
  if (draft.interval < draft.display) throw Refusal(std::string(kIntervalRule));
  for (const auto& slide : draft.slides)
    if (auto problem = LibraryFileNameProblem(slide)) throw Refusal(slide + ": " + *problem);
  // A line break in the template name would add lines of its own to the ini text.
  if (draft.template_name.find_first_of("\r\n") != std::string::npos)
    throw Refusal(std::string(kSelectTemplate));
  files_.Write(draft.name, SlideShowSettings{.template_name = draft.template_name,
                                             .display = draft.display,
                                             .interval = draft.interval,
                                             .complete_bluff_show = draft.complete_bluff_show,
                                             .images = draft.slides});
  editor_ = draft;
  default_name_ = draft.name;
}

void SlideShowCreator::Delete(const std::string& name) {
  if (auto problem = SlideShowNameProblem(name)) throw Refusal(*problem);
  files_.Remove(name);
  editor_ = SlideShowDraft{.display = kDefaultSlideTimeIndex, .interval = kDefaultSlideTimeIndex};
  if (default_name_ == name) default_name_.clear();
}

bool SlideShowCreator::AddToLibrary(const std::string& file_name, std::string_view content) {
  if (auto problem = LibraryFileNameProblem(file_name)) throw Refusal(*problem);
  const std::string extension = LowerExtension(file_name);
  if (extension != ".jpg" && extension != ".jpeg" && extension != ".swf" && extension != ".bt")
    throw Refusal(file_name + ": the slide show library holds only JPEG pictures, Flash movies and Bluff Titler shows");
  if (!LibraryContentMatches(extension, content))
    throw Refusal(file_name + ": the file's content is not what its name says");
  std::error_code ec;
  // Tested after the content, so a mismatched file is refused even when its name is already taken.
  if (fs::exists(files_.LibraryFile(file_name), ec)) return false;
  fs::create_directories(ctx_.home.slideshow_images(), ec);
  ReplaceFileAtomically(files_.LibraryFile(file_name), content);
  return true;
}

int SlideShowCreator::AddFromPictureLibrary(const std::vector<std::string>& file_names) {
  int added = 0;
  // Files are taken one at a time, so a refusal at the third name leaves the first two in the
  // library.
  for (const std::string& name : file_names) {
    if (auto problem = LibraryFileNameProblem(name)) throw Refusal(*problem);
    const auto content = ReadFileIfExists(ctx_.home.picture_messages() / name);
    if (!content) throw Refusal(name + " is not in the picture library");
    if (AddToLibrary(name, *content)) ++added;
  }
  return added;
}

void SlideShowCreator::DeleteLibraryImage(const std::string& file_name) {
  if (auto problem = LibraryFileNameProblem(file_name)) throw Refusal(*problem);
  std::error_code ec;
  // A file that is already gone sets no error, so deleting it again succeeds.
  fs::remove(files_.LibraryFile(file_name), ec);
  if (ec) throw FileError("Could not delete " + files_.LibraryFile(file_name).string() + ": " + ec.message());
}

}  // namespace zeb
