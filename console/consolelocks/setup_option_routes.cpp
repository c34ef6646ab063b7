/*
 * Reads and changes the setup options over HTTP and lists folders for path pickers. A change names
 * one option; its setter, found in a map built when the routes are registered, checks the value's
 * JSON type and passes it to the shared SetupOptionControls. The answer is the whole option set
 * read again, so a page can redraw from it without a second request. Handlers and setters keep
 * references to the context and the controls, so both must outlive the routes.
 */
#include "console/consolelocks/setup_option_routes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "console/consolelocks/setup_option_controls.h"
#include "console/core/console_context.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An unread monitor list and an empty one both give no items; "known" tells them apart. When
// MonitorAt finds nothing for the stored number, "position" is null while "stored" still carries
// the number, so a page can show what is saved. Items are captions counted from 1: two monitors
// give "1" and "2".
json MonitorPicker(const SetupOptionControls& controls, int position) {
  json items = json::array();
  if (controls.monitors())
    for (std::size_t i = 0; i < controls.monitors()->size(); ++i) items.push_back(std::to_string(i + 1));
  return {{"items", items},
          {"position", controls.MonitorAt(position) ? json(position) : json(nullptr)},
          {"stored", position},
          {"known", controls.monitors().has_value()}};
}

// Apart from "monitors", which can only be read, the keys here are the names Setters accepts, so a
// page can send a key back as "option". Keep the two lists in step.
json OptionsJson(const ConsoleContext& ctx, const SetupOptionControls& controls) {
  const auto& s = ctx.settings.setup;
  const auto& o = ctx.options;
  json monitors = json::array();
  if (controls.monitors())
    for (const auto& m : *controls.monitors())
      monitors.push_back({{"name", m.name}, {"x", m.x}, {"y", m.y}, {"width", m.width}, {"height", m.height}});
  return {{"MessageText", s.MessageText},
          {"SystemName", s.SystemName},
          {"AutoSession", s.AutoSession},
          {"AutoVideo", s.AutoVideo},
          {"AutoMSG", s.AutoMSG},
          {"ShowPicMsg", s.ShowPicMsg},
          {"ControlPanelMonitor", MonitorPicker(controls, s.ControlPanelMonitor)},
          {"OutPutMonitor", MonitorPicker(controls, s.OutPutMonitor)},
          {"monitors", monitors},
          {"EnableOutput", s.EnableOutput},
          {"XMLPath", s.XMLPath},
          {"BluffEnabled", s.BluffEnabled},
          {"BluffTitlerPath", s.BluffTitlerPath},
          {"ManagerDBAccess", o.ManagerDBAccess},
          {"ManagerSlideShowAccess", o.ManagerSlideShowAccess},
          {"PopulateBlankMsg", o.PopulateBlankMsg}};
}

// Nothing is converted: 1 or "true" is refused with 400. The setters call this before they touch
// the controls, so a bad value changes nothing.
bool Flag(const json& value) {
  if (!value.is_boolean()) throw HttpError(400, "value must be true or false");
  return value.get<bool>();
}
std::string TextValue(const json& value) {
  if (!value.is_string()) throw HttpError(400, "value must be a text");
  return value.get<std::string>();
}
// The test is on the JSON type, so 2 passes while 2.0 and "2" are refused.
int Position(const json& value) {
  if (!value.is_number_integer()) throw HttpError(400, "value must be a list position");
  return value.get<int>();
}

// One setter per option, by the name it is stored under; the message the
// operator is shown, when there is one.
using Setter = std::function<std::optional<std::string_view>(const json& value)>;

// The helper lambdas end with this call, but each Setter they make holds its own copy of which and
// a reference to the controls, so the map stays usable for as long as the controls live.
std::map<std::string, Setter, std::less<>> Setters(SetupOptionControls& c) {
  auto text = [&c](TextOption which) {
    return Setter([&c, which](const json& v) -> std::optional<std::string_view> {
      c.SetText(which, TextValue(v));
      return std::nullopt;
    });
  };
  auto on_off = [&c](SwitchOption which) {
    return Setter([&c, which](const json& v) -> std::optional<std::string_view> {
      c.SetSwitch(which, Flag(v));
      return std::nullopt;
    });
  };
  auto monitor = [&c](MonitorOption which) {
    return Setter([&c, which](const json& v) -> std::optional<std::string_view> {
      return c.SetMonitor(which, Position(v));
    });
  };
  auto flag = [&c](SetupFlag which) {
    return Setter([&c, which](const json& v) -> std::optional<std::string_view> {
      c.SetSetupFlag(which, Flag(v));
      return std::nullopt;
    });
  };
  return {
      {"MessageText", text(TextOption::kMessageText)},
      {"SystemName", text(TextOption::kSystemName)},
      {"AutoSession", on_off(SwitchOption::kAutoSession)},
      {"AutoVideo", on_off(SwitchOption::kAutoVideo)},
      {"AutoMSG", on_off(SwitchOption::kAutoMSG)},
      {"ShowPicMsg", on_off(SwitchOption::kShowPicMsg)},
      {"ControlPanelMonitor", monitor(MonitorOption::kControlPanel)},
      {"OutPutMonitor", monitor(MonitorOption::kOutput)},
      {"EnableOutput",
       [&c](const json& v) -> std::optional<std::string_view> {
         c.SetEnableOutput(Flag(v));
         return std::nullopt;
       }},
      {"XMLPath",
       [&c](const json& v) -> std::optional<std::string_view> {
         c.SetXmlPath(TextValue(v));
         return std::nullopt;
       }},
      {"BluffEnabled",
       [&c](const json& v) -> std::optional<std::string_view> {
         const bool on = Flag(v);
         auto message = c.SetBluffEnabled(on);
         // No message means different things here: when switching off it is a normal result and
         // the answer carries null, but when switching on it counts as a refusal and becomes a
         // 400.
         if (on && !message) throw Refusal(std::string(kBluffPathFirst), 400);
         return message;
       }},
      {"BluffTitlerPath",
       [&c](const json& v) -> std::optional<std::string_view> {
         c.SetBluffTitlerPath(TextValue(v));
         return std::nullopt;
       }},
      {"ManagerDBAccess", flag(SetupFlag::kManagerDBAccess)},
      {"ManagerSlideShowAccess", flag(SetupFlag::kManagerSlideShowAccess)},
      {"PopulateBlankMsg", flag(SetupFlag::kPopulateBlankMsg)},
  };
}

