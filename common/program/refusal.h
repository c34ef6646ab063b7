// An operator's request refused: what() is the text the operator reads and
// status() the HTTP status the console answers it with. Every subsystem
// refuses by throwing this type (or a type derived from it that carries
// more, such as which field the text is about); console/server alone turns
// it into the page's answer. Plain value; any thread may make or catch one.
//
// It lives in common/ rather than beside the HTTP server so that subsystems
// and common code whose texts reach the operator (the serial settings) can
// throw it without knowing about HTTP: the status is only a number here.
#pragma once

#include <stdexcept>
#include <string>

namespace zeb {

class Refusal : public std::runtime_error {
 public:
  // 422: the request was understood and the console will not do it (the
  // operator's message box). Others in use: 400 for a value the form cannot
  // take, 409 for a state that forbids it now, 415 for a kind of file.
  static constexpr int kRefused = 422;

  explicit Refusal(const std::string& text, int status = kRefused) : std::runtime_error(text), status_(status) {}
  int status() const noexcept { return status_; }

 private:
  int status_;
};

}  // namespace zeb
