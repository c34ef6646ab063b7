// The message boxes of a tool's window: every text the program would show in
// a box (an error, "Message sent!") is kept here with a number, so the page
// shows each one once, in order, even when it was not open at the time.
// Loop thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

namespace zeb {

class Alerts {
 public:
  enum class Kind { Information, Warning, Error };

  // Keeps the newest kKept; older ones are dropped.
  static constexpr std::size_t kKept = 50;

  void Add(Kind kind, std::string title, std::string text);

  // [{id, kind: "information"|"warning"|"error", title, text}], oldest first.
  nlohmann::json ToJson() const;
  // The text of the newest alert, "" when there is none (for tests).
  std::string last_text() const { return alerts_.empty() ? std::string() : alerts_.back().text; }
  std::size_t size() const { return alerts_.size(); }

 private:
  struct Alert {
    std::int64_t id;
    Kind kind;
    std::string title, text;
  };
  std::deque<Alert> alerts_;
  std::int64_t next_id_ = 1;
};

}  // namespace zeb
