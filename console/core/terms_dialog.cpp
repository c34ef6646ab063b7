/*
 * Holds start-up at the terms question. Open keeps one callback for each answer; Agree or Disagree
 * closes the dialog, tells pages and only then runs the matching callback, which therefore finds
 * the dialog already closed.
 */
#include "console/core/terms_dialog.h"

#include "common/settings/settings.h"
#include "console/core/console_context.h"

namespace zeb {

const std::string_view kTermsText =
    "ZEB Variro shows text messages sent by the public on a screen at your venue.\n\n"
    "1. You, the operator, are responsible for every message, name and picture that your screens show. "
    "Read the messages before you authorise them; the word filter helps but cannot understand what a "
    "message means.\n\n"
    "2. Tell your guests how their messages are used: their phone number is kept in the venue's user "
    "database so they can be answered, sent prize codes and, if they agree, further messages. A guest "
    "who texts \"stop\" receives no more messages.\n\n"
    "3. Keep the database and its backups safe, and delete guests' data that you no longer need.\n\n"
    "4. Messages sent by the system cost money on your SIM contract. Bulk messages may only go to guests "
    "who have agreed to receive them.\n\n"
    "5. The software is provided as it is, without warranty of any kind. Its makers are not liable for "
    "any loss that comes from its use.\n\n"
    "By choosing \"I Agree\" you accept these terms.";

void TermsDialog::Open(std::function<void()> on_agreed, std::function<void()> on_disagreed) {
  on_agreed_ = std::move(on_agreed);
  on_disagreed_ = std::move(on_disagreed);
  open_ = true;
  ctx_.notifier.Changed("terms");
}

// The write comes before any change in memory, so when it throws, the dialog and its callback are
// still there for another try.
void TermsDialog::Agree() {
  // Settings that could not be read cannot be saved either (the operator
  // has been told): the terms are asked again at the next start.
  if (!ctx_.settings.file_unreadable) WriteSetting(ctx_.zebconf, setting::ATT, true);
  ctx_.settings.setup.ATT = true;
  const bool was_open = open_;
  open_ = false;
  ctx_.notifier.Changed("terms");
  // was_open keeps a second answer, say from another page, from resuming start-up twice. exchange
  // empties the member before the call, so the callback can open the dialog again without
  // destroying the function that is running.
  if (was_open && on_agreed_) std::exchange(on_agreed_, {})();
}

void TermsDialog::Disagree() {
  const bool was_open = open_;
  open_ = false;
  ctx_.notifier.Changed("terms");
  if (was_open && on_disagreed_) std::exchange(on_disagreed_, {})();
}

}  // namespace zeb
