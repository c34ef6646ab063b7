// One field of a CSV line (RFC 4180): quoted, with its quotes doubled, only
// when it holds a comma, a quote or a line break, so ordinary fields stay
// byte for byte as they are.
//
// A spreadsheet runs a field that looks like a formula, and the fields we
// write hold what guests texted (their names). A field starting with "=",
// "@", TAB, CR or NUL, or with "+" or "-" followed by anything but digits,
// gets a leading "'" so it is shown as text. A phone number such as
// "+447700900555" (or a sign alone) stays as it is, so an export still
// imports again.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

std::string CsvField(std::string_view text);

// Whether a spreadsheet could take text as a formula (see above).
bool LooksLikeAFormula(std::string_view text);

}  // namespace zeb
