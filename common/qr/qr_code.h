// A QR code of a text (libqrencode), as rows of modules for a page to draw:
// one string per row, '1' dark and '0' light, without the quiet zone.
#pragma once

#include <string>
#include <vector>

namespace zeb {

// Medium error correction: a phone reads it off a screen at a slant.
// Throws std::runtime_error when the text does not fit a QR code.
std::vector<std::string> QrCodeRows(const std::string& text);

}  // namespace zeb
