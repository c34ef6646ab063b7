// What the console keeps about its output screens in "Conf/screens.ini":
// the "Fit template to screen" option ([Options] FitTemplate) and the names
// the operator gave the screens ([Names] <screen id>=<name>). A home that
// lacks the file (one from before screens could be named) reads the option
// as off, which keeps the page as it always was; new homes get the file,
// with the option on, from the shipped files.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/ini/ini_file.h"

namespace zeb {

inline constexpr std::string_view kScreensIni = "screens.ini";
inline constexpr std::size_t kMaxScreenName = 40;

class ScreenSettings {
 public:
  explicit ScreenSettings(const std::filesystem::path& conf_folder);

  // Reads the file again (start-up). A file that cannot be read leaves the
  // option off and no names; FileError is passed on for the caller to tell.
  void Load();

  bool fit_template() const { return fit_template_; }
  // Throws FileError when the file cannot be written; nothing changes then.
  void SetFitTemplate(bool on);

  // The name given to a screen; empty when it has none.
  std::string NameOf(const std::string& screen_id) const;
  // Trimmed; an empty name removes it. Throws std::invalid_argument for a
  // name longer than kMaxScreenName or holding a control character, and
  // FileError when the file cannot be written.
  void SetName(const std::string& screen_id, std::string_view name);

 private:
  IniFile ini_;
  bool fit_template_ = false;
  std::map<std::string, std::string> names_;
};

}  // namespace zeb
