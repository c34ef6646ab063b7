/*
 * Keeps the dialog's state in open_, a cached list of choices and a callback that is used once.
 * Open and Remove reload the list through Refill, while Set and Close both end in Closed, which
 * hands control back to the caller of Open. The file is read again at each refill, and choices_
 * carries the last usable list over a failed read.
 */
#include "console/core/session_dialog.h"

#include <algorithm>

#include "common/files/file_io.h"
#include "common/settings/sessions.h"
#include "console/core/console_context.h"

namespace zeb {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

void SessionDialog::Open(std::function<void()> on_closed) {
  on_closed_ = std::move(on_closed);
  open_ = true;
  Refill();
  ctx_.notifier.Changed("session");
}

void SessionDialog::Refill() {
  IniFile sessions(ctx_.home.sessions_ini());
  try {
    if (ReadSessionNames(sessions).empty() && !choices_.empty()) return;
    choices_ = SessionChoices(sessions);
  } catch (const FileError& e) {
    // A folder or an unreadable file in its place: the operator can still
    // pick "Default" or close the dialog, and start-up goes on.
    ctx_.LogError(std::string("SessionDialog - ") + e.what());
    ctx_.ui.ShowMessage(e.what(), "warning");
    if (choices_.empty()) choices_ = {std::string(kDefaultSessionName)};
  }
}

void SessionDialog::Set(const std::string& new_name, const std::string& choice) {
  const std::string typed = Trimmed(new_name);
  if (!typed.empty()) {
    bool kept = true;
    try {
      // Comes before the session name changes, so a refused name such as "a=b" leaves both session
      // and dialog as they were.
      AddSession(IniFile(ctx_.home.sessions_ini()), typed, ctx_.loop.wall_now());
    } catch (const std::invalid_argument& e) {
      throw SessionDialogError(e.what());
    } catch (const FileError& e) {
      // The night needs its session name more than the list needs the entry.
      kept = false;
      ctx_.LogError(std::string("SessionDialog - ") + e.what());
      ctx_.ui.ShowMessage(std::string(kSessionNotKept) + e.what(), "warning");
      // Refill is skipped on this path, so the name is added here, once, to stay selectable.
      if (std::find(choices_.begin(), choices_.end(), typed) == choices_.end()) choices_.push_back(typed);
    }
    ctx_.session.name = typed;
    if (kept) Refill();
  } else {
    if (choice.empty()) throw SessionDialogError("Select Session Name or add new one");
    if (std::find(choices_.begin(), choices_.end(), choice) == choices_.end()) {
      // The cached list may be older than the file, so it is read again once before the choice is
      // refused.
      Refill();
      if (std::find(choices_.begin(), choices_.end(), choice) == choices_.end())
        throw SessionDialogError("\"" + choice + "\" is not a session name");
    }
    ctx_.session.name = choice;
  }
  ctx_.notifier.Changed("session");
  Closed();
}

void SessionDialog::Remove(const std::string& choice) {
  if (!choice.empty() && choice != kDefaultSessionName) RemoveSession(IniFile(ctx_.home.sessions_ini()), choice);
  // Refill keeps a filled list when the section is empty; without this the last name removed would
  // still be offered.
  choices_.clear();
  Refill();
  ctx_.notifier.Changed("session");
}

void SessionDialog::Close() {
  if (!open_) return;
  Closed();
}

void SessionDialog::Closed() {
  const bool was_open = open_;
  open_ = false;
  ctx_.notifier.Changed("session");
  if (was_open && on_closed_) {
    // Moved out and cleared before the call, so that a callback which opens the dialog again does
    // not lose its new callback.
    auto on_closed = std::move(on_closed_);
    on_closed_ = {};
    on_closed();
  }
}

}  // namespace zeb
