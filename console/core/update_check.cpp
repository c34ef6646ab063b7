/*
 * Finds out whether the update server lists an update this installation lacks. CheckForUpdates
 * collects the installed section names, lets the downloader refresh the local list, then compares
 * whatever list is on disk. The two steps meet only in that file, and CurlDownloader replaces it
 * only once the whole body has arrived in memory.
 */
#include "console/core/update_check.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/net/https_download.h"
#include "common/settings/paths.h"
#include "common/settings/update_server.h"

namespace zeb {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool CurlDownloader::Download(const std::string& url, const std::filesystem::path& dest) {
  HttpsOptions options;
  options.ca_file = ca_file_;
  // One value bounds connecting, stalling and the whole transfer, so the total limit caps how long
  // a call can block.
  options.connect_timeout = timeout_;
  options.stall_timeout = timeout_;
  options.total_timeout = timeout_;
  options.max_bytes = max_bytes_;
  std::string body;
  if (!HttpsGet(url, options, body).ok) return false;
  try {
    ReplaceFileAtomically(dest, body);
  } catch (const FileError&) {
    return false;
  }
  return true;
}

bool CheckForUpdates(const DataHome& home, const std::string& update_server, UpdateListDownloader& downloader) {
  const std::string url = UpdateListUrl(update_server);
  if (url.empty()) return false;
  // Stays empty when InstalledUpdates.ini cannot be read; every listed section then counts as an
  // update.
  std::set<std::string> installed;
  try {
    for (const auto& section : IniFile(home.installed_updates_ini()).sections()) installed.insert(Lower(section));
  } catch (const FileError&) {
  }
  downloader.Download(url, home.update_files_ini());
  try {
    for (const auto& section : IniFile(home.update_files_ini()).sections())
      if (!installed.contains(Lower(section))) return true;
  } catch (const FileError&) {
  }
  return false;
}

}  // namespace zeb
