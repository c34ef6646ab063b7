#include "common/modem/serial_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

// The positions used below refer to this order: 0 is ttyACM0, 1 is ttyUSB0, 2 is virtual.
const std::vector<std::string> kPorts = {"/dev/ttyACM0", "/dev/ttyUSB0", "virtual"};

struct Reading {
  const char* what;
  std::string raw;
  // A view without ownership; the rows point at the constexpr lists, which outlive them.
  std::span<const std::string_view> list;
  std::optional<std::size_t> expected;
};

TEST(SerialSettingsTest, ReadsValuesAndOldPositions) {
  const std::vector<Reading> readings = {
      {"speed value", "9600", kSpeedChoices, 0},
      {"speed value, not position 9600", "115200", kSpeedChoices, 7},
      {"speed position inside list", "3", kSpeedChoices, 3},
      {"speed position outside list", "8", kSpeedChoices, std::nullopt},
      {"speed not in list and not a position", "230400", kSpeedChoices, std::nullopt},
      {"blanks around a value", " 57600 ", kSpeedChoices, 6},
      {"empty", "", kSpeedChoices, std::nullopt},
      {"negative", "-1", kSpeedChoices, std::nullopt},
      {"not a number", "fast", kSpeedChoices, std::nullopt},
      {"data bits value wins over position", "4", kDataBitsChoices, 0},
      {"data bits old position", "2", kDataBitsChoices, 2},
      {"parity word", "Even", kParityChoices, 2},
      {"parity word in other case", "space", kParityChoices, 4},
      {"parity old position", "1", kParityChoices, 1},
      {"parity letter is not a word", "N", kParityChoices, std::nullopt},
      {"stop bits text", "1.5", kStopBitsChoices, 1},
      {"stop bits value wins over position", "2", kStopBitsChoices, 2},
      {"stop bits old position", "0", kStopBitsChoices, 0},
  };
  for (const Reading& r : readings) {
    // EXPECT_EQ carries on after a mismatch, so the label is needed to tell which row failed.
    EXPECT_EQ(read_list_choice(r.raw, r.list), r.expected) << r.what;
  }
}

TEST(SerialSettingsTest, ReadsPortsAgainstTheCallersList) {
  EXPECT_EQ(read_list_choice("/dev/ttyUSB0", kPorts), 1u) << "port name";
  EXPECT_EQ(read_list_choice("0", kPorts), 0u) << "old position";
  EXPECT_EQ(read_list_choice("3", kPorts), std::nullopt) << "position outside";
  EXPECT_EQ(read_list_choice("COM3", kPorts), std::nullopt) << "a port that is not there";
  EXPECT_EQ(read_list_choice("VIRTUAL", kPorts), 2u) << "case ignored when nothing matches exactly";
}

TEST(SerialSettingsTest, ReadsAllFiveKeys) {
  SerialKeyTexts stored{"/dev/ttyUSB0", "115200", "8", "None", "1"};
  SerialChoices choices = read_serial_choices(stored, kPorts);
  // Position 7 is "115200" and position 4 is "8" in their lists; the other texts are found at 1, 0
  // and 0.
  EXPECT_EQ(choices, (SerialChoices{1, 7, 4, 0, 0}));
  EXPECT_EQ(serial_key_texts(choices, kPorts), stored);
}

TEST(SerialSettingsTest, OldPositionsAreWrittenBackAsValues) {
  // None of these texts is a value of its list, so each counts as a position: "3" in the data bits
  // list gives "7", and "2" in the parity list gives "Even".
  SerialChoices choices = read_serial_choices({"0", "7", "3", "2", "0"}, kPorts);
  EXPECT_EQ(serial_key_texts(choices, kPorts), (SerialKeyTexts{"/dev/ttyACM0", "115200", "7", "Even", "1"}));
}

TEST(SerialSettingsTest, AppliesChoicesToTheRecord) {
  auto settings = apply_serial_choices({2, 7, 4, 2, 1}, kPorts);
  ASSERT_TRUE(settings);
  EXPECT_EQ(*settings, (SerialSettings{"virtual", 115200, 8, "E", "1.5"}));
}

TEST(SerialSettingsTest, NoPortChangesNothingEvenWithoutSpeed) {
  // The speed is missing too, so this also proves that the port is looked at first: otherwise the
  // call would throw.
  EXPECT_EQ(apply_serial_choices({std::nullopt, std::nullopt, 4, 0, 0}, kPorts), std::nullopt);
}

TEST(SerialSettingsTest, MissingSpeedOrDataBitsIsANumberConversionError) {
  SerialChoices stored_speed_outside_list = read_serial_choices({"/dev/ttyUSB0", "12", "8", "None", "1"}, kPorts);
  ASSERT_FALSE(stored_speed_outside_list.speed);
  try {
    apply_serial_choices(stored_speed_outside_list, kPorts);
    FAIL() << "expected an error";
  } catch (const Refusal& e) {
    EXPECT_STREQ(e.what(), "Number conversion error: no speed (baud rate) is chosen");
  }
  EXPECT_THROW(apply_serial_choices({1, 0, std::nullopt, 0, 0}, kPorts), Refusal);
}

TEST(SerialSettingsTest, MissingParityAndStopBitsStayEmpty) {
  auto settings = apply_serial_choices({0, 0, 0, std::nullopt, std::nullopt}, kPorts);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->parity, "");
  EXPECT_EQ(settings->stop_bits, "");
}

TEST(SerialSettingsTest, RecordIsWrittenWithTheParityWord) {
  // This port is not in kPorts: the overload for a record takes no port list and keeps the name as
  // it stands.
  EXPECT_EQ(serial_key_texts(SerialSettings{"/dev/ttyS0", 19200, 7, "O", "2"}),
            (SerialKeyTexts{"/dev/ttyS0", "19200", "7", "Odd", "2"}));
}

}  // namespace
}  // namespace zeb
