// Downloads over HTTPS with libcurl, for the update list, the update archives
// and their signatures: https only (a redirect to another scheme fails),
// certificates and host names verified (against the system's trust store or
// a given CA file), a size cap, a connect time-out and a stall time-out, and
// a progress callback that may cancel. A failed download leaves nothing
// behind. Blocking; any thread (each call has its own handle).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace zeb {

struct HttpsOptions {
  std::string ca_file;  // PEM bundle to trust instead of the system's; empty: the system's
  std::chrono::milliseconds connect_timeout = std::chrono::seconds(10);
  // The transfer fails when no byte arrives for this long.
  std::chrono::milliseconds stall_timeout = std::chrono::seconds(30);
  // The whole transfer; zero: no limit beyond the stall time-out.
  std::chrono::milliseconds total_timeout{0};
  long long max_bytes = 1 << 20;
  // Called as bytes arrive with (received, total); total is -1 while unknown.
  // Returning false cancels the download.
  std::function<bool(long long received, long long total)> progress;
};

struct HttpsResult {
  bool ok = false;
  bool cancelled = false;  // the progress callback said stop
  std::string error;       // what went wrong, in words for a status line; empty when ok
};

// The body of url in body (left empty on failure).
HttpsResult HttpsGet(const std::string& url, const HttpsOptions& options, std::string& body);

// The body of url as the file dest, replacing it only once the whole body
// arrived (written beside it under a temporary name first). On failure dest
// is untouched and no temporary file remains.
HttpsResult HttpsDownloadFile(const std::string& url, const std::filesystem::path& dest,
                              const HttpsOptions& options);

}  // namespace zeb
