/*
 * Turns stored list positions into what they select. Both lists are built once, on first use, and
 * each lookup passes through ListSelection, so a bad position becomes nullopt before an entry is
 * read. DisplayedMessageCount alone replaces that nullopt with a default.
 */
#include "common/settings/list_positions.h"

namespace zeb {
namespace {

constexpr int kDefaultDisplayedMessages = 6;  // the default position 5, plus one

std::vector<std::string> NumbersFrom(int first, int last, int step) {
  std::vector<std::string> list;
  // last is included when a step lands on it: 0 to 60 by 5 gives 13 entries, positions 0 to 12.
  for (int n = first; n <= last; n += step) list.push_back(std::to_string(n));
  return list;
}

}  // namespace

std::optional<int> ListSelection(int position, int list_size) {
  if (position < 0 || position >= list_size) return std::nullopt;
  return position;
}

const std::vector<std::string>& MessageIntervalList() {
  static const std::vector<std::string> list = NumbersFrom(0, 60, 5);
  return list;
}

std::optional<int> MessageIntervalSeconds(int position) {
  const auto& list = MessageIntervalList();
  if (!ListSelection(position, static_cast<int>(list.size()))) return std::nullopt;
  // The entries come from std::to_string, so std::stoi cannot fail on them.
  return std::stoi(list[static_cast<std::size_t>(position)]);
}

const std::vector<std::string>& DisplayedMessagesList() {
  static const std::vector<std::string> list = NumbersFrom(1, 200, 1);
  return list;
}

std::optional<int> DisplayedMessageCountAt(int position) {
  if (!ListSelection(position, static_cast<int>(DisplayedMessagesList().size()))) return std::nullopt;
  // The list starts at 1 and has no gaps, so position 199 gives 200 without parsing the entry.
  return position + 1;
}

int DisplayedMessageCount(const Settings& settings) {
  if (!settings.file_found) return kDefaultDisplayedMessages;
  return DisplayedMessageCountAt(settings.setup.NumberDisplayedMSG).value_or(kDefaultDisplayedMessages);
}

std::optional<int> MonitorSelection(int position, int monitor_count) { return ListSelection(position, monitor_count); }

}  // namespace zeb
