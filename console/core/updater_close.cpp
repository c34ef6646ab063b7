/*
 * Lets a program on the same PC close the console once with a published token. Publish makes the
 * token and stores it both in memory and in the token file; the route compares a request with the
 * copy in memory. A request must pass the browser, loopback and token checks in turn, and the
 * first that fails gives the reason logged and returned.
 */
#include "console/core/updater_close.h"

#include <boost/asio/ip/address.hpp>

#include "common/console_link/close_token.h"
#include "console/server/router.h"

namespace zeb {
namespace {

bool IsLoopback(const std::string& remote) {
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(remote, ec);
  // An address that cannot be parsed counts as remote.
  if (ec) return false;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).is_loopback();
  return address.is_loopback();
}

bool FromBrowser(const Request& request) {
  for (const char* name : {"Sec-Fetch-Site", "Sec-Fetch-Mode", "Sec-Fetch-Dest"})
    if (request.header(name)) return true;
  return false;
}

}  // namespace

// log_error may be empty, but close must be callable because it is called without a test.
UpdaterClose::UpdaterClose(DataHome home, std::function<void(const std::string&)> log_error,
                           std::function<void()> close)
    : home_(std::move(home)), log_error_(std::move(log_error)), close_(std::move(close)) {}

void UpdaterClose::Publish(const std::string& address) {
  token_ = NewCloseToken();
  WriteCloseToken(home_, {address, token_});
}

void UpdaterClose::Withdraw() {
  token_.clear();
  RemoveCloseToken(home_);
}

// The route captures this, so the object must outlive the router's use of it.
void UpdaterClose::Register(Router& router) {
  // Public: the update manager has no login; the token and the checks below
  // are what guard it.
  router.add(
      Method::Post, "/api/updater/close",
      [this](const Request& request) {
        std::string refused;
        if (FromBrowser(request)) {
          refused = "a browser cannot close the console this way";
        } else if (!IsLoopback(request.remote_address)) {
          refused = "only a program on this PC can close the console";
        } else if (!CloseTokenMatches(token_, request.header(kCloseTokenHeader).value_or(""))) {
          refused = "wrong or missing close token";
        }
        if (!refused.empty()) {
          if (log_error_) log_error_("UpdaterClose - refused from " + request.remote_address + ": " + refused);
          return Response::error(403, refused);
        }
        token_.clear();  // one close per token
        close_();
        return Response::json({{"ok", true}, {"closing", true}});
      },
      public_route());
}

}  // namespace zeb
