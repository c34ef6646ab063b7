/*
 * Runs tables of inputs and expected outputs through CsvField, first for quoting alone and then
 * for the apostrophe guard combined with quoting; a failing case prints its input.
 */
#include "common/text/csv_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zeb {
namespace {

using namespace std::string_literals;

TEST(CsvFieldTest, QuotedOnlyWhenItMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"Offers", "Offers"},          {"", ""},
      {"a,b", "\"a,b\""},            {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""}, {"one\nline", "\"one\nline\""},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(CsvField(field), written) << field;
}

TEST(CsvFieldTest, WhatASpreadsheetWouldRunIsWrittenAsText) {
  // The pairs hold std::string, not const char*, because of the case that starts with NUL: the s
  // suffix keeps its full length, while a C string would end at once and read as empty.
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+1+2", "'+1+2"},
      {"-2+3", "'-2+3"},
      {"+44 7700", "'+44 7700"},
      {"\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\""},
      {"\0NUL"s, "'\0NUL"s},
      {"=a,b", "\"'=a,b\""},
      // Numbers stay as they are, so the exports import again.
      {"+447700900555", "+447700900555"},
      {"-42", "-42"},
      {"+", "+"},
      {"07700900555", "07700900555"},
      {"Anna = Bob", "Anna = Bob"},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(CsvField(field), written) << field;
}

}  // namespace
}  // namespace zeb
