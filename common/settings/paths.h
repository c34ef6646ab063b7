// The data home (the suite's program folder) and every folder and file path
// in it. Every program gets its data home from "--home DIR" (default
// ~/.local/share/zeb) and builds all its paths through this class, so a test
// can point a program at a scratch folder. Paths use "/" separators.
// Immutable; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class DataHome {
 public:
  explicit DataHome(std::filesystem::path root);

  // $XDG_DATA_HOME/zeb when that is an absolute path, else ~/.local/share/zeb.
  static std::filesystem::path DefaultRoot();
  // The value of "--home DIR" or "--home=DIR" when given, else DefaultRoot().
  // Throws std::invalid_argument when "--home" has no value.
  static DataHome FromCommandLine(int argc, const char* const* argv);

  const std::filesystem::path& root() const { return root_; }  // the program folder

  // Folders.
  std::filesystem::path conf() const;                  // "Conf/"
  std::filesystem::path logs() const;                  // "Conf/Logs/"
  std::filesystem::path templates() const;             // "Conf/Templates/"
  std::filesystem::path emoticons() const;             // "Conf/Emoticons/"
  std::filesystem::path quick_images() const;          // "Conf/Quick Images/"
  std::filesystem::path picture_messages() const;      // "Conf/Picture Messages/"
  std::filesystem::path bluetooth_received() const;    // "Conf/Bluetooth Received/"
  std::filesystem::path slideshows() const;            // "Conf/Slideshows/"
  std::filesystem::path slideshow_schedules() const;   // "Conf/Slideshow Schedules/"
  std::filesystem::path slideshow_images() const;      // "Conf/Slideshow Images/"
  std::filesystem::path user_guide() const;            // "User Guide/"
  std::filesystem::path messages_history() const;      // "Messages History/"
  std::filesystem::path backup() const;                // "Back-up/"
  std::filesystem::path data() const;                  // "Data/"

  // The folders start-up creates when missing, in the order it creates them.
  std::vector<std::filesystem::path> folders_created_at_startup() const;

  // Files.
  std::filesystem::path database() const;              // "Data/zeb.db"
  std::filesystem::path zebconf_ini() const;           // "Conf/zebconf.ini"
  std::filesystem::path sessions_ini() const;          // "Conf/sessions.ini"
  std::filesystem::path word_filter_ini() const;       // "Conf/wordfilter.ini"
  std::filesystem::path safe_words_ini() const;        // "Conf/safewords.ini"
  std::filesystem::path dj_quick_msg_ini() const;      // "Conf/djquickmsg.ini"
  std::filesystem::path quick_images_ini() const;      // "Conf/Quick Images/quickimages.ini"
  std::filesystem::path templates_ini() const;         // "Conf/Templates/Templates.ini"
  std::filesystem::path html_tags_ini() const;         // "Conf/Templates/HTMLTags.ini"
  std::filesystem::path current_version_ini() const;   // "currentvesion.ini" (spelled so)
  std::filesystem::path installed_updates_ini() const; // "InstalledUpdates.ini"
  std::filesystem::path update_files_ini() const;      // "updatefiles.ini"

  // A template name as stored in settings and "Templates.ini", relative to
  // the Templates folder and possibly with "\" separators
  // ("800x600\Blue Whirl\6 MSG.htm"), as a path under the Templates folder.
  // nullopt for a blank name or one that would leave the folder (a ".."
  // part, an absolute path, a drive letter).
  std::optional<std::filesystem::path> resolve_template(std::string_view stored_name) const;

 private:
  std::filesystem::path root_;
};

// A path relative to the Templates folder in its stored form, with "\"
// separators, as the settings keep template names.
std::string StoredTemplateName(const std::filesystem::path& relative);

}  // namespace zeb
