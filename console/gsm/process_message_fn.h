// The intake's entry as the poll calls it, one SMS at a time: the
// composition root connects Intake::ProcessMessage, a test any callable.
//
// REQUIRES: loop thread (the poll calls it from its hand-over step).
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "console/core/processed_sms.h"

namespace zeb {

// The intake's entry for one received SMS: sender as the modem gave it,
// text and the modem's time text. It answers whether the SMS was kept (one
// it could not keep, its transaction failed or the disk is full, stays on
// the modem and is read again at the next poll) and the screen message it
// became. An entry that answers only a bool tells no screen message; one
// that answers nothing keeps every SMS.
class ProcessMessageFn {
 public:
  ProcessMessageFn() = default;
  template <typename F>
    requires std::invocable<F&, const std::string&, const std::string&, const std::string&>
  ProcessMessageFn(F f) {  // NOLINT: a callable stands for it, as a std::function would
    using Answer = std::invoke_result_t<F&, const std::string&, const std::string&, const std::string&>;
    if constexpr (std::is_convertible_v<Answer, ProcessedSms>) {
      fn_ = std::move(f);
    } else if constexpr (std::is_convertible_v<Answer, bool>) {
      fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time) mutable {
        return ProcessedSms{.kept = static_cast<bool>(f(sender, text, time))};
      };
    } else {
      fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time) mutable {
        f(sender, text, time);
        return ProcessedSms{};
      };
    }
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  ProcessedSms operator()(const std::string& sender, const std::string& text, const std::string& time_text) const {
    return fn_(sender, text, time_text);
  }

 private:
  std::function<ProcessedSms(const std::string&, const std::string&, const std::string&)> fn_;
};

}  // namespace zeb
