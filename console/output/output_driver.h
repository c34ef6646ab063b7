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
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/output/html_tags.h"
#include "console/output/output_addresses.h"
#include "console/output/tag_values.h"
#include "console/output/template_size.h"
#include "common/text/text_file.h"

namespace zeb {

class BluffLink;

inline constexpr std::string_view kFullScreenPageMissing =
    "The full-screen page \"FullScreenFlash.zeb\" can not be found in the templates folder";
inline constexpr std::string_view kNoShowPlayer =
    "No BluffTitler player is running, so a BluffTitler template cannot be shown. Set up the player "
    "(settings \"BluffEnabled\" and \"BluffTitlerPath\") and restart ZEB";
// Why a render left the screen as it was: the current template is missing.
std::string TemplateMissingText(const std::string& stored_template);

// True for a BluffTitler show template. The test is exact: ".BT" is HTML.
bool IsBluffTemplate(const std::string& stored_template);

// How the last render went: ok when the template reached the screen (or its
// show went to the player); else why the screen was left as it was.
struct RenderResult {
  bool ok = true;
  std::string reason;
};

// Every screen shows a new state a lead after the console published it, so
// screens that load the page at different speeds switch together. The lead
// follows the screens' round trips (ScreenRegistry::ShowLead); this long at
// most.
inline constexpr Millis kShowAhead{1000};

// What the output page shows: the splash until the HTML panel is shown,
// then the last rendered page, or black while the show player has the screen.
struct OutputPageState {
  bool output_on = true;       // "Enable ZEB main output": off leaves the screen dark
  bool html_panel_shown = false;
  bool bluff_panel = false;
  std::uint64_t version = 0;   // counts renders of a page
  std::string page_address;    // "/render/.../output.zeb?v=N"; empty before the first render
  std::string splash_address;  // the splash picture, empty when there is none
  std::string start_address;   // the start page "OPmsg.zeb", empty when there is none
  std::int64_t show_at = 0;    // when screens switch to it: the server's clock, ms since the epoch
  bool fit = false;            // "Fit template to screen"
  std::optional<TemplateSize> size;  // what the shown template was made for, when its folder says
  // {"url": the page to show now or null, "shown", "panel": "html"/"bluff",
  //  "version", "splash", "start", "output_on", "show_at", "fit",
  //  "size": {"width", "height"} or null}; no guest data (the event stream is open).
  nlohmann::json ToJson() const;
};

class OutputDriver final : public ScreenOutput {
 public:
  // Reads "HTMLTags.ini" of the templates folder and takes CurrentTemplate
  // from the message template.
  explicit OutputDriver(ConsoleContext& ctx);
  OutputDriver(const OutputDriver&) = delete;
  OutputDriver& operator=(const OutputDriver&) = delete;

  // ScreenOutput. A render that cannot put the template on the screen
  // leaves the page as it was and says why in last_render(); a failed write
  // (and a show template without a player) is also told to the operator
  // once, as no request waits for a timer's render.
  void UpdateHTML() override;
  const RenderResult& last_render() const { return last_render_; }
  // Told after every render that put the page on the screen (the GSM log's
  // timings, the latency benchmark).
  void add_render_listener(std::function<void()> listener) { render_listeners_.push_back(std::move(listener)); }
  // UpdateHTML for an operator's request, whose answer carries the reason:
  // nothing is told besides (the failure is still logged).
  const RenderResult& RenderForRequest();
  // Why a render of the current template would leave the screen as it is
  // (full_screen: as a quick screen); nullopt when it can render.
  std::optional<std::string> RenderObstacle(bool full_screen) const;
  // A show player was started and has not gone: BluffTitler templates play.
  bool ShowPlayerRunning() const;
  // A ".bt" show of the picture library or a slideshow, as it is (no tags
  // expanded), on the show player,
  // which gets the screen. False, and nothing changed, without a player.
  bool PlayShowFile(const std::filesystem::path& show_file);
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

  // The first output tick shows the HTML panel, and so does a timed screen
  // before it (until then the page shows the splash).
  void ShowHtmlPanel();
  const OutputPageState& page_state() const { return page_; }
  // The lead of show_at over each publication, up to kShowAhead; without
  // one, kShowAhead.
  void set_show_lead(std::function<Millis(Millis ceiling)> lead) { show_lead_ = std::move(lead); }
  // "Enable ZEB main output": the output page goes dark (false) or shows
  // the screen again; the files for outside players are written either way.
  void SetOutputOn(bool on);
  // "Fit template to screen": screens scale pages made for another size.
  void SetFitTemplate(bool on);

  // The operator's words for a page a screen shows (its address): the
  // template it was rendered from, for the recent renders.
  std::string DescribePage(const std::string& address) const;
  bool IsCurrentPage(const std::string& address) const {
    return !page_.page_address.empty() && address == page_.page_address;
  }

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
  void TellOnce(const std::string& text, const char* kind);
  void Render(bool tell);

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
  RenderResult last_render_;
  std::vector<std::function<void()>> render_listeners_;
  std::function<Millis(Millis)> show_lead_;
  std::vector<std::filesystem::path> written_;
  // Recent page addresses and the template each came from, newest last.
  std::deque<std::pair<std::string, std::string>> recent_pages_;
};

}  // namespace zeb
