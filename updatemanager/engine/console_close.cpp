/*
 * Closes a running console over HTTP and waits for it to be gone. CloseRunningConsole reads the
 * address and token from the close token file, posts the close request through Call, and then
 * polls until the token file has disappeared or the address refuses connections. A refused
 * connection has two meanings: for the close request itself it gives kNotRunning, during the later
 * polling kClosed.
 */
#include "updatemanager/engine/console_close.h"

#include <curl/curl.h>

#include <thread>

#include "common/console_link/close_token.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

using State = ConsoleCloseResult::State;

// The token goes to this machine only.
bool IsLoopbackHttp(const std::string& address) {
  for (const char* prefix : {"http://127.", "http://localhost:", "http://[::1]:"})
    if (address.rfind(prefix, 0) == 0) return true;
  return false;
}

struct Answer {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::string error;
};

// libcurl takes a return value other than the chunk's size as an error and stops the transfer. The
// length is tested before appending, so a body may pass 64 KiB by up to one chunk.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  if (body->size() > 64 * 1024) return 0;
  body->append(data, size * count);
  return size * count;
}

// With a token this is a POST carrying the body "{}"; with null it is a plain GET without extra
// headers.
Answer Call(const std::string& url, const CloseToken* token, std::chrono::milliseconds timeout) {
  Answer answer;
  CURL* curl = curl_easy_init();
  if (!curl) return {.code = CURLE_FAILED_INIT, .error = "libcurl could not start"};
  char error_text[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  // With redirects off the token header is not carried on to another address, and a 3xx answer
  // reaches the caller as a status other than 200.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Overrides proxy settings from the environment, so the request goes straight to the address.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  std::string origin, secret;
  if (token) {
    // The console takes state changes from its own origin only.
    origin = "Origin: " + token->address;
    secret = std::string(kCloseTokenHeader) + ": " + token->token;
    headers = curl_slist_append(headers, origin.c_str());
    headers = curl_slist_append(headers, secret.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
  }
  answer.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  // The buffer stays empty when libcurl has no detailed message; the general text for the code
  // stands in then.
  if (answer.code != CURLE_OK) answer.error = error_text[0] ? error_text : curl_easy_strerror(answer.code);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return answer;
}

}  // namespace

ConsoleCloseResult CloseRunningConsole(const DataHome& home, const ConsoleCloseOptions& options) {
  std::optional<CloseToken> token;
  try {
    token = ReadCloseToken(home);
  } catch (const FileError& e) {
    return {State::kFailed, e.what()};
  }
  if (!token) return {State::kNotRunning, ""};
  if (!IsLoopbackHttp(token->address))
    return {State::kFailed, "The console's address \"" + token->address + "\" is not on this machine"};

  const Answer asked = Call(token->address + std::string(kUpdaterClosePath), &*token, options.request_timeout);
  if (asked.code == CURLE_COULDNT_CONNECT) return {State::kNotRunning, ""};  // a file left by a console that died
  if (asked.code != CURLE_OK) return {State::kFailed, "ZebConsole could not be asked to close: " + asked.error};
  if (asked.status != 200)
    return {State::kFailed, "ZebConsole refused to close (HTTP " + std::to_string(asked.status) + "): " + asked.body};

  const auto deadline = std::chrono::steady_clock::now() + options.wait_timeout;
  for (;;) {
    // It removes its file once the close has run.
    try {
      if (!ReadCloseToken(home)) return {State::kClosed, ""};
    } catch (const FileError&) {
    }
    // Any other outcome, even a timeout or an HTTP error, counts as still running. This probe also
    // decides when the token file could not be read.
    if (Call(token->address + "/api/health", nullptr, options.request_timeout).code == CURLE_COULDNT_CONNECT)
      return {State::kClosed, ""};
    // Tested after both probes, so even a zero wait_timeout gets one look.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(options.poll_interval);
  }
  return {State::kFailed, "ZebConsole did not close within " +
                              std::to_string(options.wait_timeout.count() / 1000) + " seconds"};
}

}  // namespace zeb
