#include "common/modem/virtual_modem.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "common/modem/gammu_sms_codec.h"
#include "common/modem/gammu_text.h"
#include "common/modem/virtual_modem_records.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// The dummy phone's layout, as it creates it itself on connecting.
constexpr const char* kDummyFolders[] = {"fs",     "fs/incoming", "sms",    "sms/1",  "sms/2",  "sms/3",
                                         "sms/4",  "sms/5",       "pbk",    "pbk/ME", "pbk/SM", "pbk/MC",
                                         "pbk/RC", "pbk/DC",      "note",   "todo",   "calendar", "alarm"};
constexpr const char* kSentFolder = "sent";
// A part is written here first and then linked into its store whole, so the
// dummy phone, reading the store meanwhile, sees it whole or not at all.
constexpr const char* kWritingFolder = "writing";
// The dummy phone numbers a stored part folder * this + its file number.
constexpr int kDummyFolderSpan = 10000;
// File numbers stay below this, so a part's number cannot run into the next folder's range: the
// last in folder 1 is 1 * 10000 + 9999 = 19999, and folder 2 begins at 20001.
constexpr int kDummyMaxLocation = 10000;

struct Store {
  int folder;
  GSM_MemoryType memory;
};

Store inbox_store(std::string_view memory) {
  if (memory == "SM") return {1, MEM_SM};
  if (memory == "ME") return {3, MEM_ME};
  throw std::invalid_argument("unknown message memory \"" + std::string(memory) + "\" (use \"SM\" or \"ME\")");
}

// Takes a name only when all of it is a positive int: "12" gives 12, while "12.bak", "-3", "0" and
// a number too large for int give nothing, so stray files are passed over.
std::optional<int> file_number(const fs::path& file) {
  std::string name = file.filename().string();
  int number = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || number < 1) return std::nullopt;
  return number;
}

// A missing folder gives an empty list, as the error code ends the loop. The sort is by value, so
// 10 follows 9; sent_messages and record_sent_sms rely on that, since the iterator promises no
// order.
std::vector<int> stored_numbers(const fs::path& folder) {
  std::vector<int> numbers;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (auto number = file_number(it->path()); number && it->is_regular_file()) numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// A file name of the store no file has, for the store's next part: the first
// from `from` upward, else (freed by reads) the first from the bottom. Probing
// file by file keeps filling a store linear; listing it for every part would
// not be. nullopt when every name is taken.
std::optional<int> free_number(const fs::path& folder, int from, const std::vector<int>& also_taken) {
  auto free = [&](int n) {
    std::error_code error;
    return std::find(also_taken.begin(), also_taken.end(), n) == also_taken.end() &&
           !fs::exists(folder / std::to_string(n), error) && !error;
  };
  from = std::clamp(from, 1, kDummyMaxLocation);
  for (int n = from; n < kDummyMaxLocation; ++n)
    if (free(n)) return n;
  for (int n = 1; n < from; ++n)
    if (free(n)) return n;
  return std::nullopt;
}

void save_or_throw(const fs::path& file, GSM_MultiSMSMessage& message) {
  GSM_Error error = gammu::save_backup_file(file, message);
  if (error != ERR_NONE) {
    throw std::runtime_error("cannot write " + file.string() + ": " + GSM_ErrorString(error));
  }
}

}  // namespace

VirtualModemFolder::VirtualModemFolder(fs::path root) : root_(std::move(root)) {}

fs::path VirtualModemFolder::default_root(const fs::path& data_home) { return data_home / "Data" / "virtual-modem"; }

void VirtualModemFolder::prepare() {
  fs::create_directories(root_);
  for (const char* folder : kDummyFolders) fs::create_directories(root_ / folder);
  fs::create_directories(root_ / kSentFolder);
  fs::create_directories(root_ / kWritingFolder);
}

