#include "console/consolelocks/console_locks.h"

#include "common/settings/settings.h"
#include "console/consolelocks/password_hash.h"
#include "console/core/console_context.h"

namespace zeb {

const std::string_view kDefaultMasterPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$jEc5uNIpwwWn5iPsN8UTDg$hEOYGIKYWEOQoApFKqgo1y7W3IDhBjOAW5bXq/zrRWM";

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

void ConsoleLocks::LoadMasterPassword() {
  const std::string stored = ReadSetting(ctx_.zebconf, setting::MasterPassword);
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

bool ConsoleLocks::Accepts(PromptPurpose purpose, std::string_view typed) const {
  return AnyStoredPasswordMatches(AcceptedValues(purpose), typed);
}

std::vector<std::string> ConsoleLocks::AcceptedValues(PromptPurpose purpose) const {
  const auto& o = ctx_.options;
  switch (purpose) {
    case PromptPurpose::kManagersPanel:
      return {o.ManagersPassword, o.SystemPassword, master_hash_};
    case PromptPurpose::kSystemPanel:
      return {o.SystemPassword, master_hash_};
    case PromptPurpose::kSlideShowLock:
      return {o.ManagerSlideShowAccess ? o.ManagersPassword : o.SystemPassword, master_hash_};
    case PromptPurpose::kSetup:
      break;
  }
  return {};
}

bool ConsoleLocks::CheckLogin(std::string_view typed) const {
  return Accepts(PromptPurpose::kManagersPanel, typed);
}

bool ConsoleLocks::SetSlideShowLock(std::string_view typed, bool locked) {
  if (!Accepts(PromptPurpose::kSlideShowLock, typed)) return false;
  StoreSlideShowLock(locked);
  return true;
}

void ConsoleLocks::StoreSlideShowLock(bool locked) {
  ctx_.db.execute("UPDATE Setup SET SlideShowLocked = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", locked);
  ctx_.options.SlideShowLocked = locked;
  if (on_slide_show_lock) on_slide_show_lock(locked);
}

void ConsoleLocks::ChangePassword(OperatorPassword which, std::string_view new_password,
                                  std::string_view confirmation) {
  if (new_password.empty()) throw PasswordChangeError(std::string(kMustAddPassword));
  if (confirmation.empty()) throw PasswordChangeError(std::string(kPleaseConfirmPassword));
  if (new_password != confirmation) throw PasswordChangeError(std::string(kPasswordsDoNotMatch));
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
