#include "console/output/output_driver.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/files/file_io.h"
#include "console/output/bluff_link.h"
#include "console/output/output_files.h"
#include "console/output/tag_renderer.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Every occurrence of placeholder, in any letter case, replaced by value.
std::string ReplacePlaceholder(const std::string& pattern, std::string_view placeholder, const std::string& value) {
  // The search runs on lowered copies while the text is taken from the original. Lowering works
  // byte by byte and keeps the length, so positions found in one fit the other.
  const std::string lower_pattern = Lower(pattern);
  const std::string lower_placeholder = Lower(std::string(placeholder));
  std::string out;
  std::size_t copied = 0;
  // REQUIRES: a placeholder that is not empty, since otherwise the search would never move
  // forward.
  for (std::size_t at = lower_pattern.find(lower_placeholder); at != std::string::npos;
       at = lower_pattern.find(lower_placeholder, copied)) {
    // The inserted value is not searched, so a placeholder inside a file name stays as text.
    out.append(pattern, copied, at - copied).append(value);
    copied = at + placeholder.size();
  }
  out.append(pattern, copied, std::string::npos);
  return out;
}

// Slashes are turned first because a backslash is an ordinary character in a POSIX path: "a.b\pic"
// would otherwise yield the extension ".b\pic" instead of none.
std::string ExtensionOf(const std::string& file) { return Lower(fs::path(ForwardSlashes(file)).extension().string()); }

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  // equivalent() can only confirm files that exist; a target not yet written is compared by its
  // resolved path instead.
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error) && !error;
}

}  // namespace

std::string TemplateMissingText(const std::string& stored_template) {
  if (stored_template.empty()) return "No template is set for this screen";
  return "The template file \"" + stored_template + "\" can not be found";
}

// Unlike ExtensionOf, this keeps the letter case, so only a lower-case ".bt" counts as a show.
bool IsBluffTemplate(const std::string& stored_template) {
  return fs::path(ForwardSlashes(stored_template)).extension().string() == ".bt";
}

nlohmann::json OutputPageState::ToJson() const {
  auto or_null = [](const std::string& address) { return address.empty() ? nlohmann::json() : nlohmann::json(address); };
  // The address goes out only while the HTML panel is really visible. With html_panel_shown and
  // bluff_panel both true, "url" is null and "panel" is "bluff".
  const bool page_shown = html_panel_shown && !bluff_panel;
  return {{"url", page_shown ? or_null(page_address) : nlohmann::json()},
          {"shown", html_panel_shown},
          {"panel", bluff_panel ? "bluff" : "html"},
          {"version", version},
          {"splash", or_null(splash_address)},
          {"start", or_null(start_address)},
          {"output_on", output_on},
          {"show_at", show_at},
          {"fit", fit},
          {"size", size ? nlohmann::json{{"width", size->width}, {"height", size->height}} : nlohmann::json()}};
}

OutputDriver::OutputDriver(ConsoleContext& ctx)
    : ctx_(ctx),
      addresses_(ctx.home),
      current_template_(ctx.settings.style.MessageTemplate) {
  // A file in the way must not end the program: start-up reads it again
  // (ReloadHtmlTags) and tells the operator.
  try {
    html_tags_ = LoadHtmlTags(ctx.home.html_tags_ini());
  } catch (const FileError&) {
  }
  // The error-code overloads make a folder that cannot be read count as a missing file; the
  // address then stays empty and is sent as null.
  std::error_code error;
  const fs::path splash = ctx.home.conf() / "Splash Background" / "splashscreen.jpg";
  if (fs::is_regular_file(splash, error)) page_.splash_address = addresses_.PageAddress(splash.generic_string());
  if (fs::is_regular_file(ctx.home.conf() / "OPmsg.zeb", error)) page_.start_address = "/render-start";
}

void OutputDriver::ShowHtmlPanel() {
  // Called at every output tick, so only the first call may publish.
  if (page_.html_panel_shown) return;
  page_.html_panel_shown = true;
  Publish();
}

void OutputDriver::SetOutputOn(bool on) {
  if (page_.output_on == on) return;
  page_.output_on = on;
  Publish();
}

void OutputDriver::SetFitTemplate(bool on) {
  if (page_.fit == on) return;
  page_.fit = on;
  Publish();
}

