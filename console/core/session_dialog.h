// The session dialog ("Session Selection"): the operator names the run's
// session, which new guests are given. "Set" with the edit line filled adds
// that name to "sessions.ini" with the time and takes it; otherwise it takes
// the name chosen in the list. "Remove" deletes the chosen name. Closing the
// dialog without "Set" keeps the weekday name.
//
// The page shows the dialog while it is open; start-up waits for it to
// close (it is modal), everything else goes on. Tells pages (topic
// "session") of every change.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

struct ConsoleContext;

// The warning when a new name is taken for the night but "sessions.ini"
// cannot be written; the reason follows.
inline constexpr std::string_view kSessionNotKept =
    "The session name is used for this night, but it cannot be kept for the next ones: ";

// Bad input of the dialog; what() is the operator's message.
class SessionDialogError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class SessionDialog {
 public:
  explicit SessionDialog(ConsoleContext& ctx) : ctx_(ctx) {}
  SessionDialog(const SessionDialog&) = delete;
  SessionDialog& operator=(const SessionDialog&) = delete;

  // Opens the dialog with a fresh list; on_closed runs once when it closes
  // (by Set or by closing).
  void Open(std::function<void()> on_closed = {});
  bool open() const { return open_; }

  // "Default" followed by the sorted names of "sessions.ini". When the
  // section is empty the list keeps what it had.
  const std::vector<std::string>& choices() const { return choices_; }

  // "Set": new_name (the edit line) when it holds text, else choice (the
  // list). Throws SessionDialogError when both are blank, when the choice is
  // not in the list, or when the new name is not one an INI key can hold
  // (then nothing changes). When "sessions.ini" cannot be written the new
  // name is taken all the same, logged and warned of (kSessionNotKept). Works also
  // while the dialog is closed (it then only renames the session).
  void Set(const std::string& new_name, const std::string& choice);
  // "Remove": deletes the name and refills the list.
  void Remove(const std::string& choice);
  // Closed without "Set".
  void Close();

 private:
  void Refill();
  void Closed();

  ConsoleContext& ctx_;
  bool open_ = false;
  std::vector<std::string> choices_;
  std::function<void()> on_closed_;
};

}  // namespace zeb