// Where a picker opens: the given folder when it exists, else the nearest
// existing folder above it, else the user's home folder.
fs::path StartFolder(const std::string& wanted) {
  std::error_code error;
  // Normalising first removes ".." by text, so each parent_path step below really climbs. With
  // only /srv/media present, "/srv/media/gone/x" becomes /srv/media/gone, then /srv/media, and
  // stops there. The climb also ends at the root, which has no relative part.
  fs::path at = wanted.empty() ? fs::path() : fs::path(wanted).lexically_normal();
  while (at.is_absolute() && !fs::is_directory(at, error) && at.has_relative_path()) at = at.parent_path();
  // Tested again because the loop also ends for an empty or relative path, which must fall through
  // to the home folder.
  if (at.is_absolute() && fs::is_directory(at, error)) return at;
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path("/");
}

json FolderListing(const fs::path& folder, bool with_files) {
  json folders = json::array();
  json files = json::array();
  std::vector<std::string> folder_names, file_names;
  // Outlives the loop because "readable" is taken from it. An error midway ends the loop, yet the
  // names gathered so far are still returned.
  std::error_code error;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    // Kept apart from error so that one entry whose kind cannot be read is left out without ending
    // the listing.
    std::error_code kind_error;
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;  // hidden, as a file dialog hides them
    if (it->is_directory(kind_error)) folder_names.push_back(name);
    else if (with_files && it->is_regular_file(kind_error)) file_names.push_back(name);
  }
  // Directory order is unspecified, hence the sort. It compares bytes, so "Zoo" comes before
  // "apple".
  std::sort(folder_names.begin(), folder_names.end());
  std::sort(file_names.begin(), file_names.end());
  for (auto& name : folder_names) folders.push_back(name);
  for (auto& name : file_names) files.push_back(name);
  // The root has no parent to go up to and gives null. "files" is present but empty when files
  // were not asked for.
  return {{"path", folder.string()},
          {"parent", folder.has_relative_path() ? json(folder.parent_path().string()) : json(nullptr)},
          {"folders", folders},
          {"files", files},
          {"readable", !error}};
}

}  // namespace

void RegisterSetupOptionRoutes(Router& router, ConsoleContext& ctx, SetupOptionControls& controls) {
  const RouteRules system = guarded_by("system");
  router.add(
      Method::Get, "/api/system/options",
      [&](const Request&) { return Response::json(OptionsJson(ctx, controls)); }, system);

  router.add(
      Method::Post, "/api/system/options",
      [&, setters = Setters(controls)](const Request& request) {
        // The option is looked up before the value, so an unknown name is reported as such even
        // when the value is missing too.
        const std::string name = RequiredText(request, "option");
        const auto setter = setters.find(name);
        if (setter == setters.end()) return Response::error(400, "unknown option " + name);
        const json* value = BodyField(request, "value");
        if (!value) return Response::error(400, "value is missing");
        std::optional<std::string_view> message;
        // A setter that throws leaves the handler here, before an answer is built. The message is
        // only a view, so its text must outlive the setter's return; it is copied below.
        message = setter->second(*value);
        json answer = OptionsJson(ctx, controls);
        answer["message"] = message ? json(std::string(*message)) : json(nullptr);
        return Response::json(answer);
      },
      system);

  // The two path pickers: one folder of this PC, its sub-folders and (for
  // the file picker) its files.
  router.add(
      Method::Get, "/api/system/folders",
      [](const Request& request) {
        return Response::json(FolderListing(StartFolder(request.param("path")), request.param("files") == "1"));
      },
      system);
}

}  // namespace zeb
