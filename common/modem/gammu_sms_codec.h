// Turning texts into gammu SMS parts and back: encoding (GSM alphabet when
// the text fits in it, else Unicode; concatenated parts when long), linking
// the parts of multi-part messages, decoding them into one text, and gammu's
// SMS backup files, which the dummy phone stores its messages in.
// Internal to the gammu modem and the virtual modem folder; safe from any
// thread.
#pragma once

#include <gammu.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::gammu {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// A GSM_MultiSMSMessage is about 260 KB, so it always lives on the heap
// (allocated with calloc, as gammu's own linking allocates them).
using MultiSms = std::unique_ptr<GSM_MultiSMSMessage, FreeDeleter>;
MultiSms new_multi_sms();

// Encodes text into parts; number, PDU type and folder are the caller's.
// flash: class 0 (shown at once, not stored by the phone). ERR_MOREMEMORY
// when the text needs more than GSM_MAX_MULTI_SMS parts.
GSM_Error encode_text(std::string_view text, bool flash, GSM_MultiSMSMessage& parts);

// The text of one message (its parts already linked), UTF-8. Parts that
// carry no text (8-bit data) add nothing.
std::string decode_text(GSM_MultiSMSMessage& message);

// Links single stored parts into messages, in the order their first
// stored part was given.
GSM_Error link_parts(std::vector<MultiSms>& parts, std::vector<MultiSms>& messages);

// A concatenated message some of whose parts are missing.
bool is_incomplete(const GSM_MultiSMSMessage& message);

// Joins the fragments gammu's linker leaves of a message with a missing
// part (it stops at the gap) into one message, parts in order; the result
// stays incomplete. Complete messages pass unchanged, order kept.
void merge_fragments(std::vector<MultiSms>& messages);

// Writes all parts of message into a new backup file (replacing it).
GSM_Error save_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message);
// Reads every SMS of a backup file as the parts of one message.
GSM_Error read_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message);

}  // namespace zeb::gammu
