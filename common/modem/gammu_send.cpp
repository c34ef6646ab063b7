/*
 * Sends one SMS by encoding the text into parts and submitting them in order, giving up at the
 * first part that still fails after its retries. The answer to a part arrives through a gammu
 * callback that fills a SendStatus, which send_part resets before each try and wait_for_answer
 * polls while reading the device. The status given to send_sms must therefore be the object the
 * callback was installed with, or the waits would see no answer.
 */
#include "common/modem/gammu_send.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "common/modem/gammu_text.h"
#include "common/modem/modem_error_codes.h"

namespace zeb::gammu {
namespace {

void on_send_status(GSM_StateMachine*, int status, int /*message_reference*/, void* user_data) {
  auto* waiting = static_cast<SendStatus*>(user_data);
  waiting->answered = true;
  waiting->status = status;
}

// Some devices answer inside GSM_SendSMS, others a moment later.
bool wait_for_answer(GSM_StateMachine* machine, const SendStatus& status, int timeout_ms) {
  // The steady clock keeps the wait correct when the system time is changed.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!status.answered && std::chrono::steady_clock::now() < deadline) {
    // A lost connection ends the wait early and is reported like a timeout.
    if (!GSM_IsConnected(machine)) break;
    GSM_ReadDevice(machine, TRUE);
  }
  return status.answered;
}

ModemError send_part(GSM_StateMachine* machine, SendStatus& status, GSM_SMSMessage& part, int timeout_ms) {
  // The reset has to come before GSM_SendSMS: the answer may arrive inside that call, and a
  // leftover answer from the previous part would end the wait at once.
  status = SendStatus{};
  GSM_Error error = GSM_SendSMS(machine, &part);
  if (error != ERR_NONE) return error_from_gammu(error);
  if (!wait_for_answer(machine, status, timeout_ms)) return error_from_gammu(ERR_TIMEOUT);
  if (status.status != 0) {
    return {kModemSendRefused, "The SMS was refused (error " + std::to_string(status.status) + ")."};
  }
  return {};
}

// Asks the device once and copies the number into every part; if that fails, each part refers to
// stored centre 1 instead.
void set_service_centre(GSM_StateMachine* machine, GSM_MultiSMSMessage& parts) {
  GSM_SMSC centre{};
  centre.Location = 1;
  bool known = GSM_GetSMSC(machine, &centre) == ERR_NONE;
  for (int i = 0; i < parts.Number; ++i) {
    if (known) {
      CopyUnicodeString(parts.SMS[i].SMSC.Number, centre.Number);
    } else {
      parts.SMS[i].SMSC.Location = 1;  // the driver asks the device
    }
  }
}

}  // namespace

void install_send_status_callback(GSM_StateMachine* machine, SendStatus* status) {
  GSM_SetSendSMSStatusCallback(machine, on_send_status, status);
}

// "+1 23" becomes "+123", and the check then runs on "123"; a lone "+" or an empty input fails.
// normalized is overwritten even when the result is false.
bool normalize_number(std::string_view number, std::string& normalized) {
  normalized.clear();
  for (char c : number) {
    if (c != ' ' && c != '\t') normalized += c;
  }
  std::string_view digits = normalized;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  return !digits.empty() && digits.size() <= 20 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

SendOutcome send_sms(GSM_StateMachine* machine, SendStatus& status, std::string_view number,
                     std::string_view text, const SendParameters& parameters) {
  SendOutcome outcome{.error = {}, .parts = new_multi_sms()};
  std::string destination;
  if (!normalize_number(number, destination)) {
    outcome.error = {kModemInvalidNumber, "The destination \"" + std::string(number) + "\" is not a phone number."};
    return outcome;
  }
  GSM_MultiSMSMessage& parts = *outcome.parts;
  GSM_Error error = encode_text(text, parameters.flash, parts);
  if (error != ERR_NONE || parts.Number < 1) {
    outcome.error = {kModemTextTooLong, "The text does not fit in one SMS of " +
                                            std::to_string(GSM_MAX_MULTI_SMS) + " parts (" + GSM_ErrorString(error) + ")."};
    return outcome;
  }
  // Addressing follows encode_text because that clears the whole parts structure first.
  set_service_centre(machine, parts);
  for (int i = 0; i < parts.Number; ++i) {
    GSM_SMSMessage& part = parts.SMS[i];
    part.PDU = SMS_Submit;
    copy_into_field(part.Number, sizeof part.Number, destination);
    // The pause falls between parts only; retries of the same part follow without it.
    if (i > 0 && parameters.send_delay_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(parameters.send_delay_ms));
    }
    // With retries = 1 a part gets at most two tries; a negative value still gives one.
    for (int attempt = 0; attempt <= std::max(0, parameters.retries); ++attempt) {
      outcome.error = send_part(machine, status, part, parameters.timeout_ms);
      // A device that does not answer is not asked again and again.
      if (outcome.error.code == 0 || outcome.error.code == kModemNotAnswering || !GSM_IsConnected(machine)) break;
    }
    // Parts accepted before this one stay sent, so a failed outcome can mean partial delivery.
    if (outcome.error.code != 0) return outcome;
  }
  return outcome;
}

}  // namespace zeb::gammu
