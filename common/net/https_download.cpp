/*
 * Fetches a URL through libcurl into a string or a file. HttpsGet and HttpsDownloadFile each set
 * up a Transfer naming the target and leave the request to Perform. During the request libcurl
 * calls Receive and Progress, which can only stop it by their return value, so they note the
 * reason in the Transfer. Perform reads those notes afterwards and turns them, or libcurl's own
 * error, into the HttpsResult. The callers then discard whatever a failed transfer has left.
 */
#include "common/net/https_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Held as a function-local static in Perform, so libcurl is set up once, before the first handle,
// even when several threads make the first call together.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

// Where the body goes: a string or a file descriptor.
struct Transfer {
  // Borrowed from the caller and needed until Perform returns.
  const HttpsOptions* options = nullptr;
  std::string* body = nullptr;
  int fd = -1;
  long long received = 0;
  bool too_big = false;
  int write_errno = 0;
  bool cancelled = false;
};

// Any return value other than n makes libcurl end the transfer with a write error. The cap is
// tested before storing, so the target never holds more than max_bytes; a body of exactly that
// size is accepted.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->received + static_cast<long long>(n) > t->options->max_bytes) {
    t->too_big = true;
    return 0;  // aborts the transfer
  }
  if (t->body) {
    t->body->append(data, n);
  } else {
    size_t done = 0;
    // write may take only a part of the block, so the rest is offered again until all n bytes are
    // out; an interrupted call is repeated.
    while (done < n) {
      const ssize_t w = ::write(t->fd, data + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        t->write_errno = errno;
        return 0;
      }
      done += static_cast<size_t>(w);
    }
  }
  t->received += static_cast<long long>(n);
  return n;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (!t->options->progress) return 0;
  // libcurl reports 0 for a length it does not know, which becomes the -1 promised to the
  // callback.
  if (!t->options->progress(static_cast<long long>(now), total > 0 ? static_cast<long long>(total) : -1)) {
    t->cancelled = true;
    return 1;
  }
  return 0;
}

HttpsResult Perform(const std::string& url, Transfer& t) {
  static CurlGlobal global;
  const HttpsOptions& o = *t.options;
  if (!IsHttps(url)) return {.error = "Only https:// addresses are fetched: " + url};
  CURL* curl = curl_easy_init();
  if (!curl) return {.error = "libcurl could not start"};
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, so their targets need the same limit; IsHttps sees only the first
  // address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, o.ca_file.c_str());
  // Turns an HTTP status of 400 or above into an error, so an error page is not delivered as the
  // body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connect_timeout.count()));
  if (o.total_timeout.count() > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.total_timeout.count()));
  // Under one byte a second for the stall time-out ends the transfer.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // libcurl counts whole seconds, so the time is rounded up: 1500 ms become 2. The minimum of 1
  // matters because 0 would switch the check off.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>((o.stall_timeout.count() + 999) / 1000)));
  // This stops a transfer whose announced length is too big; Receive catches those that announce
  // none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Without this libcurl does not call Progress at all.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  // The own reasons come first, since for these libcurl would only report an aborted transfer or a
  // failed write.
  if (t.cancelled) return {.cancelled = true, .error = "Download cancelled"};
  if (t.too_big || rc == CURLE_FILESIZE_EXCEEDED)
    return {.error = "The file at " + url + " is larger than " + std::to_string(o.max_bytes) + " bytes"};
  if (t.write_errno) return {.error = std::string("Cannot write the download: ") + std::strerror(t.write_errno)};
  if (rc != CURLE_OK) {
    std::string text = error_text[0] ? error_text : curl_easy_strerror(rc);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return {.error = text};
  }
  return {.ok = true};
}

}  // namespace

HttpsResult HttpsGet(const std::string& url, const HttpsOptions& options, std::string& body) {
  body.clear();
  Transfer t{.options = &options, .body = &body};
  HttpsResult result = Perform(url, t);
  // Receive may have appended some blocks before the failure.
  if (!result.ok) body.clear();
  return result;
}

HttpsResult HttpsDownloadFile(const std::string& url, const fs::path& dest, const HttpsOptions& options) {
  // The temporary file lies in the folder of dest because rename replaces a file in one step only
  // within a file system. For "big.bin" the name is ".big.bin.part-" and six characters that
  // mkostemp fills in.
  std::string pattern = (dest.parent_path() / ("." + dest.filename().string() + ".part-XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return {.error = "Cannot write \"" + dest.string() + "\": " + std::strerror(errno)};
  const fs::path temp = pattern;
  Transfer t{.options = &options, .fd = fd};
  HttpsResult result = Perform(url, t);
  // The data must be on disk before the rename, or a crash could leave dest with its new name but
  // not its content.
  if (result.ok && ::fsync(fd) != 0) result = {.error = "Cannot write \"" + dest.string() + "\": " + std::strerror(errno)};
  ::close(fd);
  std::error_code ec;
  if (result.ok) {
    fs::rename(temp, dest, ec);
    if (ec) result = {.error = "Cannot write \"" + dest.string() + "\": " + ec.message()};
  }
  if (!result.ok) fs::remove(temp, ec);
  return result;
}

}  // namespace zeb
