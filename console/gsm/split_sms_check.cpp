/*
 * Sorts inbox items into those to store and late parts to drop, using the gaps remembered per
 * concat_key. An incomplete message is admitted with its gaps recorded, and later parts are
 * checked against that record until it is used up.
 */
#include "console/gsm/split_sms_check.h"

#include <algorithm>

#include "console/gsm/gsm_texts.h"

namespace zeb {
namespace {

std::string Numbers(const std::set<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

}  // namespace

bool SplitSmsCheck::Admit(const InboxItem& item) {
  const std::set<int> parts(item.part_numbers.begin(), item.part_numbers.end());
  auto stored = missing_.find(item.concat_key);
  // An empty set counts as included in any set, so an item without part numbers has to be ruled
  // out first. With {2, 4} lacking, a late part 2 leaves {4}; part 4 then removes the entry.
  if (stored != missing_.end() && !parts.empty() &&
      std::includes(stored->second.begin(), stored->second.end(), parts.begin(), parts.end())) {
    for (int number : parts) stored->second.erase(number);
    if (stored->second.empty()) missing_.erase(stored);
    ctx_.Guarded("SplitSmsCheck - ", [&] {
      ctx_.logs.WriteDroppedSmsLog(std::string(gsm_text::kLatePartPrefix) + item.phone + " (part " + Numbers(parts) +
                                   "): " + item.text);
    });
    return false;
  }
  if (item.missing_parts <= 0) return true;
  // Parts numbered 1..n; those not there are the gaps.
  std::set<int> lacking;
  // Parts {1, 3} with one missing give 3 in all, so the loop finds {2} lacking.
  const int all = static_cast<int>(parts.size()) + item.missing_parts;
  for (int number = 1; number <= all; ++number) {
    if (!parts.contains(number)) lacking.insert(number);
  }
  missing_[item.concat_key] = lacking;
  ctx_.LogError(std::string(gsm_text::kMissingPartsPrefix) + item.phone + " lacked part " + Numbers(lacking) +
                " of " + std::to_string(all) + "; stored with the gap marked " + std::string(kMissingPartMark));
  return true;
}

}  // namespace zeb
