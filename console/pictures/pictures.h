// Picture intake and the picture library as the composition root builds
// them: the drop folder watch, the library and its session lists, the
// thumbnails, the "Photos  " tab's working values (view, selected entry,
// preview, rotation), the new-picture question and the new-photo icon, the
// console's upload, and the screen display of photo_display.h. Every change
// a page should see is told on the event stream (topic "photos").
//
// REQUIRES: loop thread; ctx and screen outlive it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/program/refusal.h"
#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/pictures/drop_folder_watch.h"
#include "console/pictures/jpeg_tools.h"
#include "console/pictures/photo_display.h"
#include "console/pictures/picture_jobs.h"
#include "console/pictures/picture_library.h"
#include "console/pictures/picture_screen.h"
#include "console/pictures/thumbnail_cache.h"

namespace zeb {

inline constexpr std::string_view kNewPictureQuestion = "New Picture recived via Bluetooth, would you like to view it?";

// Where an upload went.
struct UploadResult {
  enum class Place { DropFolder, Library } place;
  std::string name;  // its file name there
};

// A picture is being turned; the next turn waits until it is done.
class PicturesBusy : public Refusal {
 public:
  explicit PicturesBusy(const std::string& text) : Refusal(text, 409) {}
};

class Pictures {
 public:
  Pictures(ConsoleContext& ctx, PictureScreen& screen);
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // The watch runs from start-up to exit; missing templates stop it.
  void HookLifecycle(LifecycleHooks& hooks);

  // The tab's whole state for the page.
  nlohmann::json StateJson() const;

  // Opening the panel: the new-photo icon gives way to the logo again.
  void PanelOpened();
  void SetView(PictureView view);
  PictureView view() const { return view_; }

  // Clicking a list entry: previewed when it exists; false when it has gone.
  bool SelectPicture(const std::string& name);
  const std::string& selected_picture() const { return selected_; }

  // RotatePicture on the selected entry, turned on the picture worker and
  // put in place on the loop. Throws std::invalid_argument at once when none
  // is selected or it is not a picture, PicturesBusy while another turn runs.
  // done runs on the loop thread when the picture is in place (lossless
  // says how it was turned) or with what failed: JpegError when it does not
  // decode or is too large, std::invalid_argument when it went or changed
  // meanwhile, FileError or a filesystem error when it could not be written.
  using RotateDone = std::function<void(std::exception_ptr failure, bool lossless)>;
  void RotateSelected(QuarterTurn turn, RotateDone done);
  bool rotating() const { return rotating_; }

  // The thumbnail of a library picture, made on the picture worker when it
  // is not cached yet: done gets its file (nullopt when the picture is
  // gone) or what failed. REQUIRES: name is a picture of the library.
  using ThumbnailDone = std::function<void(std::exception_ptr failure, std::optional<std::filesystem::path> file)>;
  void Thumbnail(const std::string& name, ThumbnailDone done);

  // Delete Selected; false when the file had already gone.
  bool DeleteSelected(const std::string& name);
  // Delete All, after both questions on the page.
  int DeleteAll();

  // The new-picture question's answer; false for an unknown id.
  bool AnswerNewPicture(std::uint64_t id, bool view);

  // The console's upload. A JPEG (by content, whatever its name) goes into
  // the drop folder and takes the watch's path, but asks no new-picture
  // question (the operator sent it); a Flash movie named ".swf" or a
  // BluffTitler show named ".bt" goes straight into the library under its
  // own name. Throws Refusal (415) for an upload
  // that is none of these, a JPEG above the size limit, or a name taken in
  // the library.
  UploadResult Upload(const std::string& file_name, std::string_view bytes);

  // Tells pages the tab changed.
  void Changed();

  PictureLibrary library;
  PhotoDisplay display;
  ThumbnailCache thumbnails;
  DropFolderWatch watch;
  PictureJobs jobs;  // last: gone first, so no job outlives what it reports to

  struct Question {
    std::uint64_t id;
    std::string name;
  };
  const std::vector<Question>& questions() const { return questions_; }
  bool new_photo_icon() const { return new_photo_icon_; }

 private:
  void PictureMovedIn(const std::string& name, const std::filesystem::path& received);
  void ClearPreviewFields();

  ConsoleContext& ctx_;
  PictureScreen& screen_;
  PictureView view_ = PictureView::All;
  std::string selected_;
  std::vector<Question> questions_;
  std::uint64_t next_question_ = 1;
  bool new_photo_icon_ = false;
  bool rotating_ = false;
  std::set<std::string> uploads_;  // drop-folder names of the operator's uploads
};

}  // namespace zeb
