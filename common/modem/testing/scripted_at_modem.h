// A GSM modem on a pseudo terminal for tests of the real gammu AT driver: a
// thread answers the AT commands gammu sends (identify, PIN and signal,
// message stores, list, read, delete and send) from two stores, "SM" and
// "ME", holding PDUs made by gammu's own encoder. Point a modem's port at
// device() and it talks to this as to a serial modem.
//
// It can announce new messages as a phone does once asked with AT+CNMI
// (store and notify: "+CMTI"), stop answering by hanging up the line (a
// modem unplugged or resetting), and come back on a fresh terminal under
// the same name (link_path(), as a by-id name stays across a replug).
//
// Every wait on the terminal is bounded, so a test cannot hang on it: the
// responder polls with a timeout and stops with the object; an unknown
// command gets "ERROR" at once.
//
// All public members are safe from any thread (the stores are shared with
// the responder thread). Test code only.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb::testing {

class ScriptedAtModem {
 public:
  struct Sent {
    std::string number;
    std::string text;  // the parts joined again, UTF-8
    friend bool operator==(const Sent&, const Sent&) = default;
  };

  // Opens the terminal and starts answering. Throws std::system_error when
  // no pseudo terminal can be had.
  ScriptedAtModem();
  ~ScriptedAtModem();
  ScriptedAtModem(const ScriptedAtModem&) = delete;
  ScriptedAtModem& operator=(const ScriptedAtModem&) = delete;

  // The terminal's path, e.g. "/dev/pts/7": the port to give a modem.
  // REQUIRES: not hung up (it changes when the modem comes back).
  const std::string& device() const { return device_; }
  // A name for the modem that stays when it comes back on a new terminal.
  const std::string& link_path() const { return link_path_; }

  // Whether the modem offers new-message notices (AT+CNMI); on by default.
  void SetNoticesOffered(bool offered);
  // The incoming-message mode the last AT+CNMI asked for: 0 none, 1 store
  // and notify (+CMTI), 2 or 3 deliver to the line (+CMT).
  int NoticeMode() const;
  // Stores an incoming SMS as PutIncomingSms does and, when notices are
  // asked for, announces each part with "+CMTI".
  std::vector<int> ReceiveSms(std::string_view memory, std::string_view number, std::string_view text,
                              WallTime time);

  // Hangs up the line: the terminal goes, the program on it sees the
  // line drop. Stored messages stay.
  void StopAnswering();
  // Keeps the line but answers nothing (a hung modem); false answers again.
  void SetSilent(bool silent);
  // What came in on the line since the modem went silent, unanswered.
  int UnansweredReads() const;

  // Registered with a network (the default), or searching in vain: then
  // AT+CREG? says so and AT+CSQ reports no signal (99).
  void SetNetwork(bool registered);
  // The SIM asks for this PIN (AT+CPIN? "SIM PIN") until AT+CPIN="pin"
  // gives it; a wrong one is refused (+CME ERROR: 16). Empty: no PIN.
  void SetSimPin(std::string pin);
  // Every PIN the program entered, in order.
  std::vector<std::string> PinsEntered() const;
  // AT+CMGD is refused (+CMS ERROR: 321), as by a SIM that went bad.
  void SetDeletesRefused(bool refused);
  // The SIM's size as AT+CPMS reports it (the count is not enforced, so a
  // burst test may run ahead of the reads).
  static constexpr int kSimSize = 30;
  // Answers again on a new terminal, reached through link_path().
  void ComeBack();

  // The SMS-DELIVER PDUs (hex, with an empty service centre in front) of a
  // text from number, one per part, as a network delivers them. A NUL in
  // the text is sent as the character U+0000 (in a Unicode SMS).
  static std::vector<std::string> DeliverPdus(std::string_view number, std::string_view text, WallTime time);

  // Stores an incoming SMS in memory "SM" or "ME" at the lowest free
  // indexes, one per part, as a phone does. Returns the indexes.
  std::vector<int> PutIncomingSms(std::string_view memory, std::string_view number, std::string_view text,
                                  WallTime time);
  // Stores one PDU as it stands (e.g. one a test has altered).
  int PutPdu(std::string_view memory, std::string pdu_hex);

  // How many messages the memory holds now.
  int StoredCount(std::string_view memory) const;
  // Every SMS submitted with AT+CMGS, oldest first.
  std::vector<Sent> SentMessages() const;
  // Every command line received, in order (without the final "\r").
  std::vector<std::string> Commands() const;

 private:
  struct Stored {
    int state = 0;  // 0 unread, 1 read
    std::string pdu_hex;
  };
  using Store = std::map<int, Stored>;

  void Serve();
  void OpenTerminal();
  void WriteToLine(const std::string& out);
  void HandleLine(const std::string& line, std::string& out);
  void HandleSubmission(const std::string& pdu_hex, std::string& out);
  Store& StoreNamed(std::string_view memory);
  const Store& StoreNamed(std::string_view memory) const;
  int PutLocked(Store& store, std::string pdu_hex);

  // The terminal, guarded by mutex_; replaced when the modem comes back.
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees a hang-up between connections
  int stop_pipe_[2] = {-1, -1};
  int wake_pipe_[2] = {-1, -1};  // tells the responder its terminal changed
  std::string device_;
  std::string link_dir_, link_path_;
  bool notices_offered_ = true;
  int notice_mode_ = 0;
  bool silent_ = false;
  int unanswered_reads_ = 0;
  bool registered_ = true;
  std::string sim_pin_;  // still asked for
  std::vector<std::string> pins_entered_;
  bool deletes_refused_ = false;

  mutable std::mutex mutex_;
  Store sim_, device_store_;
  std::string selected_ = "SM";
  bool echo_ = true;
  // Set while the text of an AT+CMGS is awaited.
  bool in_submission_ = false;
  std::vector<std::string> submitted_parts_;  // hex PDUs, kept to join long messages
  std::vector<Sent> sent_;
  std::vector<std::string> commands_;
  int next_reference_ = 1;

  std::thread thread_;
};

}  // namespace zeb::testing
