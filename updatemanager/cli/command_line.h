// The command line of zebupdatemanager.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeb {

inline constexpr std::string_view kUpdaterDefaultListen = "127.0.0.1:8768";

inline constexpr std::string_view kUpdaterUsage =
    "usage: zebupdatemanager [--home DIR] [--listen 127.0.0.1:PORT] [--web DIR] [--no-progress]\n"
    "       zebupdatemanager [--home DIR] --check\n"
    "       zebupdatemanager [--home DIR] --install [--yes] [--no-progress]\n"
    "       zebupdatemanager --keygen KEYFILE\n"
    "       zebupdatemanager --sign KEYFILE ARCHIVE SECTION\n";

struct UpdaterCommandLine {
  // kPage (no mode option): the page on this PC until Ctrl+C.
  enum class Mode { kPage, kCheck, kInstall, kKeygen, kSign };
  Mode mode = Mode::kPage;
  std::filesystem::path home;  // empty: DataHome::DefaultRoot()
  bool assume_yes = false;     // --yes: every question answered Yes
  bool progress = true;        // --no-progress: "Disable progress bar"
  std::string listen = std::string(kUpdaterDefaultListen);  // kPage
  std::filesystem::path web_root;                           // kPage; empty: found
  std::filesystem::path key_file;
  std::filesystem::path archive;
  std::string section;  // --sign: the update list's section the archive is for
};

// Throws std::invalid_argument (what(): the problem) for an unknown option,
// a missing value, two modes, or an option of the page with another mode.
UpdaterCommandLine ParseUpdaterCommandLine(int argc, const char* const* argv);

}  // namespace zeb
