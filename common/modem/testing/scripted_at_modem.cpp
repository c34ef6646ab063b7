#include "common/modem/testing/scripted_at_modem.h"

#include <fcntl.h>
#include <gammu.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "common/modem/gammu_sms_codec.h"
#include "common/modem/gammu_text.h"

namespace zeb::testing {
namespace {

constexpr int kSimSize = ScriptedAtModem::kSimSize;
constexpr int kDeviceSize = 300;
// After AT+CMGS, Ctrl-Z submits the collected PDU and Escape abandons it.
constexpr char kCtrlZ = 0x1A;
constexpr char kEscape = 0x1B;
// How long one wait for input may last; the stop pipe ends it sooner.
constexpr int kPollTimeoutMs = 1000;
// Given in answer to AT+CSCA? and set as the service centre of each incoming part, so both agree.
constexpr const char* kServiceCentre = "+447785016005";

// Reads errno on entry, so call it directly after the failed call, before anything else can change
// errno.
[[noreturn]] void ThrowErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Writes two digits per octet, high half first: 0x1A becomes "1A".
std::string Hex(const unsigned char* bytes, std::size_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

std::vector<unsigned char> Bytes(std::string_view hex) {
  std::vector<unsigned char> bytes;
  // The bound takes whole pairs, so a trailing odd digit is dropped: "07A" gives the single octet
  // 0x07.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// Octets after the service centre address, as +CMGL and +CMGR count them.
int TpduLength(const std::string& pdu_hex) {
  // The first octet counts the address octets that follow it. A PDU of 30 octets starting with
  // "07" gives 30 - 7 - 1 = 22. The text must hold at least that first octet.
  int centre = std::stoi(pdu_hex.substr(0, 2), nullptr, 16);
  return static_cast<int>(pdu_hex.size() / 2) - centre - 1;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char above 0x7F could be.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

// The number after "=" in a command like AT+CMGR=3 (or AT+CMGD=3,0).
int Argument(const std::string& line) {
  // std::stoi stops at the first character that is no digit, so "3,0" gives 3. The -1 for a
  // missing or unreadable number matches no message, since PutLocked hands out indexes from 1.
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return -1;
  try {
    return std::stoi(line.substr(equals + 1));
  } catch (const std::exception&) {
    return -1;
  }
}

// gammu's encoder ends a text at its first zero unit, so a NUL goes in as
// this character and becomes a zero unit again in the finished PDU.
constexpr char16_t kNulStandIn = 0xE000;
// The same private-use character as kNulStandIn, in UTF-8 because DeliverPdus prepares its text in
// UTF-8.
constexpr std::string_view kNulStandInUtf8 = "\uE000";

// The same layout gammu's AT driver writes for a PDU: service centre,
// first octet, sender, PID, DCS, time stamp, user data.
std::string SerialiseDeliver(const unsigned char* frame, int frame_length, bool unicode) {
  // These offsets must be those of the layout DeliverPdus passes to GSM_EncodeSMSFrame, or the
  // fields would be taken from the wrong places.
  const GSM_SMSMessageLayout& at = PHONE_SMSDeliver;
  std::vector<unsigned char> pdu;
  // The length octet does not count itself, hence the extra one; a length of 0 copies just that
  // octet.
  for (int i = 0; i < frame[at.SMSCNumber] + 1; ++i) pdu.push_back(frame[at.SMSCNumber + i]);
  pdu.push_back(frame[at.firstbyte]);
  // The sender's length counts digits, packed two to an octet, and the length and type octets come
  // on top: 11 or 12 digits both give 6 + 2 = 8 octets.
  for (int i = 0; i < (frame[at.Number] + 1) / 2 + 2; ++i) pdu.push_back(frame[at.Number + i]);
  pdu.push_back(frame[at.TPPID]);
  pdu.push_back(frame[at.TPDCS]);
  for (int i = 0; i < 7; ++i) pdu.push_back(frame[at.DateTime + i]);
  pdu.push_back(frame[at.TPUDL]);
  std::size_t text_start = pdu.size();
  // frame_length counts from the start of the frame, so taking off the text offset leaves the
  // octets of user data.
  for (int i = 0; i < frame_length - at.Text; ++i) pdu.push_back(frame[at.Text + i]);
  if (unicode) {
    if (frame[at.firstbyte] & 0x40) text_start += pdu[text_start] + 1;  // past the user data header
    for (std::size_t i = text_start; i + 1 < pdu.size(); i += 2) {
      if (pdu[i] == kNulStandIn >> 8 && pdu[i + 1] == (kNulStandIn & 0xFF)) pdu[i] = pdu[i + 1] = 0;
    }
  }
  return Hex(pdu.data(), pdu.size());
}

// Puts a line break on both sides of the answer. A PDU that follows such a line is appended
// directly with just a closing break, because the break before it is already there.
void Reply(std::string& out, std::string_view line) {
  out += "\r\n";
  out += line;
  out += "\r\n";
}

}  // namespace

ScriptedAtModem::ScriptedAtModem() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char dir[] = "/tmp/zeb-scripted-modem-XXXXXX";
  if (::mkdtemp(dir) == nullptr) ThrowErrno("mkdtemp");
  link_dir_ = dir;
  link_path_ = link_dir_ + "/ttyModem";
  OpenTerminal();
  if (::pipe(stop_pipe_) != 0 || ::pipe(wake_pipe_) != 0) ThrowErrno("pipe");
  // Started last, because Serve uses the terminal and both pipes straight away.
  thread_ = std::thread([this] { Serve(); });
}

// Wakes the thread through the stop pipe and joins it before closing anything, so that it never
// polls or reads a closed descriptor.
ScriptedAtModem::~ScriptedAtModem() {
  char stop = 1;
  if (::write(stop_pipe_[1], &stop, 1) != 1) std::perror("stop scripted modem");
  if (thread_.joinable()) thread_.join();
  // After StopAnswering both terminal descriptors are -1 and are skipped.
  for (int fd : {master_, slave_, stop_pipe_[0], stop_pipe_[1], wake_pipe_[0], wake_pipe_[1]}) {
    if (fd >= 0) ::close(fd);
  }
  ::unlink(link_path_.c_str());
  ::rmdir(link_dir_.c_str());
}

// Opens a new terminal pair and points the stable name at it. The constructor calls it before the
// thread exists, ComeBack with mutex_ held; it overwrites master_ and slave_, so the old pair must
// be closed by then.
void ScriptedAtModem::OpenTerminal() {
  // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) ThrowErrno("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) ThrowErrno("unlockpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) ThrowErrno("ptsname_r");
  device_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) ThrowErrno("open pty");
  // Raw from the start: a line discipline that echoes or translates would
  // garble the exchange before gammu sets its own modes.
  termios mode{};
  if (::tcgetattr(slave_, &mode) != 0) ThrowErrno("tcgetattr");
  ::cfmakeraw(&mode);
  if (::tcsetattr(slave_, TCSANOW, &mode) != 0) ThrowErrno("tcsetattr");
  // The stable name moves to the new terminal in one step.
  const std::string next = link_path_ + ".next";
  ::unlink(next.c_str());
  // symlink refuses an existing name while rename replaces one, so the link is made under a spare
  // name and then moved over the old one.
  if (::symlink(device_.c_str(), next.c_str()) != 0 || ::rename(next.c_str(), link_path_.c_str()) != 0) {
    ThrowErrno("symlink");
  }
}

// Closes both ends under the lock and does nothing when the line is already down. What a
// restarting modem forgets goes back to its defaults: echo on, no notices, no submission in
// progress. The stores, the selected memory and the records of sent messages and commands stay.
void ScriptedAtModem::StopAnswering() {
  {
    std::lock_guard lock(mutex_);
    if (master_ < 0) return;
    ::close(master_);
    ::close(slave_);
    // poll ignores a negative descriptor and WriteToLine drops its output on one, so the thread
    // can keep running without a terminal.
    master_ = slave_ = -1;
    // The name leads nowhere until the modem comes back, as a by-id name
    // vanishes with an unplugged modem.
    const std::string next = link_path_ + ".next";
    ::unlink(next.c_str());
    if (::symlink((link_dir_ + "/unplugged").c_str(), next.c_str()) == 0) ::rename(next.c_str(), link_path_.c_str());
    in_submission_ = false;
    echo_ = true;
    notice_mode_ = 0;
  }
  char wake = 1;
  // The thread may be waiting in poll on the closed descriptor; this byte makes it fetch master_
  // again.
  if (::write(wake_pipe_[1], &wake, 1) != 1) std::perror("wake scripted modem");
}

// Does nothing while the line is up. Otherwise device() may name a different path afterwards,
// while link_path() leads to the new terminal.
void ScriptedAtModem::ComeBack() {
  {
    std::lock_guard lock(mutex_);
    if (master_ >= 0) return;
    OpenTerminal();
  }
  char wake = 1;
  // Until woken, the thread polls without a terminal and would notice the new one only after the
  // poll timeout.
  if (::write(wake_pipe_[1], &wake, 1) != 1) std::perror("wake scripted modem");
}

void ScriptedAtModem::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
  unanswered_reads_ = 0;
}

int ScriptedAtModem::UnansweredReads() const {
  std::lock_guard lock(mutex_);
  return unanswered_reads_;
}

void ScriptedAtModem::SetNetwork(bool registered) {
  std::lock_guard lock(mutex_);
  registered_ = registered;
}

void ScriptedAtModem::SetSimPin(std::string pin) {
  std::lock_guard lock(mutex_);
  sim_pin_ = std::move(pin);
}

std::vector<std::string> ScriptedAtModem::PinsEntered() const {
  std::lock_guard lock(mutex_);
  return pins_entered_;
}

void ScriptedAtModem::SetDeletesRefused(bool refused) {
  std::lock_guard lock(mutex_);
  deletes_refused_ = refused;
}

// Decides how later AT+CNMI=? and AT+CNMI= commands are answered; a mode already set stays in
// force.
void ScriptedAtModem::SetNoticesOffered(bool offered) {
  std::lock_guard lock(mutex_);
  notices_offered_ = offered;
}

int ScriptedAtModem::NoticeMode() const {
  std::lock_guard lock(mutex_);
  return notice_mode_;
}

std::vector<int> ScriptedAtModem::ReceiveSms(std::string_view memory, std::string_view number,
                                             std::string_view text, WallTime time) {
  // Encoding comes before the lock, so a text or number that cannot be encoded throws with the
  // store unchanged and does not hold up the thread.
  std::vector<std::string> pdus = DeliverPdus(number, text, time);
  std::lock_guard lock(mutex_);
  std::vector<int> indexes;
  std::string notices;
  for (std::string& pdu : pdus) {
    // The index just stored goes into the notice: a part put at index 2 of "SM" is announced as
    // +CMTI: "SM",2.
    indexes.push_back(PutLocked(StoreNamed(memory), std::move(pdu)));
    notices += "\r\n+CMTI: \"" + std::string(memory) + "\"," + std::to_string(indexes.back()) + "\r\n";
  }
  // All parts are stored before the first notice goes out, so a program that reacts at once finds
  // the whole message. Writing under the lock keeps notices out of the middle of an answer from
  // Serve.
  if (notice_mode_ == 1) WriteToLine(notices);
  return indexes;
}

// Call with mutex_ held. write may take part of the data, so the loop goes on from where it
// stopped; on an error the rest is dropped.
void ScriptedAtModem::WriteToLine(const std::string& out) {
  if (master_ < 0) return;
  for (std::size_t written = 0; written < out.size();) {
    ssize_t n = ::write(master_, out.data() + written, out.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
}

// Lets gammu split and encode the text, then turns each part into a delivered message with sender,
// time and service centre, and serialises it. It touches no member, so it needs no lock.
std::vector<std::string> ScriptedAtModem::DeliverPdus(std::string_view number, std::string_view text, WallTime time) {
  std::string encoded;
  for (char c : text) c == '\0' ? encoded += kNulStandInUtf8 : encoded += c;
  gammu::MultiSms parts = gammu::new_multi_sms();
  GSM_Error error = gammu::encode_text(encoded, false, *parts);
  if (error != ERR_NONE) throw std::runtime_error(std::string("cannot encode the SMS: ") + GSM_ErrorString(error));
  std::vector<std::string> pdus;
  for (int i = 0; i < parts->Number; ++i) {
    GSM_SMSMessage& part = parts->SMS[i];
    part.PDU = SMS_Deliver;
    part.DateTime = gammu::from_wall_time(time);
    // copy_into_field reports false when the number does not fit its field.
    if (!gammu::copy_into_field(part.Number, sizeof part.Number, number) ||
        !gammu::copy_into_field(part.SMSC.Number, sizeof part.SMSC.Number, kServiceCentre)) {
      throw std::invalid_argument("number too long");
    }
    unsigned char frame[1000] = {};
    int length = 0;
    error = GSM_EncodeSMSFrame(GSM_GetGlobalDebug(), &part, frame, PHONE_SMSDeliver, &length, TRUE);
    if (error != ERR_NONE) throw std::runtime_error(std::string("cannot make the PDU: ") + GSM_ErrorString(error));
    // Zero units are restored just in uncompressed Unicode parts, where each character unit takes
    // two whole octets; in other codings the same octet pair could be part of ordinary text.
    pdus.push_back(SerialiseDeliver(frame, length, part.Coding == SMS_Coding_Unicode_No_Compression));
  }
  return pdus;
}

// Unlike ReceiveSms it sends no notice, and it takes the lock for each part separately, so
// messages stored by another thread may fall between the parts.
std::vector<int> ScriptedAtModem::PutIncomingSms(std::string_view memory, std::string_view number,
                                                 std::string_view text, WallTime time) {
  std::vector<int> indexes;
  for (std::string& pdu : DeliverPdus(number, text, time)) indexes.push_back(PutPdu(memory, std::move(pdu)));
  return indexes;
}

// The text is kept unchecked, but AT+CMGL and AT+CMGR later read its first two digits as the
// service centre length, so it must start with that octet in hex.
int ScriptedAtModem::PutPdu(std::string_view memory, std::string pdu_hex) {
  std::lock_guard lock(mutex_);
  return PutLocked(StoreNamed(memory), std::move(pdu_hex));
}

// Call with mutex_ held. Takes the lowest free index: with 1 and 3 in use the new message gets 2.
// It starts as unread.
int ScriptedAtModem::PutLocked(Store& store, std::string pdu_hex) {
  int index = 1;
  while (store.contains(index)) ++index;
  store[index] = Stored{.state = 0, .pdu_hex = std::move(pdu_hex)};
  return index;
}

int ScriptedAtModem::StoredCount(std::string_view memory) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(StoreNamed(memory).size());
}

// Returns a copy made under the lock, because the thread may append while the caller looks at the
// result.
std::vector<ScriptedAtModem::Sent> ScriptedAtModem::SentMessages() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::vector<std::string> ScriptedAtModem::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

// Throws for other names. The thread cannot run into that: it passes selected_, which starts as
// "SM" and is set by HandleLine to "SM" or "ME".
ScriptedAtModem::Store& ScriptedAtModem::StoreNamed(std::string_view memory) {
  if (memory == "SM") return sim_;
  if (memory == "ME") return device_store_;
  throw std::invalid_argument("unknown memory " + std::string(memory));
}

const ScriptedAtModem::Store& ScriptedAtModem::StoreNamed(std::string_view memory) const {
  // Casting const away is sound here because the other overload changes nothing itself and the
  // result is const again.
  return const_cast<ScriptedAtModem*>(this)->StoreNamed(memory);
}

void ScriptedAtModem::Serve() {
  std::string pending;
  for (;;) {
    int master = -1;
    {
      std::lock_guard lock(mutex_);
      master = master_;
    }
    pollfd fds[3] = {{master, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    int ready = ::poll(fds, 3, kPollTimeoutMs);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if (fds[2].revents != 0) {
      // The line was hung up or replaced: what was half received is gone.
      char drained[16];
      if (::read(wake_pipe_[0], drained, sizeof drained) < 0) std::perror("scripted modem wake");
      pending.clear();
      continue;
    }
    if (ready <= 0 || (fds[0].revents & POLLIN) == 0) continue;
    char buffer[4096];
    ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) continue;

    std::lock_guard lock(mutex_);
    if (master != master_) continue;  // hung up meanwhile
    if (silent_) {
      ++unanswered_reads_;  // heard, never answered
      continue;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    // gammu asks for the terminal to itself on every open; a later
    // connection (a new worker) must be able to open it again.
    ::ioctl(slave_, TIOCNXCL);

    std::string out;
    for (;;) {
      if (in_submission_) {
        std::size_t end = pending.find_first_of(std::string{kCtrlZ, kEscape});
        if (end == std::string::npos) break;
        bool send = pending[end] == kCtrlZ;
        std::string pdu = pending.substr(0, end);
        pending.erase(0, end + 1);
        in_submission_ = false;
        if (send) {
          HandleSubmission(pdu, out);
        } else {
          Reply(out, "OK");
        }
        continue;
      }
      std::size_t end = pending.find('\r');
      if (end == std::string::npos) break;
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::erase_if(line, [](char c) { return c == '\n' || c == kEscape; });
      if (line.empty()) continue;
      if (echo_) out += line + "\r";
      commands_.push_back(line);
      HandleLine(line, out);
    }
    WriteToLine(out);
  }
}

void ScriptedAtModem::HandleLine(const std::string& raw, std::string& out) {
  const std::string line = Upper(raw);
  auto is = [&](std::string_view command) { return line == command; };
  auto starts = [&](std::string_view prefix) { return line.starts_with(prefix); };

  if (is("AT") || starts("AT+CMEE=") || is("AT+CFUN=1") || is("AT+CMGF=0") || starts("AT+CSCS=\"")) {
    Reply(out, "OK");
  } else if (is("ATE0") || is("ATE1")) {
    echo_ = line.back() == '1';
    Reply(out, "OK");
  } else if (is("AT+CGMI")) {
    Reply(out, "Scripted");
    Reply(out, "OK");
  } else if (is("AT+CGMM")) {
    Reply(out, "AT responder");
    Reply(out, "OK");
  } else if (is("AT+CGMR")) {
    Reply(out, "1.0");
    Reply(out, "OK");
  } else if (is("AT+CGSN")) {
    Reply(out, "356938035643809");
    Reply(out, "OK");
  } else if (is("AT+CPIN?")) {
    Reply(out, sim_pin_.empty() ? "+CPIN: READY" : "+CPIN: SIM PIN");
    Reply(out, "OK");
  } else if (starts("AT+CPIN=")) {
    std::string pin = raw.substr(8);
    std::erase(pin, '"');
    if (std::size_t comma = pin.find(','); comma != std::string::npos) pin.erase(comma);
    pins_entered_.push_back(pin);
    if (sim_pin_.empty() || pin == sim_pin_) {
      sim_pin_.clear();
      Reply(out, "OK");
    } else {
      Reply(out, "+CME ERROR: 16");
    }
  } else if (is("AT+CSQ")) {
    Reply(out, registered_ ? "+CSQ: 20,99" : "+CSQ: 99,99");
    Reply(out, "OK");
  } else if (starts("AT+CREG=") || starts("AT+CGREG=") || starts("AT+COPS=3,")) {
    Reply(out, "OK");
  } else if (is("AT+CGATT?")) {
    Reply(out, registered_ ? "+CGATT: 1" : "+CGATT: 0");
    Reply(out, "OK");
  } else if (is("AT+CGREG?")) {
    Reply(out, registered_ ? "+CGREG: 2,1,\"00AB\",\"0C1D\"" : "+CGREG: 2,2");
    Reply(out, "OK");
  } else if (is("AT+CREG?")) {
    Reply(out, registered_ ? "+CREG: 2,1,\"00AB\",\"0C1D\"" : "+CREG: 2,2");
    Reply(out, "OK");
  } else if (is("AT+COPS?")) {
    Reply(out, registered_ ? "+COPS: 0,2,\"23415\"" : "+COPS: 0");
    Reply(out, "OK");
  } else if (is("AT+CSCS=?")) {
    Reply(out, "+CSCS: (\"GSM\",\"UCS2\",\"IRA\")");
    Reply(out, "OK");
  } else if (is("AT+CSCS?")) {
    Reply(out, "+CSCS: \"GSM\"");
    Reply(out, "OK");
  } else if (is("AT+CMGF?")) {
    Reply(out, "+CMGF: 0");
    Reply(out, "OK");
  } else if (is("AT+CSCA?")) {
    Reply(out, std::string("+CSCA: \"") + kServiceCentre + "\",145");
    Reply(out, "OK");
  } else if (is("AT+CPMS=?")) {
    Reply(out, "+CPMS: (\"ME\",\"SM\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")");
    Reply(out, "OK");
  } else if (starts("AT+CPMS=\"SM\"") || starts("AT+CPMS=\"ME\"")) {
    selected_ = line.substr(9, 2);
    int used = static_cast<int>(StoreNamed(selected_).size());
    int size = selected_ == "SM" ? kSimSize : kDeviceSize;
    std::string counts = std::to_string(used) + "," + std::to_string(size);
    Reply(out, "+CPMS: " + counts + "," + counts + "," + counts);
    Reply(out, "OK");
  } else if (is("AT+CPMS?")) {
    int used = static_cast<int>(StoreNamed(selected_).size());
    std::string one = "\"" + selected_ + "\"," + std::to_string(used) + "," +
                      std::to_string(selected_ == "SM" ? kSimSize : kDeviceSize);
    Reply(out, "+CPMS: " + one + "," + one + "," + one);
    Reply(out, "OK");
  } else if (is("AT+CMGL=4")) {
    for (const auto& [index, stored] : StoreNamed(selected_)) {
      Reply(out, "+CMGL: " + std::to_string(index) + "," + std::to_string(stored.state) + ",," +
                     std::to_string(TpduLength(stored.pdu_hex)));
      out += stored.pdu_hex + "\r\n";
    }
    Reply(out, "OK");
  } else if (starts("AT+CMGR=")) {
    Store& store = StoreNamed(selected_);
    auto found = store.find(Argument(line));
    if (found == store.end()) {
      Reply(out, "+CMS ERROR: 321");
      return;
    }
    Reply(out, "+CMGR: " + std::to_string(found->second.state) + ",," +
                   std::to_string(TpduLength(found->second.pdu_hex)));
    out += found->second.pdu_hex + "\r\n";
    found->second.state = 1;
    Reply(out, "OK");
  } else if (starts("AT+CMGD=")) {
    if (deletes_refused_) return Reply(out, "+CMS ERROR: 321");
    Reply(out, StoreNamed(selected_).erase(Argument(line)) == 1 ? "OK" : "+CMS ERROR: 321");
  } else if (is("AT+CNMI=?")) {
    if (!notices_offered_) return Reply(out, "ERROR");
    // Offers every mode, so the mode asked for is the program's choice.
    Reply(out, "+CNMI: (0-2),(0-3),(0,2),(0-2),(0,1)");
    Reply(out, "OK");
  } else if (is("AT+CNMI?")) {
    Reply(out, "+CNMI: 2," + std::to_string(notice_mode_) + ",0,0,0");
    Reply(out, "OK");
  } else if (starts("AT+CNMI=")) {
    if (!notices_offered_) return Reply(out, "ERROR");
    std::size_t comma = line.find(',');
    notice_mode_ = comma == std::string::npos ? 0 : std::atoi(line.c_str() + comma + 1);
    Reply(out, "OK");
  } else if (starts("AT+CMGS=")) {
    in_submission_ = true;
    out += "\r\n> ";
  } else {
    Reply(out, "ERROR");
  }
}

void ScriptedAtModem::HandleSubmission(const std::string& pdu_hex, std::string& out) {
  std::vector<unsigned char> bytes = Bytes(pdu_hex);
  gammu::MultiSms decoded = gammu::new_multi_sms();
  GSM_SMSMessage& part = decoded->SMS[0];
  std::size_t end = 0;
  // This first decoding checks the PDU and shows whether it is part of a long message; a PDU that
  // fails gets an error and is not recorded.
  if (GSM_DecodePDUFrame(GSM_GetGlobalDebug(), &part, bytes.data(), bytes.size(), &end, TRUE) != ERR_NONE) {
    Reply(out, "+CMS ERROR: 304");
    return;
  }
  decoded->Number = 1;
  const GSM_UDHHeader& udh = part.UDH;
  bool concatenated = udh.Type == UDH_ConcatenatedMessages || udh.Type == UDH_ConcatenatedMessages16bit;
  submitted_parts_.push_back(pdu_hex);
  // Of a three-part message, parts 1 and 2 are kept and acknowledged, and part 3 triggers the
  // joining. A message without a concatenation header is complete at once.
  if (!concatenated || udh.PartNumber == udh.AllParts) {
    // The parts of a long SMS come in order, one submission each.
    gammu::MultiSms message = gammu::new_multi_sms();
    for (const std::string& hex : submitted_parts_) {
      std::vector<unsigned char> b = Bytes(hex);
      std::size_t at = 0;
      // The result is not checked because each kept PDU has already been decoded once on arrival.
      GSM_DecodePDUFrame(GSM_GetGlobalDebug(), &message->SMS[message->Number], b.data(), b.size(), &at, TRUE);
      ++message->Number;
    }
    // Emptied so that the next message does not start with the parts of this one.
    submitted_parts_.clear();
    sent_.push_back(Sent{.number = gammu::to_utf8(part.Number), .text = gammu::decode_text(*message)});
  }
  // Each part gets its own reference number, counted from 1, including parts that do not yet
  // complete a message.
  Reply(out, "+CMGS: " + std::to_string(next_reference_++));
  Reply(out, "OK");
}

}  // namespace zeb::testing