std::string OutputDriver::DescribePage(const std::string& address) const {
  // Without a start page start_address is empty, and an empty address must not match it.
  if (address == page_.start_address && !address.empty()) return "The start page";
  // Newest first. An address that has dropped out of the list gets the general answer below.
  for (auto it = recent_pages_.rbegin(); it != recent_pages_.rend(); ++it)
    if (it->first == address) return it->second;
  return "An earlier page";
}

void OutputDriver::Write(const fs::path& file, std::string_view text, TextEncoding encoding) {
  WriteRenderedFile(file, text, encoding);
  // Reached only when the write did not throw, so written_ lists files that were really written in
  // this render.
  written_.push_back(file);
}

void OutputDriver::Publish() {
  const Millis lead = show_lead_ ? std::min(show_lead_(kShowAhead), kShowAhead) : kShowAhead;
  page_.show_at = std::chrono::duration_cast<Millis>((ctx_.loop.wall_now() + lead).time_since_epoch()).count();
  ctx_.notifier.Changed("render", page_.ToJson());
}

// True as soon as the player program runs, even before it has reported a handle. The link is
// optional and may be null.
bool OutputDriver::ShowPlayerRunning() const { return bluff_ && bluff_->running(); }

// Gives the reason why a render can't go ahead, or nothing when it can. Both callers' later steps
// rest on it: the template file exists, and a show template has a running player.
std::optional<std::string> OutputDriver::RenderObstacle(bool full_screen) const {
  const auto template_file = ctx_.home.resolve_template(current_template_);
  std::error_code error;
  if (!template_file || !fs::is_regular_file(*template_file, error)) return TemplateMissingText(current_template_);
  // Without a player the show panel would stay black: the page stays instead.
  if (IsBluffTemplate(current_template_)) {
    if (!ShowPlayerRunning()) return std::string(kNoShowPlayer);
    return std::nullopt;
  }
  // Show templates have returned above, so the full-screen page is required for HTML templates
  // alone.
  if (full_screen && !fs::is_regular_file(ctx_.home.templates() / "FullScreenFlash.zeb", error))
    return std::string(kFullScreenPageMissing);
  return std::nullopt;
}

void OutputDriver::UpdateHTML() { Render(/*tell=*/true); }

// Shows the operator no message; the caller finds the reason in the result. The reference is to
// last_render_, which the next render overwrites.
const RenderResult& OutputDriver::RenderForRequest() {
  Render(/*tell=*/false);
  return last_render_;
}

void OutputDriver::Render(bool tell) {
  written_.clear();
  last_render_ = {};
  try {
    // Must come first: the player files and the page both use these paths.
    ForwardSlashPaths();
    // Runs before the obstacle check, so outside players get fresh files even when the screen
    // template is missing.
    RenderPlayerFiles();
    if (const auto obstacle = RenderObstacle(full_screen_flash_mode_)) {
      last_render_ = {false, *obstacle};
      // A stored show template meets no player at every tick: said once.
      if (tell && *obstacle == kNoShowPlayer) TellOnce(*obstacle, "warning");
      return;
    }
    // Can be dereferenced because RenderObstacle has just resolved the same template.
    const fs::path template_file = *ctx_.home.resolve_template(current_template_);
    if (IsBluffTemplate(current_template_)) {
      RenderBluff(template_file);
    } else {
      RenderHtml(template_file);
    }
    ctx_.logs.WriteEventLog("UpdateHTML Function Run");
    // A caption lasts for one successful render. After an obstacle or an exception it stays for
    // the next try.
    pictures_.PictureCaption.clear();
    // Forgetting the last text lets the same trouble be told again if it returns after a success.
    last_error_.clear();
    // Still inside the try: a listener that throws marks the render as failed although its files
    // are already written.
    for (const auto& listener : render_listeners_) listener();
  } catch (const std::exception& error) {
    last_render_ = {false, error.what()};
    ctx_.LogError("UpdateHTML - " + last_render_.reason);  // holds when the disk refuses the log too
    // A failing render (a read-only folder, a full disk) is logged every
    // time and told to the operator once, not at every tick.
    if (tell) TellOnce(last_render_.reason, "error");
  }
}

void OutputDriver::TellOnce(const std::string& text, const char* kind) {
  // Only the latest text is remembered, for warnings and errors alike. The sequence A, A, B, A
  // shows A, B, A.
  if (text == last_error_) return;
  last_error_ = text;
  ctx_.ui.ShowMessage(text, kind);
}

