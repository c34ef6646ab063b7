// JPEG work on whole files held in memory, through libturbojpeg: the
// content checks of received and uploaded files, the library's small
// previews (scaled decode), and the quarter turns of the Rotate buttons,
// lossless where the picture's blocks allow it. Pure functions on byte
// strings; any thread. A picture that cannot be decoded throws JpegError.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/files/media_kind.h"

namespace zeb {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JPEG no larger than max_side on either side, turned as its EXIF
// orientation says, decoded at the smallest
// scale libturbojpeg offers that still covers max_side, then reduced by
// averaging. REQUIRES: max_side > 0.
std::string JpegThumbnail(std::string_view jpeg, int max_side);

enum class QuarterTurn { Clockwise, Anticlockwise };

struct RotatedJpeg {
  std::string bytes;
  bool lossless = false;  // false: decoded, turned and encoded again
};

// The picture a quarter turn from how a viewer shows it: the turn its EXIF
// orientation asks for, then the operator's. Lossless (tjTransform) when
// its width and height are whole blocks; otherwise decoded, turned and
// encoded again at kReencodeQuality. Either way the EXIF orientation, when
// present, then says "as stored" (1), so no viewer turns the result again.
RotatedJpeg RotateJpeg(std::string_view jpeg, QuarterTurn turn);
inline constexpr int kReencodeQuality = 95;

// Sets the EXIF orientation tag (0x0112 of the first image directory) to 1
// in place. False when the picture carries no such tag.
bool ResetExifOrientation(std::string& jpeg);

// The EXIF orientation (1 to 8); 1 without a tag or with a value outside.
int ExifOrientationOf(std::string_view jpeg);

// The content check of received and uploaded pictures: a header the JPEG
// library reads and the end-of-image marker at the end (trailing zero
// padding allowed), so a file that only starts like a JPEG, or was cut
// short, is refused.
bool IsWholeReadableJpeg(std::string_view bytes);

// Pictures above this many pixels are refused where they enter: decoding
// one would take the console's memory and seconds of work.
inline constexpr long long kMaxPicturePixels = 100'000'000;
// The reason for the operator when the picture is larger, else nullopt.
// Throws JpegError when the header does not read.
std::optional<std::string> PictureTooLarge(std::string_view jpeg);

// Width and height from the header.
struct JpegSize {
  int width = 0, height = 0;
};
JpegSize ReadJpegSize(std::string_view jpeg);

}  // namespace zeb
