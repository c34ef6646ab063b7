#include "common/modem/gammu_sms_codec.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/modem/gammu_text.h"

namespace zeb::gammu {
namespace {

using SmsBackup = std::unique_ptr<GSM_SMS_Backup, FreeDeleter>;

SmsBackup new_backup() { return SmsBackup(static_cast<GSM_SMS_Backup*>(std::calloc(1, sizeof(GSM_SMS_Backup)))); }

}  // namespace

MultiSms new_multi_sms() {
  auto* raw = static_cast<GSM_MultiSMSMessage*>(std::calloc(1, sizeof(GSM_MultiSMSMessage)));
  if (raw == nullptr) throw std::bad_alloc();
  return MultiSms(raw);
}

GSM_Error encode_text(std::string_view text, bool flash, GSM_MultiSMSMessage& parts) {
  std::vector<unsigned char> unicode = from_utf8(text);
  GSM_MultiPartSMSInfo info;
  GSM_ClearMultiPartSMSInfo(&info);
  info.Class = flash ? 0 : -1;
  info.EntriesNum = 1;
  info.Entries[0].ID = SMS_ConcatenatedAutoTextLong;
  info.Entries[0].Buffer = unicode.data();
  std::memset(&parts, 0, sizeof parts);
  GSM_Error error = GSM_EncodeMultiPartSMS(GSM_GetGlobalDebug(), &info, &parts);
  // The buffer is ours; only gammu's own allocations are freed.
  info.Entries[0].Buffer = nullptr;
  GSM_FreeMultiPartSMSInfo(&info);
  // gammu cuts a text that needs more parts than it has without saying so.
  if (error == ERR_NONE && parts.Number >= GSM_MAX_MULTI_SMS &&
      decode_text(parts).size() < to_utf8(unicode.data()).size()) {
    return ERR_MOREMEMORY;
  }
  return error;
}

void append_text_units(const GSM_SMSMessage& part, std::vector<unsigned char>& units) {
  if (part.Coding == SMS_Coding_8bit) return;
  constexpr std::size_t kCapacity = sizeof part.Text / 2 - 1;
  // gammu's decoders end a text with a zero unit. In a Unicode part a zero
  // unit before the part's length is a character; the decoder may write a
  // few more units than the length says (it doubles "~"), never fewer.
  const std::size_t at_least = part.Coding == SMS_Coding_Unicode_No_Compression
                                   ? std::min<std::size_t>(std::max(part.Length, 0), kCapacity)
                                   : 0;
  std::size_t count = 0;
  while (count < kCapacity && (count < at_least || part.Text[2 * count] != 0 || part.Text[2 * count + 1] != 0)) {
    ++count;
  }
  units.insert(units.end(), part.Text, part.Text + 2 * count);
}

std::string decode_text(const GSM_MultiSMSMessage& message) {
  // The parts are joined as UTF-16, so a character split over two parts
  // comes out whole.
  std::vector<unsigned char> units;
  for (int i = 0; i < message.Number; ++i) append_text_units(message.SMS[i], units);
  return to_utf8(units.data(), units.size() / 2);
}

GSM_Error save_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  SmsBackup backup = new_backup();
  if (!backup) return ERR_MOREMEMORY;
  for (int i = 0; i < message.Number; ++i) backup->SMS[i] = &message.SMS[i];
  backup->SMS[message.Number] = nullptr;
  return GSM_AddSMSBackupFile(file.c_str(), backup.get());
}

GSM_Error read_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message) {
  SmsBackup backup = new_backup();
  if (!backup) return ERR_MOREMEMORY;
  GSM_Error error = GSM_ReadSMSBackupFile(file.c_str(), backup.get());
  std::memset(&message, 0, sizeof message);
  if (error == ERR_NONE) {
    for (int i = 0; i < GSM_MAX_MULTI_SMS && backup->SMS[i] != nullptr; ++i) {
      message.SMS[i] = *backup->SMS[i];
      message.Number = i + 1;
    }
  }
  GSM_FreeSMSBackup(backup.get());
  return error;
}

}  // namespace zeb::gammu
