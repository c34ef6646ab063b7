// Multi-part SMS that came without all their parts. The modem hands such a
// message out after its hold-back with each gap marked in the text; this
// logs it once and remembers which parts it lacked, so a part that turns up
// later is known as that message's: it is logged and dropped rather than
// stored as a message of its own.
//
// REQUIRES: loop thread.
#pragma once

#include <map>
#include <set>
#include <string>

#include "common/modem/modem.h"
#include "console/core/console_context.h"

namespace zeb {

class SplitSmsCheck {
 public:
  explicit SplitSmsCheck(ConsoleContext& ctx) : ctx_(ctx) {}

  // For an item with a concat_key: false when it is a late part of a
  // message already stored (it is then logged as dropped).
  bool Admit(const InboxItem& item);

 private:
  ConsoleContext& ctx_;
  // Per concat_key: the part numbers the stored message lacked.
  std::map<std::string, std::set<int>> missing_;
};

}  // namespace zeb
