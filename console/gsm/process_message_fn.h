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
// text, the modem's time text and, for a message joined from parts, its
// multi-part reference (empty for a single SMS). It answers whether the SMS
// was kept (one it could not keep, its transaction failed or the disk is
// full, stays on the modem and is read again at the next poll) and the
// screen message it became. An entry that answers only a bool tells no
// screen message; one that answers nothing keeps every SMS; one that takes
// no reference ignores it.
class ProcessMessageFn {
 public:
  ProcessMessageFn() = default;
  template <typename F>
    requires std::invocable<F&, const std::string&, const std::string&, const std::string&, const std::string&> ||
             std::invocable<F&, const std::string&, const std::string&, const std::string&>
  ProcessMessageFn(F f) {  // NOLINT: a callable stands for it, as a std::function would
    fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time,
                             const std::string& reference) mutable {
      if constexpr (std::invocable<F&, const std::string&, const std::string&, const std::string&,
                                   const std::string&>) {
        return Answered(f, sender, text, time, reference);
      } else {
        return Answered(f, sender, text, time);
      }
    };
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  ProcessedSms operator()(const std::string& sender, const std::string& text, const std::string& time_text,
                          const std::string& reference = {}) const {
    return fn_(sender, text, time_text, reference);
  }

 private:
  template <typename F, typename... Args>
  static ProcessedSms Answered(F& f, const Args&... args) {
    using Answer = std::invoke_result_t<F&, const Args&...>;
    if constexpr (std::is_convertible_v<Answer, ProcessedSms>) {
      return f(args...);
    } else if constexpr (std::is_convertible_v<Answer, bool>) {
      return ProcessedSms{.kept = static_cast<bool>(f(args...))};
    } else {
      f(args...);
      return ProcessedSms{};
    }
  }
  std::function<ProcessedSms(const std::string&, const std::string&, const std::string&, const std::string&)> fn_;
};

}  // namespace zeb
