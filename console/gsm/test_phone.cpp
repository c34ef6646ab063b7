/*
 * Feeds typed SMS into the virtual modem's folder and lists what was sent through it, while the
 * link uses the virtual port. ReceiveSms validates, stores the SMS and only then tells the link to
 * read, so the notice finds it there. Failures reach the caller as a Refusal with an HTTP status.
 */
#include "console/gsm/test_phone.h"

#include <cctype>

namespace zeb {
namespace {

constexpr std::size_t kMaxNumberDigits = 20;
// Longer texts than a long multi-part SMS can hold are refused up front.
constexpr std::size_t kMaxTextBytes = 2000;

// One leading "+" is dropped before counting, so "+" alone fails as empty and 20 digits pass with
// or without it. The cast matters because isdigit is undefined for negative char values, as bytes
// of non-ASCII text can be.
bool ValidNumber(std::string_view number) {
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.empty() || number.size() > kMaxNumberDigits) return false;
  for (char c : number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

TestPhone::TestPhone(ConsoleContext& ctx, GsmLink& link, std::filesystem::path virtual_modem_root)
    : ctx_(ctx), link_(link), folder_(std::move(virtual_modem_root)) {}

bool TestPhone::available() const { return link_.serial().port == kVirtualPort; }

void TestPhone::RequireAvailable() const {
  if (!available()) {
    throw Refusal("The test phone works only while the serial port \"virtual\" is in use: choose it "
                  "on the System Setup panel and save the settings",
                  409);
  }
}

void TestPhone::ReceiveSms(const std::string& number, const std::string& text) {
  RequireAvailable();
  if (!ValidNumber(number)) throw Refusal("Type the sender's number as digits, with \"+\" in front if you like", 400);
  if (text.empty()) throw Refusal("Type the text of the SMS", 400);
  // Counts bytes, not characters, so text with multi-byte characters reaches the limit sooner.
  if (text.size() > kMaxTextBytes) throw Refusal("The text is too long for one SMS", 400);

  try {
    folder_.put_incoming_sms(number, text, "SM", ctx_.loop.wall_now());
  } catch (const VirtualModemFull&) {
    throw Refusal("The virtual modem's inbox is full: wait until the console has read it, then send the SMS again", 507);
  } catch (const std::exception& e) {
    throw Refusal(std::string("The test phone could not store the SMS: ") + e.what(), 500);
  }
  ctx_.notifier.Changed("testphone");
  // As a modem's notice would: read at once (or right after the poll that
  // runs) rather than at the next poll.
  link_.NewMessageNotice();
}

std::vector<VirtualModemFolder::SentSms> TestPhone::Sent() {
  RequireAvailable();
  // While a modem worker is busy the list from the last read is returned, which is empty if there
  // was none.
  if (!link_.modem_busy()) RefreshSent();
  return sent_;
}

void TestPhone::RefreshSent() {
  try {
    // If reading throws, the assignment does not happen and the previous list survives.
    sent_ = folder_.sent_messages();
  } catch (const std::exception& e) {
    throw Refusal(std::string("The test phone could not read what was sent: ") + e.what(), 500);
  }
}

}  // namespace zeb
