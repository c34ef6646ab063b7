#include "console/consolelocks/console_locks.h"

#include <stdexcept>

#include "common/settings/settings.h"
#include "console/consolelocks/password_hash.h"
#include "console/core/console_context.h"

namespace zeb {

const std::string_view kDefaultMasterPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$jEc5uNIpwwWn5iPsN8UTDg$hEOYGIKYWEOQoApFKqgo1y7W3IDhBjOAW5bXq/zrRWM";

// The match is exact and case-sensitive, and the names are those PromptPurposeName returns, so the
// two functions must change together.
std::optional<PromptPurpose> ParsePromptPurpose(std::string_view text) {
  if (text == "ManagersPanel") return PromptPurpose::kManagersPanel;
  if (text == "SystemPanel") return PromptPurpose::kSystemPanel;
  if (text == "SlideShowLock") return PromptPurpose::kSlideShowLock;
  if (text == "Setup") return PromptPurpose::kSetup;
  return std::nullopt;
}

std::string_view PromptPurposeName(PromptPurpose purpose) {
  switch (purpose) {
    case PromptPurpose::kManagersPanel: return "ManagersPanel";
    case PromptPurpose::kSystemPanel: return "SystemPanel";
    case PromptPurpose::kSlideShowLock: return "SlideShowLock";
    case PromptPurpose::kSetup: break;
  }
  return "Setup";
}

// Each branch assigns master_hash_, so a second call drops a hash loaded earlier: once the setting
// turns into clear text, the built-in one applies again.
void ConsoleLocks::LoadMasterPassword() {
  // Settings that could not be read (the operator has been told) hold no
  // master password of the installer's.
  const std::string stored =
      ctx_.settings.file_unreadable ? std::string() : ReadSetting(ctx_.zebconf, setting::MasterPassword);
  if (stored.empty()) {
    master_hash_ = kDefaultMasterPasswordHash;
  } else if (IsPasswordHash(stored)) {
    master_hash_ = stored;
  } else {
    master_hash_ = kDefaultMasterPasswordHash;
    ctx_.logs.WriteErrorLog(
        "LoadMasterPassword - MasterPassword is not a password hash (make one with zebconsole --hash-password); "
        "the built-in master password applies");
  }
}

bool ConsoleLocks::Accepts(PromptPurpose purpose, std::string_view typed, TypedAt at) const {
  return AnyStoredPasswordMatches(AcceptedValues(purpose, at), typed);
}

std::vector<std::string> ConsoleLocks::AcceptedValues(PromptPurpose purpose, TypedAt at) const {
  const auto& o = ctx_.options;
  std::vector<std::string> values;
  switch (purpose) {
    case PromptPurpose::kManagersPanel:
      values = {o.ManagersPassword, o.SystemPassword};
      break;
    case PromptPurpose::kSystemPanel:
      values = {o.SystemPassword};
      break;
    case PromptPurpose::kSlideShowLock:
      values = {o.ManagerSlideShowAccess ? o.ManagersPassword : o.SystemPassword};
      break;
    case PromptPurpose::kSetup:
      return {};
  }
  if (at == TypedAt::kThisPc) values.push_back(master_hash_);
  return values;
}

bool ConsoleLocks::CheckLogin(std::string_view typed, TypedAt at) const {
  return Accepts(PromptPurpose::kManagersPanel, typed, at);
}

bool ConsoleLocks::SetSlideShowLock(std::string_view typed, bool locked, TypedAt at) {
  if (!Accepts(PromptPurpose::kSlideShowLock, typed, at)) return false;
  StoreSlideShowLock(locked);
  return true;
}

void ConsoleLocks::StoreSlideShowLock(bool locked) {
  // The first Setup row is written before the option and the listener: if the statement throws,
  // memory keeps the old state and nobody is told.
  ctx_.db.execute("UPDATE Setup SET SlideShowLocked = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", locked);
  ctx_.options.SlideShowLocked = locked;
  if (on_slide_show_lock) on_slide_show_lock(locked);
}

namespace {

// The message refusing a new password and its confirmation, or nullptr.
const std::string_view* RefusalOf(std::string_view new_password, std::string_view confirmation) {
  // The first failing check picks the message: an empty password with the confirmation "b" gets
  // kMustAddPassword, not the mismatch.
  if (new_password.empty()) return &kMustAddPassword;
  if (confirmation.empty()) return &kPleaseConfirmPassword;
  if (new_password != confirmation) return &kPasswordsDoNotMatch;
  return nullptr;
}

}  // namespace

bool ConsoleLocks::PasswordsNeeded() const {
  return ctx_.options.SystemPassword.empty() && ctx_.options.ManagersPassword.empty();
}

void ConsoleLocks::SetFirstPasswords(std::string_view system_password, std::string_view system_confirmation,
                                     std::string_view manager_password, std::string_view manager_confirmation) {
  if (!PasswordsNeeded()) throw std::logic_error(std::string(kPasswordsAlreadySet));
  // Both pairs are checked before anything is hashed or written, so a good system pair with a bad
  // manager pair leaves the row untouched.
  if (auto refusal = RefusalOf(system_password, system_confirmation))
    throw FirstPasswordError(OperatorPassword::kSystem, std::string(*refusal));
  if (auto refusal = RefusalOf(manager_password, manager_confirmation))
    throw FirstPasswordError(OperatorPassword::kManager, std::string(*refusal));
  const std::string system_hash = HashPassword(system_password);
  const std::string manager_hash = HashPassword(manager_password);
  ctx_.db.execute(
      "UPDATE Setup SET SystemPassword = ?, ManagersPassword = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)",
      system_hash, manager_hash);
  ctx_.options.SystemPassword = system_hash;
  ctx_.options.ManagersPassword = manager_hash;
  ctx_.notifier.Changed("locks");
}

void ConsoleLocks::ChangePassword(OperatorPassword which, std::string_view new_password,
                                  std::string_view confirmation) {
  if (auto refusal = RefusalOf(new_password, confirmation)) throw Refusal(std::string(*refusal), 400);
  const std::string hash = HashPassword(new_password);
  if (which == OperatorPassword::kManager) {
    ctx_.db.execute("UPDATE Setup SET ManagersPassword = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", hash);
    ctx_.options.ManagersPassword = hash;
  } else {
    ctx_.db.execute("UPDATE Setup SET SystemPassword = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", hash);
    ctx_.options.SystemPassword = hash;
  }
}

void ConsoleLocks::SetInstallerMode(bool on) {
  ctx_.db.execute("UPDATE Setup SET InstallerMode = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", on);
  ctx_.options.InstallerMode = on;
  ctx_.notifier.Changed("window");
}

}  // namespace zeb
