// The SIM's PIN, for a SIM that asks for it at every power-up. The operator
// enters it in the GSM modem tab when "PIN needed" shows; the next poll
// tries it and, when the operator asked for that, it is kept in
// "Data/modem-pin" (mode 0600: readable by the console's user alone), so
// the console enters it itself whenever the SIM asks again. The PIN is
// never logged, shown or sent back.
//
// Three wrong PINs lock a SIM, so a PIN the SIM refused is never tried
// again this run: not by the console, and not when the operator types it
// again.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "common/program/refusal.h"

namespace zeb {

// Why an entered PIN is not taken; the text is the operator's (400: the
// form's value cannot be used).
class SimPinError : public Refusal {
 public:
  explicit SimPinError(const std::string& text) : Refusal(text, 400) {}
};

class SimPin {
 public:
  // Reads the kept PIN; a file that cannot be read or holds no PIN keeps
  // none (it is never tried).
  explicit SimPin(std::filesystem::path file);
  static std::filesystem::path default_file(const std::filesystem::path& data_folder);

  // The operator's PIN, tried at the next poll. keep: it is kept once the
  // SIM has taken it; otherwise a kept PIN is forgotten then. Throws
  // SimPinError for a PIN that is not 4 to 8 digits or that the SIM
  // refused before.
  void Enter(std::string pin, bool keep);

  // The PIN a poll gives a SIM that asks: the one just entered, or the
  // kept one; nullopt when there is none the SIM has not refused.
  std::optional<std::string> ToTry() const;
  // What the SIM said of a PIN ToTry gave. Throws FileError when the kept
  // PIN cannot be written or removed (what is tried next is right anyway).
  void Taken(const std::string& pin);
  void Refused(const std::string& pin);
  // A poll found the SIM ready without a PIN (another took it meanwhile):
  // an entered PIN is not needed and not tried, nor kept.
  void SimReady() { entered_.reset(); }
  // The operator no longer wants a PIN kept. Throws FileError.
  void Forget();

  bool kept() const { return kept_.has_value(); }
  // An entered PIN waits for the next poll.
  bool pending() const { return entered_.has_value(); }
  // The last PIN tried was refused and none has been entered since.
  bool last_refused() const { return last_refused_; }
  // How many PINs the SIM refused this run.
  int refused_count() const { return static_cast<int>(refused_.size()); }

 private:
  void Keep(const std::string& pin);

  std::filesystem::path file_;
  std::optional<std::string> kept_;
  std::optional<std::string> entered_;
  bool keep_entered_ = false;
  std::set<std::string> refused_;
  bool last_refused_ = false;
};

}  // namespace zeb
