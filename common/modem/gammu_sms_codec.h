// Turning texts into gammu SMS parts and back: encoding (GSM alphabet when
// the text fits in it, else Unicode; concatenated parts when long), decoding
// the parts of a message into one text, and gammu's SMS backup files, which
// the dummy phone stores its messages in.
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

// Appends the text of one part to units (UTF-16, big-endian, no
// terminator). A zero unit inside a Unicode part is kept: the part's length
// says where its text ends. Parts that carry no text (8-bit data) add
// nothing.
void append_text_units(const GSM_SMSMessage& part, std::vector<unsigned char>& units);

// The text of one message, its parts in order, as UTF-8.
std::string decode_text(const GSM_MultiSMSMessage& message);

// Writes all parts of message into a new backup file (replacing it).
GSM_Error save_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message);
// Reads every SMS of a backup file as the parts of one message.
GSM_Error read_backup_file(const std::filesystem::path& file, GSM_MultiSMSMessage& message);

}  // namespace zeb::gammu
