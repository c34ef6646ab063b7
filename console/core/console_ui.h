// The state of the console window that is not an answer to a request: the
// title line, the information labels, message boxes raised by timers and
// workers, the busy indicator and the attention flag. Pages read it through
// the API and are told of every change (topic "ui"), so a page opened later,
// or a second browser, shows the same.
//
// REQUIRES: loop thread for every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/core/change_notifier.h"

namespace zeb {

class ConsoleUi {
 public:
  struct Notice {
    std::uint64_t id;
    std::string text;
    std::string kind;  // "information", "warning" or "error"
    std::function<void()> on_ok;
  };

  explicit ConsoleUi(ChangeNotifier& notifier) : notifier_(notifier) {}
  ConsoleUi(const ConsoleUi&) = delete;
  ConsoleUi& operator=(const ConsoleUi&) = delete;

  void SetTitle(std::string text);
  void SetTitleVisible(bool visible);
  const std::string& title() const { return title_; }
  bool title_visible() const { return title_visible_; }

  // Named labels of the console ("signal", "info", "sending", "version", …).
  // An empty text hides the label.
  void SetLabel(const std::string& name, std::string text);
  std::string Label(const std::string& name) const;
  const std::map<std::string, std::string>& labels() const { return labels_; }

  // A message box that no request is waiting for (a timer's or a worker's).
  // It stays pending until a page acknowledges it with its id.
  // on_ok runs when a page acknowledges it (the operator pressed OK).
  std::uint64_t ShowMessage(std::string text, std::string kind = "information",
                            std::function<void()> on_ok = {});
  void Acknowledge(std::uint64_t id);
  const std::vector<Notice>& pending_messages() const { return pending_; }

  void SetBusy(bool busy);
  bool busy() const { return busy_; }

  // Set when something arrives that the operator should see; the page
  // flashes its tab title while it is hidden.
  void SetAttention(bool attention);
  bool attention() const { return attention_; }

 private:
  void Notify() { notifier_.Changed("ui"); }

  ChangeNotifier& notifier_;
  std::string title_;
  bool title_visible_ = true;
  std::map<std::string, std::string> labels_;
  std::vector<Notice> pending_;
  std::uint64_t next_notice_ = 1;
  bool busy_ = false;
  bool attention_ = false;
};

}  // namespace zeb
