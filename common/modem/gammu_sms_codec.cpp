#include "common/modem/gammu_sms_codec.h"

#include <cstring>
#include <system_error>

#include "common/modem/gammu_text.h"

namespace zeb::gammu {
namespace {

using SmsBackup = std::unique_ptr<GSM_SMS_Backup, FreeDeleter>;

SmsBackup new_backup() { return SmsBackup(static_cast<GSM_SMS_Backup*>(std::calloc(1, sizeof(GSM_SMS_Backup)))); }

bool is_text_coding(GSM_Coding_Type coding) { return coding != SMS_Coding_8bit; }

std::string joined_part_texts(const GSM_MultiSMSMessage& message) {
  std::string text;
  for (int i = 0; i < message.Number; ++i) {
    if (is_text_coding(message.SMS[i].Coding)) text += to_utf8(message.SMS[i].Text);
  }
  return text;
}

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

std::string decode_text(GSM_MultiSMSMessage& message) {
  GSM_MultiPartSMSInfo info;
  GSM_ClearMultiPartSMSInfo(&info);
  std::string text;
  // A single plain SMS has nothing to decode; gammu then says no.
  if (GSM_DecodeMultiPartSMS(GSM_GetGlobalDebug(), &info, &message, FALSE) && info.EntriesNum > 0 &&
      info.Entries[0].Buffer != nullptr) {
    text = to_utf8(info.Entries[0].Buffer);
  } else {
    text = joined_part_texts(message);
  }
  GSM_FreeMultiPartSMSInfo(&info);
  return text;
}

GSM_Error link_parts(std::vector<MultiSms>& parts, std::vector<MultiSms>& messages) {
  std::vector<GSM_MultiSMSMessage*> input;
  for (auto& part : parts) input.push_back(part.get());
  input.push_back(nullptr);
  std::vector<GSM_MultiSMSMessage*> output(input.size() + 1, nullptr);
  GSM_Error error = GSM_LinkSMS(GSM_GetGlobalDebug(), input.data(), output.data(), FALSE);
  for (GSM_MultiSMSMessage* linked : output) {
    if (linked == nullptr) break;
    messages.emplace_back(linked);
  }
  return error;
}

bool is_incomplete(const GSM_MultiSMSMessage& message) {
  const GSM_UDHHeader& udh = message.SMS[0].UDH;
  bool concatenated = udh.Type == UDH_ConcatenatedMessages || udh.Type == UDH_ConcatenatedMessages16bit;
  return concatenated && (udh.PartNumber != 1 || message.Number < udh.AllParts);
}

namespace {

bool same_sequence(const GSM_MultiSMSMessage& a, const GSM_MultiSMSMessage& b) {
  const GSM_UDHHeader& x = a.SMS[0].UDH;
  const GSM_UDHHeader& y = b.SMS[0].UDH;
  return x.Type == y.Type && x.ID8bit == y.ID8bit && x.ID16bit == y.ID16bit && x.AllParts == y.AllParts &&
         to_utf8(a.SMS[0].Number) == to_utf8(b.SMS[0].Number);
}

void append_parts_in_order(GSM_MultiSMSMessage& into, const GSM_MultiSMSMessage& from) {
  for (int i = 0; i < from.Number && into.Number < GSM_MAX_MULTI_SMS; ++i) {
    int at = into.Number;
    while (at > 0 && into.SMS[at - 1].UDH.PartNumber > from.SMS[i].UDH.PartNumber) {
      into.SMS[at] = into.SMS[at - 1];
      --at;
    }
    into.SMS[at] = from.SMS[i];
    ++into.Number;
  }
}

}  // namespace

void merge_fragments(std::vector<MultiSms>& messages) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (!is_incomplete(*messages[i])) continue;
    for (std::size_t j = i + 1; j < messages.size();) {
      if (is_incomplete(*messages[j]) && same_sequence(*messages[i], *messages[j])) {
        append_parts_in_order(*messages[i], *messages[j]);
        messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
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