// Rewrites the fields in place, including the vote pictures in the live settings. Repeating it
// changes nothing.
void OutputDriver::ForwardSlashPaths() {
  for (std::string* path : {&pictures_.FlashFile, &pictures_.PictureFile, &pictures_.CombiImageFile,
                            &pictures_.SlideShowFile, &ctx_.settings.votes.PicA, &ctx_.settings.votes.PicB,
                            &ctx_.settings.votes.PicC, &ctx_.settings.votes.PicD})
    *path = ForwardSlashes(*path);
}

// The extension picks the pattern and letter case does not matter: "intro.SWF" takes the
// FlashObject pattern. Whatever is neither Flash nor HTML, even a file without extension, is
// treated as an image.
std::string OutputDriver::SnippetFor(const std::string& file, bool page) const {
  if (file.empty()) return {};
  const std::string address = page ? addresses_.PageAddress(file) : addresses_.FilePath(file);
  const std::string extension = ExtensionOf(file);
  if (extension == ".swf") return ReplacePlaceholder(html_tags_.FlashObject, "{FlashFile}", address);
  if (extension == ".html" || extension == ".htm") {
    if (!html_tags_.HtmlFrame.empty()) return ReplacePlaceholder(html_tags_.HtmlFrame, "{HtmlFile}", address);
    return ReplacePlaceholder(html_tags_.FlashObject, "{FlashFile}", address);
  }
  return ReplacePlaceholder(html_tags_.Image, "{ImageFile}", address);
}

PictureSnippets OutputDriver::SnippetsFor(const PictureFields& files, bool page) const {
  return PictureSnippets{.image = SnippetFor(files.PictureMessageFile, page),
                         .slideshow_image = SnippetFor(files.SlideShowFile, page),
                         .combi_image = SnippetFor(files.CombiImageFile, page)};
}

// page chooses between addresses for the output page and file paths for outside players. The
// snippets come from snippet_files, but the plain file tags always come from pictures_, so the two
// can differ. messages and wrappers point at live data, so the result should be used at once and
// not stored.
TagInputs OutputDriver::InputsFor(bool page, const PictureFields& snippet_files) {
  const SetupSettings& setup = ctx_.settings.setup;
  auto place = [&](const std::string& file) { return page ? addresses_.PageAddress(file) : addresses_.FilePath(file); };
  TagInputs in;
  in.messages = &ctx_.displayed;
  in.display_count = ctx_.DisplayCount;
  in.venue_number = setup.Number;
  in.message_text = setup.MessageText;
  in.vote_text = setup.VoteText;
  in.system_name = setup.SystemName;
  in.operator_name = setup.OperatorName;
  in.operator_icon = setup.OperatorIcon;
  in.chat_icon = setup.ChatIcon;
  in.chat_system_name = ctx_.options.ChatSystemName;
  in.chat_active = chat_active_;
  in.wrappers = &html_tags_;
  in.emoticons_folder = page ? addresses_.PageEmoticons() : addresses_.FileEmoticons();
  in.picture_file = place(pictures_.PictureFile);
  in.flash_file = place(pictures_.FlashFile);
  in.picture_caption = pictures_.PictureCaption;
  in.slideshow_file = place(pictures_.SlideShowFile);
  in.combi_image_file = place(pictures_.CombiImageFile);
  in.snippets = SnippetsFor(snippet_files, page);
  const VoteSettings& votes = ctx_.settings.votes;
  in.vote_pictures = {place(votes.PicA), place(votes.PicB), place(votes.PicC), place(votes.PicD)};
  in.votes = votes_;
  return in;
}

