/*
 * Tracks which SIM PIN may be tried next, in memory and in one small file. ToTry offers a
 * candidate, and the caller reports the SIM's answer through Taken or Refused, which update the
 * entered, kept and refused state. The refused set lives only in the object, so a new SimPin
 * starts with it empty.
 */
#include "console/gsm/sim_pin.h"

#include <algorithm>
#include <system_error>

#include "common/files/file_io.h"

namespace zeb {
namespace {

bool IsPin(const std::string& text) {
  return text.size() >= 4 && text.size() <= 8 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> ReadKept(const std::filesystem::path& file) {
  try {
    std::optional<std::string> content = ReadFileIfExists(file);
    if (!content) return std::nullopt;
    // Without a newline find gives npos and the whole content is taken; "1234\r\n" leaves
    // "1234\r", which IsPin rejects.
    std::string pin = content->substr(0, content->find('\n'));
    if (IsPin(pin)) return pin;
  } catch (const FileError&) {
    // An unreadable file keeps no PIN; keeping a new one says why it cannot.
  }
  return std::nullopt;
}

}  // namespace

SimPin::SimPin(std::filesystem::path file) : file_(std::move(file)), kept_(ReadKept(file_)) {}

std::filesystem::path SimPin::default_file(const std::filesystem::path& data_folder) { return data_folder / "modem-pin"; }

void SimPin::Enter(std::string pin, bool keep) {
  if (!IsPin(pin)) throw SimPinError("A PIN has 4 to 8 digits.");
  if (refused_.contains(pin)) {
    throw SimPinError(
        "The SIM refused this PIN before, so it is not tried again: three wrong PINs lock the SIM. "
        "Check the PIN that came with the SIM card.");
  }
  entered_ = std::move(pin);
  keep_entered_ = keep;
  last_refused_ = false;
}

std::optional<std::string> SimPin::ToTry() const {
  if (entered_) return entered_;
  if (kept_ && refused_.contains(*kept_)) return std::nullopt;
  return kept_;
}

void SimPin::Taken(const std::string& pin) {
  last_refused_ = false;
  // Also true when another PIN was entered while this one was being tried; that newer one stays
  // pending.
  if (entered_ != pin) return;  // the kept one, taken again
  entered_.reset();
  if (keep_entered_) {
    Keep(pin);
  } else if (kept_) {
    Forget();
  }
}

void SimPin::Refused(const std::string& pin) {
  // Recorded before Forget, which can throw, so the PIN stays barred even if its file cannot be
  // removed.
  refused_.insert(pin);
  last_refused_ = true;
  if (entered_ == pin) entered_.reset();
  if (kept_ == pin) Forget();
}

void SimPin::Keep(const std::string& pin) {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  ReplacePrivateFileAtomically(file_, pin + "\n");
  // Set only after the write succeeded; a throw above leaves the earlier kept PIN in place.
  kept_ = pin;
}

void SimPin::Forget() {
  // Never tried again, even when the file stays.
  kept_.reset();
  // A file that is already gone sets no error, so forgetting twice is harmless.
  std::error_code error;
  std::filesystem::remove(file_, error);
  if (error) throw FileError("Cannot remove the kept PIN \"" + file_.string() + "\": " + error.message());
}

}  // namespace zeb
