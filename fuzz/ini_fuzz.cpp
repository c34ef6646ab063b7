// INI text as a settings or list file may hold it: parsing, look-ups and the
// edits a write makes must never fail, and an edit keeps what it must.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "common/ini/ini_document.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(24);
  const std::string key = input.ConsumeRandomLengthString(24);
  const std::string value = input.ConsumeRandomLengthString(48);
  const zeb::ini::Document doc(input.ConsumeRemainingBytesAsString());

  for (const zeb::ini::Line& line : doc.lines()) {
    Require(line.ending.empty() || line.ending == "\n" || line.ending == "\r\n");
  }
  if (auto block = doc.find_section(section)) {
    Require(block->header < block->end && block->end <= doc.lines().size());
    if (auto at = doc.find_key(*block, key)) Require(*at > block->header && *at < block->end);
    Require(doc.insertion_point(*block) <= block->end);
  }

  // What a write of a valid entry gives must read back as written.
  const std::string_view s = zeb::ini::Trim(section);
  const std::string_view k = zeb::ini::Trim(key);
  const std::string_view v = zeb::ini::Trim(value);
  const bool writable = !s.empty() && s.find_first_of("\r\n]") == std::string_view::npos && !k.empty() &&
                        k.find_first_of("\r\n=") == std::string_view::npos && k.front() != '[' &&
                        k.front() != ';' && value.find_first_of("\r\n") == std::string::npos;
  if (writable) {
    const zeb::ini::Document written(doc.with_value(section, key, value));
    auto block = written.find_section(section);
    Require(block.has_value());
    auto line = written.find_key(*block, key);
    Require(line.has_value());
    Require(written.lines()[*line].value == v);
  }
  if (auto without = doc.without_key(section, key)) {
    const zeb::ini::Document removed(*std::move(without));
    if (auto block = removed.find_section(section)) Require(!removed.find_key(*block, key));
  }
  if (auto without = doc.without_section(section)) {
    const zeb::ini::Document removed(*std::move(without));
    Require(!removed.find_section(section));
  }
  return 0;
}
