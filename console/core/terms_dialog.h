// The terms dialog ("ZEB Terms and Conditions"), shown at start-up until the
// operator has agreed once (setting ATT). "I Agree" writes ATT and lets
// start-up go on; "I Dissagree" closes the console. Tells pages (topic
// "terms") when it opens or closes.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <string_view>

namespace zeb {

struct ConsoleContext;

// The read-only text of the dialog.
extern const std::string_view kTermsText;

class TermsDialog {
 public:
  explicit TermsDialog(ConsoleContext& ctx) : ctx_(ctx) {}
  TermsDialog(const TermsDialog&) = delete;
  TermsDialog& operator=(const TermsDialog&) = delete;

  // on_agreed runs after "I Agree"; on_disagreed after "I Dissagree".
  void Open(std::function<void()> on_agreed, std::function<void()> on_disagreed);
  bool open() const { return open_; }

  // Throws FileError when ATT cannot be written (the dialog stays open);
  // with settings that could not be read, nothing is written.
  void Agree();
  void Disagree();

 private:
  ConsoleContext& ctx_;
  bool open_ = false;
  std::function<void()> on_agreed_, on_disagreed_;
};

}  // namespace zeb