// "zeb.xml" and "FlashVariables.txt". They are expanded before the snippets
// are rebuilt, so their snippet tags show the previous HTML render's.
void OutputDriver::RenderPlayerFiles() {
  const TagInputs inputs = InputsFor(false, snippet_files_);
  const fs::path templates = ctx_.home.templates();

  const std::string xml = TagRenderer(inputs).MSGProducer(ReadTemplateText(templates / "xml.zeb"));
  // Taken from the expanded text, so the bytes written agree with the encoding the XML declares.
  const TextEncoding xml_encoding = DeclaredXmlEncoding(xml);
  const fs::path conf_xml = ctx_.home.conf() / "zeb.xml";
  Write(conf_xml, xml, xml_encoding);
  const std::string xml_folder = ForwardSlashes(ctx_.settings.setup.XMLPath);
  std::error_code error;
  // The second copy is optional: an empty setting or a folder that is not there is passed over
  // without an error.
  if (!xml_folder.empty() && fs::is_directory(xml_folder, error)) {
    const fs::path other = fs::path(xml_folder) / "zeb.xml";
    // When XMLPath names the conf folder itself, the file is not written and listed twice.
    if (!SameFile(other, conf_xml)) Write(other, xml, xml_encoding);
  }

  // A copy, so that variable_values applies to this file alone.
  TagInputs variable_inputs = inputs;
  variable_inputs.variable_values = true;
  const std::string variables =
      TagRenderer(variable_inputs).MSGProducer(ReadTemplateText(templates / "FlashVariables.zeb"));
  Write(templates / "FlashVariables.txt", variables, TextEncoding::kWindows1252);
}

void OutputDriver::RenderHtml(const fs::path& template_file) {
  if (video_) video_->ApplyVideoTemplate(current_template_);
  // From here on the snippets follow the current pictures. Show renders, ExpandForPage and the
  // next RenderPlayerFiles use this copy until another HTML render replaces it.
  snippet_files_ = pictures_;
  const fs::path source = full_screen_flash_mode_ ? ctx_.home.templates() / "FullScreenFlash.zeb" : template_file;
  if (video_ && full_screen_flash_mode_ && video_->VideoShown()) video_->SecondDisplayOff();
  const TagInputs inputs = InputsFor(true, snippet_files_);
  const std::string page = TagRenderer(inputs).MSGProducer(ReadTemplateText(source));
  // Written beside the chosen template even when the full-screen page supplied the text.
  const fs::path page_file = template_file.parent_path() / "output.zeb";
  Write(page_file, page, TextEncoding::kUtf8);
  // Raised only after the write succeeded, so a failed write leaves the previous page and its
  // address in force. Going from 7 to 8 changes the address to "?v=8", which a browser treats as a
  // new page.
  ++page_.version;
  page_.page_address = addresses_.RenderAddress(page_file, page_.version);
  page_.bluff_panel = false;
  // A full-screen page fills any screen as it is.
  page_.size = full_screen_flash_mode_ ? std::nullopt : TemplateSizeOf(current_template_);
  constexpr std::size_t kRecentPages = 32;
  recent_pages_.emplace_back(page_.page_address, full_screen_flash_mode_ ? "A full-screen picture" : current_template_);
  // The 33rd page pushes out the oldest, which keeps the list at 32.
  if (recent_pages_.size() > kRecentPages) recent_pages_.pop_front();
  Publish();
}

// REQUIRES: a show player is running (RenderObstacle).
void OutputDriver::RenderBluff(const fs::path& template_file) {
  const TagInputs inputs = InputsFor(false, snippet_files_);
  const std::string show = TagRenderer(inputs).MSGProducer(ReadBluffTemplate(template_file));
  const fs::path show_file = template_file.parent_path() / "outputbluff.bt";
  Write(show_file, show, TextEncoding::kWindows1252);
  // The player receives only the path, so the file must be complete on disk before this.
  bluff_->LoadIntoBluffTitler(show_file.generic_string());
  page_.bluff_panel = true;
  // The panel change is published before the start message goes to the player. Version and page
  // address stay as they were, because no HTML page was made.
  Publish();
  bluff_->SendBluffTitlerStart();
}

// Plays a show file as it is, without expanding tags or touching the current template. Without a
// running player it returns false and changes nothing.
bool OutputDriver::PlayShowFile(const fs::path& show_file) {
  if (!ShowPlayerRunning()) return false;
  bluff_->LoadIntoBluffTitler(show_file.generic_string());
  if (video_) video_->SecondDisplayOff();
  page_.bluff_panel = true;
  Publish();
  bluff_->SendBluffTitlerStart();
  return true;
}

// Uses the pictures of the last HTML render for snippet tags, so a picture changed since then
// shows only in the plain file tags.
std::string OutputDriver::ExpandForPage(std::string_view template_text) {
  const TagInputs inputs = InputsFor(true, snippet_files_);
  return TagRenderer(inputs).MSGProducer(template_text);
}

}  // namespace zeb
