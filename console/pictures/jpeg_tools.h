// JPEG work on whole files held in memory, through libturbojpeg: the
// content checks of received and uploaded files, the library's small
// previews (scaled decode), and the quarter turns of the Rotate buttons,
// lossless where the picture's blocks allow it. Pure functions on byte
// strings; any thread. A picture that cannot be decoded throws JpegError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/files/media_kind.h"

namespace zeb {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JPEG no larger than max_side on either side, decoded at the smallest
// scale libturbojpeg offers that still covers max_side, then reduced by
// averaging. REQUIRES: max_side > 0.
std::string JpegThumbnail(std::string_view jpeg, int max_side);

enum class QuarterTurn { Clockwise, Anticlockwise };

struct RotatedJpeg {
  std::string bytes;
  bool lossless = false;  // false: decoded, turned and encoded again
};

// The picture turned a quarter. Lossless (tjTransform) when its width and
// height are whole blocks; otherwise decoded, turned and encoded again at
// kReencodeQuality. Either way the EXIF orientation, when present, says
// "as stored", so no viewer turns the result again.
RotatedJpeg RotateJpeg(std::string_view jpeg, QuarterTurn turn);
inline constexpr int kReencodeQuality = 95;

// Sets the EXIF orientation tag (0x0112 of the first image directory) to 1
// in place. False when the picture carries no such tag.
bool ResetExifOrientation(std::string& jpeg);

// Width and height from the header.
struct JpegSize {
  int width = 0, height = 0;
};
JpegSize ReadJpegSize(std::string_view jpeg);

}  // namespace zeb
