// The command line of zebupdatemanager.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace zeb {

inline constexpr std::string_view kUpdaterUsage =
    "usage: zebupdatemanager [--home DIR] --check\n"
    "       zebupdatemanager [--home DIR] --install [--yes] [--no-progress]\n"
    "       zebupdatemanager --keygen KEYFILE\n"
    "       zebupdatemanager --sign KEYFILE ARCHIVE\n";

struct UpdaterCommandLine {
  enum class Mode { kCheck, kInstall, kKeygen, kSign };
  Mode mode = Mode::kCheck;
  std::filesystem::path home;  // empty: DataHome::DefaultRoot()
  bool assume_yes = false;     // --yes: every question answered Yes
  bool progress = true;        // --no-progress: "Disable progress bar"
  std::filesystem::path key_file;
  std::filesystem::path archive;
};

// Throws std::invalid_argument (what(): the problem) for an unknown option,
// a missing value, no mode or two modes.
UpdaterCommandLine ParseUpdaterCommandLine(int argc, const char* const* argv);

}  // namespace zeb
