// One bulk send run on one modem: connect, read what the modem says about
// itself, then send the text to each recipient in turn, one at a time at
// the modem's own pace, and disconnect. A recipient whose send fails is
// counted failed with the modem's error and the run goes on. An abort
// requested before a recipient stops the run there; that recipient is not
// sent, and the result says where to go on from.
//
// Runs on the calling thread (a worker, or the command line's main thread)
// and blocks it while it talks to the modem; the hooks are called on that
// thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"

namespace zeb {

struct ModemInformation {
  std::string manufacturer, model, smsc, imei, imsi;
  int signal = 0;  // percent; 0 when unknown
  friend bool operator==(const ModemInformation&, const ModemInformation&) = default;
};

class SendRunHooks {
 public:
  virtual ~SendRunHooks() = default;
  // A status line ("Connecting..", "Reading Modem info").
  virtual void Status(const std::string& text) = 0;
  virtual void Information(const ModemInformation& info) = 0;
  // Asked before each recipient; true stops the run before it.
  virtual bool AbortRequested() = 0;
  // The recipient at index (of the whole list) is about to be sent to;
  // false stops the run before it, as an abort does (its send could not be
  // recorded first).
  virtual bool Sending(std::size_t index, const std::string& number, int signal) = 0;
  // Its send ended; error is the modem's text when it failed.
  virtual void Sent(std::size_t index, const std::string& number, bool ok, const std::string& error) = 0;
};

struct SendRunResult {
  enum class End { Finished, Aborted, NotConnected };
  End end = End::Finished;
  std::size_t next = 0;  // the first recipient not tried
  int sent = 0;
  int failed = 0;
  std::vector<std::string> failures;  // "number - error" per failed send
  std::string aborted_at;             // Aborted: the number not sent
  int error_code = 0;                 // NotConnected: the modem's error
  std::string error;
};

// Sends text to stored_numbers[start..] ("+" and the decoded stored form).
// settings: the serial settings, or nullopt when no port is chosen (the
// modem's own check then reports it). REQUIRES: start <= size.
SendRunResult RunSend(Modem& modem, const std::optional<SerialSettings>& settings,
                      const std::vector<std::string>& stored_numbers, std::size_t start, const std::string& text,
                      SendRunHooks& hooks);

// "+" and the decoded stored number; throws ConversionError for a stored
// form that does not decode.
std::string RecipientNumber(const std::string& stored);

// Why the message box's text cannot be sent ("You must add a message!", or
// over 160 characters), or "" when it can.
std::string MessageProblem(const std::string& text);

// What the operator is told when a run could not use the modem. port_set:
// a port is stored in the settings.
std::string NotConnectedMessage(const SendRunResult& result, bool port_set);

}  // namespace zeb
