/*
 * Holds the window state shown to the operator and calls Notify after each change to it. A setter
 * given the value already held returns early, so repeated calls cause no notices. Messages wait in
 * pending_ until Acknowledge takes them out by id.
 */
#include "console/core/console_ui.h"

#include <algorithm>

namespace zeb {

void ConsoleUi::SetTitle(std::string text) {
  if (text == title_) return;
  title_ = std::move(text);
  Notify();
}

void ConsoleUi::SetTitleVisible(bool visible) {
  if (visible == title_visible_) return;
  title_visible_ = visible;
  Notify();
}

void ConsoleUi::SetLabel(const std::string& name, std::string text) {
  auto it = labels_.find(name);
  // Empty text removes the label; Label then answers as for one never set.
  if (text.empty()) {
    if (it == labels_.end()) return;
    labels_.erase(it);
  } else {
    if (it != labels_.end() && it->second == text) return;
    labels_[name] = std::move(text);
  }
  Notify();
}

std::string ConsoleUi::Label(const std::string& name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? std::string() : it->second;
}

std::uint64_t ConsoleUi::ShowMessage(std::string text, std::string kind, std::function<void()> on_ok) {
  std::uint64_t id = next_notice_++;
  pending_.push_back({id, std::move(text), std::move(kind), std::move(on_ok)});
  Notify();
  return id;
}

void ConsoleUi::Acknowledge(std::uint64_t id) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Notice& n) { return n.id == id; });
  // An unknown or already acknowledged id does nothing, so on_ok runs at most once.
  if (it == pending_.end()) return;
  // Moved out before erase destroys the notice, and called last, so that it may itself show a
  // message.
  auto on_ok = std::move(it->on_ok);
  pending_.erase(it);
  Notify();
  if (on_ok) on_ok();
}

void ConsoleUi::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  Notify();
}

void ConsoleUi::SetAttention(bool attention) {
  if (attention == attention_) return;
  attention_ = attention;
  Notify();
}

}  // namespace zeb
