// The password guard of the operator console: the "Enter Password" prompt
// for the Manager panel, the System Setup panel and the slideshow lock, the
// changing of the manager and system passwords, the master password, and
// the stored install-mode flag.
//
// Accepted at each prompt:
//   ManagersPanel  the manager, the system or the master password
//   SystemPanel    the system or the master password
//   SlideShowLock  the manager password when ManagerSlideShowAccess is on,
//                  else the system password; or the master password
// The master password is a setting ("SETUP" MasterPassword) holding a hash;
// it has a built-in default and cannot be changed from the console. Every
// venue runs the same software, so that default is public: the master
// password counts only when typed at the PC itself (TypedAt::kThisPc),
// never from another address, whatever its value.
//
// An accepted panel prompt becomes a right of the browser session that
// typed it (lock_routes.cpp); the routes of a guarded panel require it.
//
// A fresh install stores neither a system nor a manager password, and nobody
// is told the master password: until both are set (SetFirstPasswords), no
// guarded panel and no lock opens, and the console asks for them instead.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/program/refusal.h"
#include "common/settings/setting_keys.h"

namespace zeb {

struct ConsoleContext;

// The hash of the built-in master password (the only form it exists in).
extern const std::string_view kDefaultMasterPasswordHash;

namespace setting {
// Empty or missing: the built-in default applies.
inline constexpr TextKey MasterPassword{kSetupSection, "MasterPassword", ""};
}  // namespace setting

inline constexpr std::string_view kIncorrectPassword = "Incorrect Password";
inline constexpr std::string_view kPasswordsDoNotMatch = "Passwords Do Not Match";
inline constexpr std::string_view kMustAddPassword = "You Must Add a Password";
inline constexpr std::string_view kPleaseConfirmPassword = "Please Confirm Password";
inline constexpr std::string_view kPasswordChanged = "Password Changed";
inline constexpr std::string_view kSetPasswordsFirst = "Set the system and manager passwords first";
inline constexpr std::string_view kPasswordsAlreadySet = "The system and manager passwords are already set";

// The prompt's purpose; "Setup" is the start value, for which OK does nothing.
enum class PromptPurpose { kSetup, kManagersPanel, kSystemPanel, kSlideShowLock };
// "ManagersPanel", "SystemPanel", "SlideShowLock", "Setup"; nullopt otherwise.
std::optional<PromptPurpose> ParsePromptPurpose(std::string_view text);
std::string_view PromptPurposeName(PromptPurpose purpose);

// Where a password was typed: at the venue PC itself (Request::from_this_pc)
// or on another device.
enum class TypedAt { kThisPc, kElsewhere };

// The right an accepted panel prompt grants: "manager" or "system".
inline constexpr std::string_view kManagerRight = "manager";
inline constexpr std::string_view kSystemRight = "system";

enum class OperatorPassword { kManager, kSystem };

// A refused pair of first passwords: which one the message is about.
class FirstPasswordError : public Refusal {
 public:
  FirstPasswordError(OperatorPassword which, const std::string& message) : Refusal(message, 400), which(which) {}
  OperatorPassword which;
};

class ConsoleLocks {
 public:
  explicit ConsoleLocks(ConsoleContext& ctx) : ctx_(ctx) {}
  ConsoleLocks(const ConsoleLocks&) = delete;
  ConsoleLocks& operator=(const ConsoleLocks&) = delete;

  // Reads the master password setting (start-up, after the settings). A
  // value that is not a hash is refused (written to the error log) and the
  // built-in default applies.
  void LoadMasterPassword();

  // OK of the prompt. Never for kSetup (false).
  bool Accepts(PromptPurpose purpose, std::string_view typed, TypedAt at) const;
  // The stored values the prompt accepts, for a check that runs off the loop
  // thread (AnyStoredPasswordMatches); none for kSetup. The master password
  // is among them only at the PC itself.
  std::vector<std::string> AcceptedValues(PromptPurpose purpose, TypedAt at) const;

  // The slideshow lock's OK: when accepted, stores locked in
  // SlideShowLocked and tells the slideshow editor (on_slide_show_lock).
  // Refused: nothing changes.
  bool SetSlideShowLock(std::string_view typed, bool locked, TypedAt at);
  // What SetSlideShowLock does once the password was accepted.
  void StoreSlideShowLock(bool locked);
  std::function<void(bool locked)> on_slide_show_lock;

  // "Change Password". Throws Refusal (400) with the message of the
  // refused input; stores the new hash and uses it at once otherwise.
  void ChangePassword(OperatorPassword which, std::string_view new_password, std::string_view confirmation);

  // True while neither a system nor a manager password is stored.
  bool PasswordsNeeded() const;

  // The first system and manager passwords, each checked as "Change
  // Password" checks it; both are stored together or neither is. Throws
  // FirstPasswordError for refused input, std::logic_error
  // (kPasswordsAlreadySet) unless PasswordsNeeded().
  void SetFirstPasswords(std::string_view system_password, std::string_view system_confirmation,
                         std::string_view manager_password, std::string_view manager_confirmation);

  // The login of a console that listens beyond this machine: the system or
  // the manager password, and the master password at the PC itself.
  bool CheckLogin(std::string_view typed, TypedAt at) const;

  // Install mode's stored flag ("Enable install mode").
  void SetInstallerMode(bool on);

 private:
  ConsoleContext& ctx_;
  std::string master_hash_{kDefaultMasterPasswordHash};
};

}  // namespace zeb