std::vector<SmsLocation> VirtualModemFolder::put_incoming_sms(std::string_view number, std::string_view text,
                                                              std::string_view memory, WallTime time,
                                                              std::optional<int> reference) {
  Store store = inbox_store(memory);
  prepare();
  gammu::MultiSms parts = gammu::new_multi_sms();
  GSM_Error error = gammu::encode_text(text, false, *parts);
  if (error != ERR_NONE) throw std::runtime_error(std::string("cannot encode the SMS: ") + GSM_ErrorString(error));

  fs::path folder = root_ / "sms" / std::to_string(store.folder);
  // Every part's place first: a store too full for the whole SMS takes none of it.
  std::vector<int> files;
  int& hint = next_free_[store.folder];
  for (int i = 0; i < parts->Number; ++i) {
    std::optional<int> file = free_number(folder, files.empty() ? hint : files.back() + 1, files);
    if (!file) throw VirtualModemFull("the virtual modem's inbox is full");
    files.push_back(*file);
  }
  std::vector<SmsLocation> locations;
  for (int i = 0; i < parts->Number; ++i) {
    // A phone stores every part of a long SMS on its own.
    gammu::MultiSms stored = gammu::new_multi_sms();
    stored->Number = 1;
    GSM_SMSMessage& part = stored->SMS[0];
    part = parts->SMS[i];
    if (reference && part.UDH.Type != UDH_NoUDH) {
      part.UDH.ID8bit = part.UDH.Type == UDH_ConcatenatedMessages ? *reference : -1;
      part.UDH.ID16bit = part.UDH.Type == UDH_ConcatenatedMessages16bit ? *reference : -1;
      GSM_EncodeUDHHeader(GSM_GetGlobalDebug(), &part.UDH);
    }
    part.PDU = SMS_Deliver;
    part.State = SMS_UnRead;
    part.Folder = store.folder;
    part.InboxFolder = TRUE;
    part.Memory = store.memory;
    part.DateTime = gammu::from_wall_time(time);
    if (!gammu::copy_into_field(part.Number, sizeof part.Number, number)) {
      throw std::invalid_argument("the sender \"" + std::string(number) + "\" is too long");
    }
    part.Location = files[i];
    const fs::path writing = root_ / kWritingFolder / "part";
    // One a kill left behind may be linked into its store already:
    // unlinked, never written through.
    fs::remove(writing);
    save_or_throw(writing, *stored);
    // A link never replaces a file that is there.
    fs::create_hard_link(writing, folder / std::to_string(files[i]));
    fs::remove(writing);
    locations.push_back({store.folder, store.folder * kDummyFolderSpan + files[i]});
  }
  hint = files.back() + 1;
  return locations;
}

int VirtualModemFolder::stored_part_count(std::string_view memory) const {
  return static_cast<int>(stored_numbers(root_ / "sms" / std::to_string(inbox_store(memory).folder)).size());
}

std::optional<std::vector<SmsLocation>> VirtualModemFolder::stored_parts() const {
  std::vector<SmsLocation> parts;
  for (int folder = 1; folder <= 5; ++folder) {
    const fs::path store = root_ / "sms" / std::to_string(folder);
    std::error_code error;
    if (!fs::exists(store, error)) continue;
    std::vector<int> numbers;
    for (fs::directory_iterator it(store, error), end; !error && it != end; it.increment(error))
      if (auto number = file_number(it->path()); number && *number < kDummyMaxLocation) numbers.push_back(*number);
    if (error) return std::nullopt;
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) parts.push_back({folder, number});
  }
  return parts;
}

std::vector<VirtualModemFolder::SentSms> VirtualModemFolder::sent_messages() const {
  std::vector<SentSms> sent;
  for (int number : stored_numbers(root_ / kSentFolder)) {
    fs::path file = root_ / kSentFolder / std::to_string(number);
    gammu::MultiSms message = gammu::new_multi_sms();
    GSM_Error error = gammu::read_backup_file(file, *message);
    if (error != ERR_NONE || message->Number < 1) {
      throw std::runtime_error("cannot read " + file.string() + ": " + GSM_ErrorString(error));
    }
    // The first part speaks for the whole message: record_sent_sms stamps all parts with one time.
    sent.push_back(SentSms{
        .number = gammu::to_utf8(message->SMS[0].Number),
        .text = gammu::decode_text(*message),
        .time = gammu::to_wall_time(message->SMS[0].DateTime).value_or(WallTime{}),
    });
  }
  return sent;
}

void record_sent_sms(const fs::path& root, GSM_MultiSMSMessage& parts, WallTime time) {
  fs::create_directories(root / kSentFolder);
  std::vector<int> taken = stored_numbers(root / kSentFolder);
  int next = taken.empty() ? 1 : taken.back() + 1;
  for (int i = 0; i < parts.Number; ++i) parts.SMS[i].DateTime = gammu::from_wall_time(time);
  // Written aside and linked into place, as the inbox's parts are: a program
  // killed during the write leaves no half file that would make the whole
  // record unreadable.
  fs::create_directories(root / kWritingFolder);
  const fs::path writing = root / kWritingFolder / "sent";
  // One a kill left behind may be linked into the record already: unlinked,
  // never written through.
  fs::remove(writing);
  save_or_throw(writing, parts);
  fs::create_hard_link(writing, root / kSentFolder / std::to_string(next));
  fs::remove(writing);
}

}  // namespace zeb
