/*
 * Encodes a text with libqrencode, which picks the smallest version that holds it, and copies the
 * modules into strings of '0' and '1'.
 */
#include "common/qr/qr_code.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace zeb {

std::vector<std::string> QrCodeRows(const std::string& text) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
  if (!code) throw std::runtime_error("the text does not fit a QR code");
  std::vector<std::string> rows;
  const int width = code->width;
  rows.reserve(static_cast<std::size_t>(width));
  for (int y = 0; y < width; ++y) {
    std::string row(static_cast<std::size_t>(width), '0');
    // Only the lowest bit of a module's byte is its colour; the higher bits say what kind of
    // module it is.
    for (int x = 0; x < width; ++x)
      if (code->data[y * width + x] & 1) row[static_cast<std::size_t>(x)] = '1';
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace zeb
