/*
 * Fills a data home from the shipped assets and, for a demo, writes settings that let the console
 * start unattended. FindAssets supplies the folder that SeedDataHome copies from, while
 * SeedUserGuide takes its PDF from the built web pages. Each writer checks for the target first,
 * so a repeated run leaves existing files as they are. IsNewDataHome looks at the database alone,
 * so seeding files does not change its answer.
 */
#include "console/core/home_seeding.h"

#include "common/ini/ini_file.h"
#include "common/settings/paths.h"
#include "common/settings/setting_keys.h"
#include "common/settings/shared_files.h"

namespace zeb {

namespace fs = std::filesystem;

// An explicit folder that does not exist gives nullopt and not the shared folder, so a mistyped
// path is noticed.
std::optional<fs::path> FindAssets(const fs::path& explicit_dir, const fs::path& program_path) {
  std::error_code ec;
  if (!explicit_dir.empty()) {
    if (fs::is_directory(explicit_dir, ec)) return explicit_dir;
    return std::nullopt;
  }
  return FindSharedFolder(kSharedAssets, program_path);
}

bool IsNewDataHome(const DataHome& home) {
  std::error_code ec;
  return !fs::exists(home.database(), ec);
}

std::vector<fs::path> SeedDataHome(const DataHome& home, const fs::path& assets) {
  std::vector<fs::path> copied;
  for (const char* folder : kShippedFolders) {
    const fs::path from = assets / folder;
    std::error_code ec;
    if (!fs::is_directory(from, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
      // The shipped folder's name is put back in front: assets/Conf/Templates/HTMLTags.ini is
      // Templates/HTMLTags.ini relative to from, and becomes Conf/Templates/HTMLTags.ini under the
      // home.
      const fs::path relative = fs::path(folder) / fs::relative(it->path(), from);
      const fs::path to = home.root() / relative;
      // Links are tested first because is_directory and is_regular_file look through a link at its
      // target.
      if (it->is_symlink()) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory()) {
        fs::create_directories(to);
      } else if (it->is_regular_file()) {
        // symlink_status looks at the link itself, so even a dangling link in the home counts as
        // present and is kept.
        if (fs::exists(fs::symlink_status(to))) continue;
        fs::create_directories(to.parent_path());
        fs::copy_file(it->path(), to, fs::copy_options::skip_existing);
        copied.push_back(relative);
      }
    }
  }
  return copied;
}

bool SeedUserGuide(const DataHome& home, const fs::path& web_root) {
  std::error_code ec;
  const fs::path built = web_root / "userguide.pdf";
  // An empty web_root would make the path relative to the working directory, so it is ruled out
  // before the disk is asked.
  if (web_root.empty() || !fs::is_regular_file(built, ec)) return false;
  const fs::path to = home.user_guide() / "userguide.pdf";
  if (fs::exists(fs::symlink_status(to))) return false;
  fs::create_directories(to.parent_path());
  return fs::copy_file(built, to, fs::copy_options::skip_existing);
}

void WriteDemoSettings(const DataHome& home) {
  IniFile zebconf(home.zebconf_ini());
  // An existing file ends the whole function, so the word filter is left alone as well.
  if (zebconf.exists()) return;
  fs::create_directories(home.conf());
  auto text = [&](const TextKey& key, std::string_view value) { zebconf.write(key.section, key.name, value); };
  auto flag = [&](const BoolKey& key, bool value) { zebconf.write_bool(key.section, key.name, value); };
  // These three values carry FormShow through without a stop: polling starts, and neither the
  // terms nor the session dialog opens.
  flag(setting::RunConf, false);
  flag(setting::ATT, true);
  flag(setting::AutoSession, true);
  // The virtual modem with the framing most GSM modems use, so the modem tab
  // shows real values rather than the first entry of each list.
  text(setting::ComPort, "virtual");
  text(setting::BandRate, "115200");
  text(setting::DataBits, "8");
  text(setting::Parity, "None");
  text(setting::StopBits, "1");
  // The 16:9 templates: a rehearsal runs on today's screens (new homes keep
  // the 800x600 defaults for old ones).
  text(setting::MessageTemplate, "1920x1080\\Blue Whirl\\6 MSG.htm");
  text(setting::QuickTemplate, "1920x1080\\Blue Circles\\1 MSG.htm");
  text(setting::VoteTemplate, "1920x1080\\Blue Circles\\8 votes.htm");
  text(setting::PhotoTemplate, "1920x1080\\Blue Circles\\photo-split.htm");
  text(setting::PhotoShowTemplate, "1920x1080\\Blue Circles\\photo-split.htm");
  // A few words for the filter, so the crowd's rude texts show it working.
  IniFile filter(home.conf() / "wordfilter.ini");
  if (!filter.exists()) {
    for (const char* word : {"crap", "damn", "bloody"}) filter.write("Words", word, "Sat 01 Jan - 08:00:00 pm");
  }
}

}  // namespace zeb
