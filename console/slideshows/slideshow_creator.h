// The "Slideshow Creator  " tab's work on files: opening a slideshow into
// the editor, Save, Delete Slide Show, and the image library's "Add to
// slide show library" and "Delete selected image". The editor's own edits
// (Add, Delete, up and down) are the page's until Save sends the list.
//
// REQUIRES: loop thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/program/refusal.h"
#include "console/core/console_context.h"
#include "console/slideshows/slide_player.h"
#include "console/slideshows/slideshow_files.h"

namespace zeb {

inline constexpr std::string_view kSelectTemplate = "You must select a template to use";
inline constexpr std::string_view kIntervalRule = "The interval time can not be less than the display time";

// What the editor holds: the slideshow as the tab shows it.
struct SlideShowDraft {
  std::string name;
  std::string template_name;
  int display = 0;
  int interval = 0;
  bool complete_bluff_show = false;
  std::vector<std::string> slides;
};

class SlideShowCreator {
 public:
  SlideShowCreator(ConsoleContext& ctx, const SlideShowFiles& files, const SlidePlayer& player)
      : ctx_(ctx), files_(files), player_(player) {}

  // Choosing a slideshow in the creator's picker: loaded into the editor,
  // and its name becomes Save's default name.
  void Open(const std::string& name);
  // Puts a loaded slideshow into the editor (Play and the hour follow-up do
  // so with the one they start).
  void Show(const LoadedSlideShow& slideshow);
  // Writes the draft as the slideshow draft.name, replacing its file.
  // Refused: no template, a name that cannot be a file's name, an interval
  // shorter than the display time, a slide that is not a library file name.
  void Save(const SlideShowDraft& draft);
  // Deletes the slideshow's file; the editor is emptied.
  void Delete(const std::string& name);

  // "Add to slide show library": a file of that name already there is kept
  // unchanged (false). Refused: a name that cannot be a library file, a kind
  // the library does not hold, or a content that is not what the name says.
  bool AddToLibrary(const std::string& file_name, std::string_view content);
  void DeleteLibraryImage(const std::string& file_name);
  // Copies entries of the picture library ("Conf/Picture Messages/") into
  // the slide show library, as AddToLibrary takes them; returns how many
  // were new. Refused as AddToLibrary, and for a name the picture library
  // does not hold.
  int AddFromPictureLibrary(const std::vector<std::string>& file_names);

  const SlideShowDraft& editor() const { return editor_; }
  const std::string& default_name() const { return default_name_; }

 private:
  ConsoleContext& ctx_;
  const SlideShowFiles& files_;
  const SlidePlayer& player_;
  SlideShowDraft editor_{.display = 2, .interval = 2};
  std::string default_name_;
};

// Whether content is what a library file of that extension holds: a JPEG
// picture for ".jpg" and ".jpeg", a Flash movie for ".swf", a text show for
// ".bt".
bool LibraryContentMatches(const std::string& extension, std::string_view content);

}  // namespace zeb
