// A guest's SMS as the modem hands it over: the poller's field cleaning, the
// intake's text cleaning, the word filter over guest-chosen lists and the
// classification by first word. None may fail, and cleaning never lets a
// removed sequence through.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/encoder/stored_text.h"
#include "console/gsm/get_txt_msg.h"
#include "console/intake/classify_message.h"
#include "console/intake/clean_message_text.h"
#include "console/intake/filter_text.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string number = input.ConsumeRandomLengthString(24);
  const std::string join = input.ConsumeRandomLengthString(12);
  const std::string leave = input.ConsumeRandomLengthString(12);
  std::vector<std::string> tags;
  std::vector<zeb::FilterWord> filtered, safe;
  for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) tags.push_back(input.ConsumeRandomLengthString(12));
  for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) filtered.emplace_back(input.ConsumeRandomLengthString(8));
  for (int i = input.ConsumeIntegralInRange(0, 2); i > 0; --i) safe.emplace_back(input.ConsumeRandomLengthString(12));
  const std::string raw = input.ConsumeRemainingBytesAsString();

  const std::string sender = zeb::CleanModemField(number);
  if (sender.find('\n') != std::string::npos) std::abort();
  (void)zeb::EncodeStoredText(sender);

  const std::string text = zeb::CleanMessageText(zeb::CleanModemField(raw));
  const std::string lowered = Lower(text);
  if (lowered.find('\\') != std::string::npos) std::abort();

  const std::string shown = zeb::FilterText(text, filtered, safe);
  (void)zeb::ClassifyMessage(shown, {.join_group = join, .leave_group = leave, .active_tags = tags});
  return 0;
}
