// The update check of the enabling pause: the update list "updatefiles.ini"
// is fetched from the update server (setting "SETUP" UpdateServer, the same
// address the update manager uses, see common/settings/update_server.h;
// empty means no check) into the program folder, and an update is available when
// one of its sections is missing from "InstalledUpdates.ini". A download
// that fails is ignored and the old copy, if any, is used.
//
// REQUIRES: loop thread. The download blocks the loop for at most the
// downloader's timeout (a few seconds, once per run).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace zeb {

class DataHome;

inline constexpr std::string_view kUpdateAvailableMessage =
    "There is an update available, please run the update manager";

// Fetches one file. Implementations must not leave a partial file at dest.
class UpdateListDownloader {
 public:
  virtual ~UpdateListDownloader() = default;
  // Replaces dest with the body of url; false on any failure (dest untouched).
  virtual bool Download(const std::string& url, const std::filesystem::path& dest) = 0;
};

// HTTPS only (common/net/https_download.h), at most max_bytes, within timeout.
class CurlDownloader final : public UpdateListDownloader {
 public:
  explicit CurlDownloader(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                          long long max_bytes = 1 << 20)
      : timeout_(timeout), max_bytes_(max_bytes) {}
  // The "SETUP" UpdateCAFile setting; empty: the system's trust store.
  // REQUIRES: set before a download starts.
  void set_ca_file(std::string ca_file) { ca_file_ = std::move(ca_file); }
  bool Download(const std::string& url, const std::filesystem::path& dest) override;

 private:
  std::chrono::milliseconds timeout_;
  long long max_bytes_;
  std::string ca_file_;
};

// Downloads the list (when update_server is set) and compares it with the
// installed updates. True when an update is available. Never throws for a
// missing or unreadable file: there is then nothing to report.
bool CheckForUpdates(const DataHome& home, const std::string& update_server, UpdateListDownloader& downloader);

}  // namespace zeb
