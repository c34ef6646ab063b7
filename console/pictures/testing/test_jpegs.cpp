/*
 * Builds JPEGs in memory and reads them back, so tests need no sample files. Pixel buffers are
 * filled as packed RGB and compressed with TurboJPEG; the header helpers then patch or insert
 * bytes in the finished stream without encoding it again. The EXIF writer and reader share the
 * same layout and byte-order handling, so a change to one must be matched in the other.
 */
#include "console/pictures/testing/test_jpegs.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace zeb::testing {
namespace {

// Appends the low size bytes of value: 0x0112 in two bytes becomes 12 01 when little, 01 12
// otherwise.
void PutUnsigned(std::string& out, unsigned value, int size, bool little) {
  for (int i = 0; i < size; ++i) {
    const int shift = little ? 8 * i : 8 * (size - 1 - i);
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// Takes the most significant byte first in either order, so little-endian input is indexed from
// its end. The range from at to at + size must lie inside b.
unsigned ReadUnsigned(const std::string& b, std::size_t at, int size, bool little) {
  unsigned v = 0;
  for (int i = 0; i < size; ++i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(little ? size - 1 - i : i)]);
  return v;
}

std::string CompressRgb(const std::vector<unsigned char>& rgb, int width, int height, int subsampling, int quality) {
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // A pitch of 0 means rows without padding. With out null the library allocates the buffer, which
  // is why it is copied and then released with tjFree.
  if (tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, subsampling, quality, 0) != 0)
    throw std::runtime_error(tjGetErrorStr2(handle));
  std::string jpeg(reinterpret_cast<char*>(out), size);
  tjFree(out);
  tjDestroy(handle);
  return jpeg;
}

}  // namespace

std::string MakeJpeg(int width, int height, Rgb left, Rgb right, bool noisy) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  // A fixed seed makes the noise repeatable: the same arguments give the same pixels.
  unsigned seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb& c = x < width / 2 ? left : right;
      for (int k = 0; k < 3; ++k) {
        int v = c[k];
        if (noisy) {
          seed = seed * 1103515245u + 12345u;
          // Shifts a channel by -24 to 38, so 220 can reach 258 and 20 can reach -4; the clamp
          // keeps both from wrapping in a byte.
          v = (v + static_cast<int>((seed >> 16) % 48) - 24 + ((x ^ y) & 15));
          v = v < 0 ? 0 : v > 255 ? 255 : v;
        }
        rgb[(static_cast<std::size_t>(y) * width + x) * 3 + k] = static_cast<unsigned char>(v);
      }
    }
  return CompressRgb(rgb, width, height, TJSAMP_420, 90);
}

std::string MakeQuadrantJpeg(int width, int height, const std::array<Rgb, 4>& quadrants) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows choose 0 or 2 and columns add 0 or 1, so the bottom right quadrant is index 3.
      const Rgb& c = quadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
      std::copy(c.begin(), c.end(), rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
    }
  // 4:4:4 keeps colour at full resolution, so neighbouring quadrants do not share colour samples.
  return CompressRgb(rgb, width, height, TJSAMP_444, 95);
}

std::string WithClaimedSize(std::string jpeg, int width, int height) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) throw std::runtime_error("no baseline frame header");
  const std::size_t at = frame + 5;  // marker, length, precision
  // Height comes before width, each high byte first: 20001 is 0x4E21, stored as 4E 21. Values
  // above 65535 do not fit.
  jpeg[at] = static_cast<char>(height >> 8);
  jpeg[at + 1] = static_cast<char>(height & 0xFF);
  jpeg[at + 2] = static_cast<char>(width >> 8);
  jpeg[at + 3] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// The width entry comes first, so a reader must step past an entry to find the orientation. Its
// 640 need not match the picture.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool little) {
  std::string tiff = little ? "II" : "MM";
  PutUnsigned(tiff, 42, 2, little);
  PutUnsigned(tiff, 8, 4, little);  // first directory right after the header
  PutUnsigned(tiff, 2, 2, little);  // two entries: a width, then the orientation
  PutUnsigned(tiff, 0x0100, 2, little);
  PutUnsigned(tiff, 4, 2, little);
  PutUnsigned(tiff, 1, 4, little);
  PutUnsigned(tiff, 640, 4, little);
  PutUnsigned(tiff, 0x0112, 2, little);
  PutUnsigned(tiff, 3, 2, little);
  PutUnsigned(tiff, 1, 4, little);
  PutUnsigned(tiff, static_cast<unsigned>(orientation), 2, little);
  // A two-byte value sits at the front of its four-byte field in either byte order; this fills the
  // rest.
  PutUnsigned(tiff, 0, 2, little);
  PutUnsigned(tiff, 0, 4, little);  // no next directory
  // The explicit length keeps the two zero bytes, which would otherwise end the string.
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  std::string segment = "\xFF\xE1";
  // The length counts its own two bytes but not the marker, and is big-endian whatever the TIFF
  // order: 44 bytes of payload give 46.
  PutUnsigned(segment, static_cast<unsigned>(payload.size() + 2), 2, false);
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

int ExifOrientation(const std::string& jpeg) {
  const std::size_t exif = jpeg.find(std::string("Exif\0\0", 6));
  if (exif == std::string::npos) return 0;
  const std::size_t tiff = exif + 6;
  const bool little = jpeg.compare(tiff, 2, "II") == 0;
  // Directory offsets count from the TIFF header, not from the start of the file.
  const std::size_t ifd = tiff + ReadUnsigned(jpeg, tiff + 4, 4, little);
  const unsigned entries = ReadUnsigned(jpeg, ifd, 2, little);
  for (unsigned i = 0; i < entries; ++i) {
    // Entries are 12 bytes each after a two-byte count, so the second starts at ifd + 14; its
    // value lies 8 bytes in.
    const std::size_t entry = ifd + 2 + i * 12;
    if (ReadUnsigned(jpeg, entry, 2, little) == 0x0112)
      return static_cast<int>(ReadUnsigned(jpeg, entry + 8, 2, little));
  }
  return 0;
}

std::vector<unsigned char> DecodeRgb(const std::string& jpeg, int& width) {
  tjhandle handle = tjInitDecompress();
  int height = 0, subsampling = 0, colorspace = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
  // The header is read first because the buffer is sized from its width and height.
  tjDecompressHeader3(handle, bytes, jpeg.size(), &width, &height, &subsampling, &colorspace);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  tjDecompress2(handle, bytes, jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0);
  tjDestroy(handle);
  return rgb;
}

// Decodes the whole picture on each call; x and y must lie inside it.
Rgb PixelAt(const std::string& jpeg, int x, int y) {
  int width = 0;
  const std::vector<unsigned char> rgb = DecodeRgb(jpeg, width);
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

}  // namespace zeb::testing
