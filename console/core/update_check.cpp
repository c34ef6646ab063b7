#include "console/core/update_check.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/settings/paths.h"

namespace zeb {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Sink {
  std::string body;
  long long max_bytes;
  bool too_big = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (static_cast<long long>(sink->body.size() + n) > sink->max_bytes) {
    sink->too_big = true;
    return 0;  // aborts the transfer
  }
  sink->body.append(data, n);
  return n;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

bool CurlDownloader::Download(const std::string& url, const std::filesystem::path& dest) {
  static CurlGlobal global;
  if (Lower(url).rfind("https://", 0) != 0) return false;
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  Sink sink{.max_bytes = max_bytes_};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK || sink.too_big) return false;
  try {
    ReplaceFileAtomically(dest, sink.body);
  } catch (const FileError&) {
    return false;
  }
  return true;
}

std::string UpdateListUrl(const std::string& update_server) {
  std::string url = update_server;
  while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
  while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front()))) url.erase(0, 1);
  if (url.empty()) return url;
  if (Lower(url).ends_with("/updatefiles.ini")) return url;
  while (url.ends_with('/')) url.pop_back();
  return url + "/updatefiles.ini";
}

bool CheckForUpdates(const DataHome& home, const std::string& update_server, UpdateListDownloader& downloader) {
  const std::string url = UpdateListUrl(update_server);
  if (url.empty()) return false;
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
