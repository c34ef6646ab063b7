// The update manager's way to close the console: POST /api/updater/close with
// the token of the close token file (common/console_link/close_token.h) in
// its X-Zeb-Close-Token header. Only a program of this machine's user can
// read that token; a request from another machine, or one a browser sends
// (browsers mark every request with Sec-Fetch-* headers), is refused
// whatever it carries. The close it starts is the plain one: it never
// switches an install-mode PC off, as only the operator's "Exit" does.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <string>

#include "common/settings/paths.h"

namespace zeb {

class Router;

class UpdaterClose {
 public:
  // close runs once a request was accepted and its answer is on its way
  // (the caller posts the close so the answer goes out first).
  UpdaterClose(DataHome home, std::function<void(const std::string&)> log_error, std::function<void()> close);

  // Writes the token file for the console at address ("http://HOST:PORT").
  // Throws FileError.
  void Publish(const std::string& address);
  // Removes the token file; the token stops working.
  void Withdraw();

  void Register(Router& router);

 private:
  DataHome home_;
  std::function<void(const std::string&)> log_error_;
  std::function<void()> close_;
  std::string token_;  // empty until published
};

}  // namespace zeb
