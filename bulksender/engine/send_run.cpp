#include "bulksender/engine/send_run.h"

#include <algorithm>
#include <stdexcept>

#include "bulksender/engine/bulk_texts.h"
#include "common/encoder/stored_text.h"
#include "common/modem/modem_error_codes.h"

namespace zeb {
namespace {

// Disconnects however the run leaves, also when a hook throws.
struct DisconnectOnExit {
  Modem& modem;
  ~DisconnectOnExit() {
    // The run can also leave before it has connected, and then there is nothing to disconnect.
    if (modem.is_connected()) modem.disconnect();
  }
};

// Reads the error while the result is being built, which is before DisconnectOnExit runs, so a
// disconnect cannot change it. next stays at start, as nobody was tried.
SendRunResult NotConnected(Modem& modem, std::size_t start) {
  SendRunResult result;
  result.end = SendRunResult::End::NotConnected;
  result.next = start;
  result.error_code = modem.error_code();
  result.error = modem.error_description();
  return result;
}

int Percent(int signal) { return signal < 0 ? 0 : signal; }

}  // namespace

std::string RecipientNumber(const std::string& stored) { return "+" + DecodeStoredText(stored); }

std::string MessageProblem(const std::string& text) {
  // Holds for an empty text as well as for one of spaces only.
  if (text.find_first_not_of(' ') == std::string::npos) return std::string(bulk_texts::kEmptyMessage);
  // Characters as the box counts them: code points.
  const auto characters = std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "é" is one
  // character although it has two bytes. A text of exactly the maximum length passes.
  if (characters > bulk_texts::kMaxMessageLength) return std::string(bulk_texts::kMessageTooLong);
  return {};
}

std::string NotConnectedMessage(const SendRunResult& result, bool port_set) {
  if (result.error_code == kModemPortInUse) return std::string(bulk_texts::kPortInUse);
  // The same error code with a port stored means some other setting is wrong, so the modem's own
  // text is shown then.
  if (result.error_code == kModemInvalidSetting && !port_set) return std::string(bulk_texts::kNoPortSet);
  return result.error;
}

SendRunResult RunSend(Modem& modem, const std::optional<SerialSettings>& settings,
                      const std::vector<std::string>& stored_numbers, std::size_t start, const std::string& text,
                      SendRunHooks& hooks) {
  DisconnectOnExit disconnect{modem};
  if (settings) modem.set_serial_settings(*settings);
  if (modem.check_ready(0, kModemAppName) != 0) return NotConnected(modem, start);
  hooks.Status(std::string(bulk_texts::kConnecting));
  if (!modem.connect() || modem.check_ready(0, kModemAppName) != 0) return NotConnected(modem, start);

  hooks.Status(std::string(bulk_texts::kReadingModemInfo));
  ModemInformation info{.manufacturer = modem.manufacturer(),
                        .model = modem.model(),
                        .smsc = modem.smsc(),
                        .imei = modem.imei(),
                        .imsi = modem.imsi(),
                        .signal = Percent(modem.signal_strength())};
  hooks.Information(info);

  SendRunResult result;
  std::size_t i = start;
  for (; i < stored_numbers.size(); ++i) {
    std::string number;
    std::string failure;
    try {
      number = RecipientNumber(stored_numbers[i]);
    } catch (const std::exception& e) {
      number = stored_numbers[i];
      failure = std::string("the stored number does not decode: ") + e.what();
    }
    if (hooks.AbortRequested()) {
      result.end = SendRunResult::End::Aborted;
      result.aborted_at = number;
      break;
    }
    if (!hooks.Sending(i, number, Percent(modem.signal_strength()))) {
      result.end = SendRunResult::End::Aborted;
      result.aborted_at = number;
      break;
    }
    if (failure.empty()) {
      const bool handed = modem.send_text(number, text, 0);
      if (modem.check_ready(0, kModemAppName) != 0 || !handed) {
        failure = modem.error_description().empty() ? "the modem refused the SMS" : modem.error_description();
      }
    }
    if (failure.empty()) {
      ++result.sent;
    } else {
      ++result.failed;
      result.failures.push_back(number + " - " + failure);
    }
    hooks.Sent(i, number, failure.empty(), failure);
  }
  result.next = i;
  return result;
}

}  // namespace zeb
