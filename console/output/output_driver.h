// The output driver: UpdateHTML renders the current template. Every render
// first refreshes the files for outside players ("zeb.xml" in the
// configuration folder and the XMLPath folder, "FlashVariables.txt"), then
// writes the page "output.zeb" beside an HTML template, which the output page
// (/output) is told to show through the event stream (topic "render"), or
// hands the expanded show "outputbluff.bt" of a BluffTitler template to the
// show player. The driver owns CurrentTemplate, FullScreenFlashMode and the
// picture display fields; other subsystems reach it as ScreenOutput or, for
// the fields and hooks, through this class.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/output/html_tags.h"
#include "console/output/output_addresses.h"
#include "console/output/tag_values.h"
#include "common/text/text_file.h"

namespace zeb {

class BluffLink;

// The video subsystem's part in a render.
class VideoOutput {
 public:
  virtual ~VideoOutput() = default;
  // Loads the video layout that belongs to the template.
  virtual void ApplyVideoTemplate(const std::string& stored_template) = 0;
  virtual bool VideoShown() const = 0;
  // Switches the video's second display off (full-screen pages).
  virtual void SecondDisplayOff() = 0;
};

// What the output page shows: the splash until the HTML panel is shown,
// then the last rendered page, or black while the show player has the screen.
struct OutputPageState {
  bool html_panel_shown = false;
  bool bluff_panel = false;
  std::uint64_t version = 0;   // counts renders of a page
  std::string page_address;    // "/render/.../output.zeb?v=N"; empty before the first render
  std::string splash_address;  // the splash picture, empty when there is none
  std::string start_address;   // the start page "OPmsg.zeb", empty when there is none
  // {"url": the page to show now or null, "shown", "panel": "html"/"bluff",
  //  "version", "splash", "start"}; no guest data (the event stream is open).
  nlohmann::json ToJson() const;
};

class OutputDriver final : public ScreenOutput {
 public:
  // Reads "HTMLTags.ini" of the templates folder and takes CurrentTemplate
  // from the message template.
  explicit OutputDriver(ConsoleContext& ctx);
  OutputDriver(const OutputDriver&) = delete;
  OutputDriver& operator=(const OutputDriver&) = delete;

  // ScreenOutput
  void UpdateHTML() override;
  void SetCurrentTemplate(const std::string& stored_name) override { current_template_ = stored_name; }
  const std::string& CurrentTemplate() const override { return current_template_; }

  // True only while a quick image or celebration screen is rendered.
  void set_full_screen_flash_mode(bool on) { full_screen_flash_mode_ = on; }
  bool full_screen_flash_mode() const { return full_screen_flash_mode_; }

  // The picture display fields, set by the picture, slideshow and quick
  // image subsystems.
  PictureFields& pictures() { return pictures_; }
  const PictureFields& pictures() const { return pictures_; }

  // Providers; null leaves their tags empty.
  void set_vote_source(VoteTagSource* votes) { votes_ = votes; }
  void set_chat_active(bool active) { chat_active_ = active; }  // "Activate Private Chat"
  void set_video(VideoOutput* video) { video_ = video; }
  void set_bluff(BluffLink* bluff) { bluff_ = bluff; }

  // Rereads "HTMLTags.ini" (start-up, once the settings are loaded).
  void ReloadHtmlTags() { html_tags_ = LoadHtmlTags(ctx_.home.html_tags_ini()); }

  // The video layout of a template (nothing without the video subsystem).
  void ApplyVideoTemplate(const std::string& stored_template) {
    if (video_) video_->ApplyVideoTemplate(stored_template);
  }

  // The first output tick shows the HTML panel (until then the page shows
  // the splash).
  void ShowHtmlPanel();
  const OutputPageState& page_state() const { return page_; }

  // The text of a template expanded for the output page, without writing
  // anything (previews and the benchmark).
  std::string ExpandForPage(std::string_view template_text);

  // The files the last UpdateHTML wrote, in order.
  const std::vector<std::filesystem::path>& written_files() const { return written_; }

  const HtmlTags& html_tags() const { return html_tags_; }
  const OutputAddresses& addresses() const { return addresses_; }

 private:
  void RenderPlayerFiles();
  void RenderHtml(const std::filesystem::path& template_file);
  void RenderBluff(const std::filesystem::path& template_file);
  void ForwardSlashPaths();
  TagInputs InputsFor(bool page, const PictureFields& snippet_files);
  PictureSnippets SnippetsFor(const PictureFields& files, bool page) const;
  std::string SnippetFor(const std::string& file, bool page) const;
  void Publish();
  void Write(const std::filesystem::path& file, std::string_view text, TextEncoding encoding);
  void ReportWriteError(const std::string& text);

  ConsoleContext& ctx_;
  OutputAddresses addresses_;
  HtmlTags html_tags_;
  std::string current_template_;
  bool full_screen_flash_mode_ = false;
  bool chat_active_ = false;
  PictureFields pictures_;
  // The picture files of the last HTML render, which the player files'
  // snippet tags show.
  PictureFields snippet_files_;
  VoteTagSource* votes_ = nullptr;
  VideoOutput* video_ = nullptr;
  BluffLink* bluff_ = nullptr;
  OutputPageState page_;
  std::string last_error_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace zeb
