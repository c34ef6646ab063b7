/*
 * Computes the suite's paths by joining fixed names to one root, without touching the disk. The
 * root comes from the command line or, failing that, from the environment, and does not change
 * afterwards. File paths build on the folder methods, so a folder renamed in its method moves its
 * files along. Template names are the one outside text joined here, and resolve_template checks
 * them part by part before they reach a path.
 */
#include "common/settings/paths.h"

#include <cstdlib>
#include <stdexcept>

namespace zeb {

namespace fs = std::filesystem;

DataHome::DataHome(fs::path root) : root_(std::move(root)) {}

fs::path DataHome::DefaultRoot() {
  // The XDG base directories: a relative value is not valid and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "zeb";
  // With HOME unset or empty the result is relative, "./.local/share/zeb", and so depends on the
  // working directory.
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "zeb";
}

DataHome DataHome::FromCommandLine(int argc, const char* const* argv) {
  constexpr std::string_view kOption = "--home";
  // Starts at 1 to pass over the program's name. The first --home found decides, and other
  // arguments are skipped without complaint, since they belong to the program's own parsing.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kOption) {
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
        throw std::invalid_argument("--home needs a folder");
      }
      return DataHome(argv[i + 1]);
    }
    if (arg.starts_with("--home=")) {
      // The extra 1 skips the "=": "--home=/tmp/j" is cut after 7 characters and leaves "/tmp/j".
      const auto value = arg.substr(kOption.size() + 1);
      if (value.empty()) throw std::invalid_argument("--home needs a folder");
      return DataHome(fs::path(value));
    }
  }
  return DataHome(DefaultRoot());
}

fs::path DataHome::conf() const { return root_ / "Conf"; }
fs::path DataHome::logs() const { return conf() / "Logs"; }
fs::path DataHome::templates() const { return conf() / "Templates"; }
fs::path DataHome::emoticons() const { return conf() / "Emoticons"; }
fs::path DataHome::quick_images() const { return conf() / "Quick Images"; }
fs::path DataHome::picture_messages() const { return conf() / "Picture Messages"; }
fs::path DataHome::bluetooth_received() const { return conf() / "Bluetooth Received"; }
fs::path DataHome::slideshows() const { return conf() / "Slideshows"; }
fs::path DataHome::slideshow_schedules() const { return conf() / "Slideshow Schedules"; }
fs::path DataHome::slideshow_images() const { return conf() / "Slideshow Images"; }
fs::path DataHome::user_guide() const { return root_ / "User Guide"; }
fs::path DataHome::messages_history() const { return root_ / "Messages History"; }
fs::path DataHome::backup() const { return root_ / "Back-up"; }
fs::path DataHome::data() const { return root_ / "Data"; }

std::vector<fs::path> DataHome::folders_created_at_startup() const {
  return {logs(),           picture_messages(), bluetooth_received(), user_guide(), messages_history(),
          slideshows(),     slideshow_schedules(), slideshow_images(), backup()};
}

fs::path DataHome::database() const { return data() / "zeb.db"; }
fs::path DataHome::zebconf_ini() const { return conf() / "zebconf.ini"; }
fs::path DataHome::sessions_ini() const { return conf() / "sessions.ini"; }
fs::path DataHome::word_filter_ini() const { return conf() / "wordfilter.ini"; }
fs::path DataHome::safe_words_ini() const { return conf() / "safewords.ini"; }
fs::path DataHome::dj_quick_msg_ini() const { return conf() / "djquickmsg.ini"; }
fs::path DataHome::quick_images_ini() const { return quick_images() / "quickimages.ini"; }
fs::path DataHome::templates_ini() const { return templates() / "Templates.ini"; }
fs::path DataHome::html_tags_ini() const { return templates() / "HTMLTags.ini"; }
fs::path DataHome::current_version_ini() const { return root_ / "currentvesion.ini"; }
fs::path DataHome::installed_updates_ini() const { return root_ / "InstalledUpdates.ini"; }
fs::path DataHome::update_files_ini() const { return root_ / "updatefiles.ini"; }

// Rebuilds the name from its checked parts instead of joining the text as it came. The file itself
// need not exist.
std::optional<fs::path> DataHome::resolve_template(std::string_view stored_name) const {
  std::string name(stored_name);
  // Comes before the checks so that they see one kind of separator: "\etc\passwd" becomes
  // "/etc/passwd" and is refused as absolute.
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  // Blank, absolute ("/x", "\\server\x") or drive-lettered ("C:...") names
  // leave the folder, as does any ".." part.
  if (name.find_first_not_of(" \t") == std::string::npos || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  // System calls end a path at the first NUL, so the file opened would differ from the name
  // checked here.
  if (name.find('\0') != std::string::npos) return std::nullopt;
  fs::path relative;
  for (const auto& part : fs::path(name)) {
    // Compares whole parts, so a file called "a..b" passes, while "a/../b.htm" is refused although
    // it would end up inside the folder.
    if (part == "..") return std::nullopt;
    // Drops what adds nothing: ".\zeb.bt" becomes "zeb.bt", and a trailing separator yields an
    // empty part.
    if (part.empty() || part == ".") continue;
    relative /= part;
  }
  // A name such as "." has no parts left and would otherwise resolve to the Templates folder
  // itself.
  if (relative.empty()) return std::nullopt;
  return templates() / relative;
}

std::string StoredTemplateName(const fs::path& relative) {
  std::string stored;
  for (const auto& part : relative) {
    // Skipping the root part as well keeps the stored name relative, without a leading separator.
    if (part.empty() || part == "." || part == "/") continue;
    if (!stored.empty()) stored.push_back('\\');
    stored.append(part.string());
  }
  return stored;
}

}  // namespace zeb
