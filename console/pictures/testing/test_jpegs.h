// JPEG pictures made on the spot for tests and benchmarks: two colour
// halves (left, right) so a turn can be seen, and an EXIF block with an
// orientation tag. Test and benchmark code only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zeb::testing {

using Rgb = std::array<unsigned char, 3>;
inline constexpr Rgb kRed{220, 20, 20};
inline constexpr Rgb kBlue{20, 20, 220};

// A baseline 4:2:0 JPEG, width x height, left half one colour, right half
// the other; noisy adds a pattern that makes it compress like a photograph.
std::string MakeJpeg(int width, int height, Rgb left = kRed, Rgb right = kBlue, bool noisy = false);

// Four colours, one a quadrant (top left, top right, bottom left, bottom
// right), so every turn and mirror can be told apart.
std::string MakeQuadrantJpeg(int width, int height, const std::array<Rgb, 4>& quadrants);

// jpeg whose frame header claims width x height: what the header says is
// all a size check reads, so a huge picture costs nothing to make.
std::string WithClaimedSize(std::string jpeg, int width, int height);

// jpeg with an EXIF block (APP1) after its start marker whose first image
// directory holds orientation, in Intel ("II") or Motorola ("MM") order.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool little_endian);
// The orientation tag's value, or 0 without one.
int ExifOrientation(const std::string& jpeg);

// The whole picture decoded to RGB, row after row; width is its width.
std::vector<unsigned char> DecodeRgb(const std::string& jpeg, int& width);
// The colour at (x, y) of the decoded picture.
Rgb PixelAt(const std::string& jpeg, int x, int y);
// True when a and b differ by at most tolerance in every channel.
bool Near(Rgb a, Rgb b, int tolerance = 40);

}  // namespace zeb::testing
