/*
 * Checks, shrinks and turns JPEG pictures through the TurboJPEG API, with a small marker reader of
 * its own for the EXIF data. Calls share no changing state: each opens the library handle it needs
 * and closes it on the way out, also when it throws. Thumbnails and re-encoded turns pass through
 * RGB pixels, from Decode to Transformed to Encode, with Reduce in between for thumbnails that are
 * still too large. Turns are TJXOP numbers, so the turn EXIF asks for and the operator's are
 * composed into one before a pixel moves. FindOrientationTag serves both the reading and the
 * resetting of the tag.
 */
#include "console/pictures/jpeg_tools.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zeb {
namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Takes ownership of a new handle. When creation failed there is no handle to ask, so the message
// comes from the library's global error text.
Handle Open(tjhandle handle) {
  if (!handle) throw JpegError(std::string("JPEG library: ") + tjGetErrorStr());
  return Handle(handle);
}

// Owns memory from TurboJPEG's allocator, which has to go back through tjFree. bytes() copies, so
// its result outlives the buffer.
struct TjBuffer {
  unsigned char* data = nullptr;
  unsigned long size = 0;
  ~TjBuffer() { tjFree(data); }
  std::string bytes() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The error text belongs to the handle, which must still be open here; it is copied into the
// exception before unwinding closes it.
[[noreturn]] void Fail(void* handle, const char* what) {
  throw JpegError(std::string(what) + ": " + tjGetErrorStr2(handle));
}

struct Header {
  int width = 0, height = 0, subsampling = TJSAMP_420, colorspace = TJCS_YCbCr;
};

Header ReadHeader(void* handle, std::string_view jpeg) {
  Header h;
  if (tjDecompressHeader3(handle, Bytes(jpeg), jpeg.size(), &h.width, &h.height, &h.subsampling, &h.colorspace) != 0)
    Fail(handle, "not a readable JPEG picture");
  return h;
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
};

// flags: TJFLAG_ACCURATEDCT for pixels that are kept, the fast ones for previews.
Pixels Decode(void* handle, std::string_view jpeg, int width, int height, int flags) {
  // The cast comes first so that the product is computed in size_t: 30000 x 30000 x 3 is 2.7
  // billion, more than an int holds.
  Pixels p{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 3)};
  // TurboJPEG scales to the size asked for, so width and height must be the header's or those
  // TJSCALED gives for an offered factor. Pitch 0 packs the rows without padding, which Reduce and
  // Transformed count on in their indexing.
  if (tjDecompress2(handle, Bytes(jpeg), jpeg.size(), p.rgb.data(), width, 0, height, TJPF_RGB, flags) != 0)
    Fail(handle, "the JPEG picture could not be decoded");
  return p;
}

std::string Encode(const Pixels& p, int subsampling, int quality) {
  const Handle handle = Open(tjInitCompress());
  TjBuffer out;
  // out starts null and empty, so the library allocates the result, and out frees it on failure as
  // well.
  if (tjCompress2(handle.get(), p.rgb.data(), p.width, 0, p.height, TJPF_RGB, &out.data, &out.size, subsampling,
                  quality, TJFLAG_ACCURATEDCT) != 0)
    Fail(handle.get(), "the JPEG picture could not be encoded");
  return out.bytes();
}

// Averages every source pixel that falls into each destination pixel.
Pixels Reduce(const Pixels& src, int width, int height) {
  Pixels dst{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    // Each range ends where the next begins, so a reduction skips no source row and counts none
    // twice. From 200 rows to 160, row 2 averages source row 2 alone and row 3 averages rows 3 and
    // 4. The max keeps at least one row in a range, so count below is not zero.
    const int y0 = y * src.height / height, y1 = std::max(y0 + 1, (y + 1) * src.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * src.width / width, x1 = std::max(x0 + 1, (x + 1) * src.width / width);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += src.rgb[(static_cast<std::size_t>(sy) * src.width + sx) * 3 + c];
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c)
        dst.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(sum[c] / count);
    }
  }
  return dst;
}

// The eight ways a picture can be turned or mirrored, as the matrix each
// applies to a pixel's position measured from the centre (y down).
struct Turnabout {
  int op;
  int m[2][2];
};
// Check an entry by moving one point: TJXOP_ROT90 takes (u, v) to (-v, u), so the left edge (-1,
// 0) lands at (0, -1), the top, which is a clockwise turn.
constexpr Turnabout kTurnabouts[] = {
    {TJXOP_NONE, {{1, 0}, {0, 1}}},       {TJXOP_HFLIP, {{-1, 0}, {0, 1}}},    {TJXOP_VFLIP, {{1, 0}, {0, -1}}},
    {TJXOP_TRANSPOSE, {{0, 1}, {1, 0}}},  {TJXOP_TRANSVERSE, {{0, -1}, {-1, 0}}}, {TJXOP_ROT90, {{0, -1}, {1, 0}}},
    {TJXOP_ROT180, {{-1, 0}, {0, -1}}},   {TJXOP_ROT270, {{0, 1}, {-1, 0}}},
};

const Turnabout& TurnaboutOf(int op) {
  for (const Turnabout& t : kTurnabouts)
    if (t.op == op) return t;
  throw JpegError("unknown picture turn");
}

// first, then second.
int Compose(int first, int second) {
  // The second matrix multiplies from the left because it acts on what the first has produced.
  // TJXOP_HFLIP and then TJXOP_ROT90 gives {{0, -1}, {-1, 0}}, which is TJXOP_TRANSVERSE. Two
  // entries of the table always compose to a third, so the search below finds its match.
  const Turnabout &a = TurnaboutOf(first), &b = TurnaboutOf(second);
  int m[2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) m[r][c] = b.m[r][0] * a.m[0][c] + b.m[r][1] * a.m[1][c];
  for (const Turnabout& t : kTurnabouts)
    if (t.m[0][0] == m[0][0] && t.m[0][1] == m[0][1] && t.m[1][0] == m[1][0] && t.m[1][1] == m[1][1]) return t.op;
  throw JpegError("unknown picture turn");
}

// A zero here means the new x comes from the old y, so width and height change places.
bool SwapsSides(int op) { return TurnaboutOf(op).m[0][0] == 0; }

// What a viewer does to show the stored pixels upright, by EXIF orientation.
int UprightOp(int orientation) {
  // Indexed by the orientation itself; entry 0 only fills the place, as the range check keeps it
  // from being read.
  constexpr int kOps[] = {TJXOP_NONE,      TJXOP_NONE,  TJXOP_HFLIP,      TJXOP_ROT180, TJXOP_VFLIP,
                          TJXOP_TRANSPOSE, TJXOP_ROT90, TJXOP_TRANSVERSE, TJXOP_ROT270};
  return orientation >= 1 && orientation <= 8 ? kOps[orientation] : TJXOP_NONE;
}

Pixels Transformed(const Pixels& src, int op) {
  if (op == TJXOP_NONE) return src;
  const Turnabout& t = TurnaboutOf(op);
  const bool swap = SwapsSides(op);
  Pixels dst{swap ? src.height : src.width, swap ? src.width : src.height, std::vector<unsigned char>(src.rgb.size())};
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      // Doubled positions from the centre stay whole numbers.
      const int u = 2 * x - (src.width - 1), v = 2 * y - (src.height - 1);
      // Adding the side less one undoes the centring, and the sum is even, so halving is exact.
      // Turning a 4 x 2 picture by TJXOP_ROT90, pixel (0, 0) has u = -3 and v = -1, giving dx = (1
      // + 1) / 2 = 1 and dy = (-3 + 3) / 2 = 0: top left goes to top right.
      const int dx = (t.m[0][0] * u + t.m[0][1] * v + dst.width - 1) / 2;
      const int dy = (t.m[1][0] * u + t.m[1][1] * v + dst.height - 1) / 2;
      std::copy_n(&src.rgb[(static_cast<std::size_t>(y) * src.width + x) * 3], 3,
                  &dst.rgb[(static_cast<std::size_t>(dy) * dst.width + dx) * 3]);
    }
  return dst;
}

// A turn that swaps the sides swaps the directions in which chroma is halved.
int TurnedSubsampling(int subsampling, int op) {
  if (!SwapsSides(op)) return subsampling;
  if (subsampling == TJSAMP_422) return TJSAMP_440;
  if (subsampling == TJSAMP_440) return TJSAMP_422;
  // 4:1:1 has no turned counterpart here; full chroma loses none of the detail left.
  if (subsampling == TJSAMP_411) return TJSAMP_444;
  return subsampling;
}

// The caller must have checked that size bytes, at most 4, lie at this position. The bytes 06 00
// read as little-endian take the 00 first and then the 06, giving 6.
std::uint32_t ReadUnsigned(const std::string& b, std::size_t at, int size, bool little) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(b[at + static_cast<std::size_t>(little ? size - 1 - i : i)]);
    v = (v << 8) | byte;
  }
  return v;
}

// The picture's EXIF block (APP1 "Exif"), whole with its marker; empty
// without one.
std::string ExifSegment(std::string_view jpeg) {
  // Skips the two-byte start marker. The caller has already had the header read, so the data
  // begins with one.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;
    // A segment's length counts its own two bytes but not the marker's: at 2 with length 16, the
    // segment ends at 20.
    const std::size_t end =
        at + 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
    if (end > jpeg.size()) break;
    if (marker == 0xE1 && jpeg.substr(at + 4, 6) == std::string_view("Exif\0\0", 6))
      return std::string(jpeg.substr(at, end - at));
    at = end;
  }
  return {};
}

// Where the EXIF orientation tag's value sits (its first byte), and the
// byte order; nullopt without one.
struct OrientationTag {
  std::size_t at;
  bool little;
};
std::optional<OrientationTag> FindOrientationTag(std::string_view jpeg) {
  if (!LooksLikeJpeg(jpeg)) return std::nullopt;
  // A prefix keeps its offsets, so a position found in this copy is valid in the whole picture. A
  // segment that runs past the cut counts as no tag.
  const std::string b(jpeg.substr(0, std::min<std::size_t>(jpeg.size(), 256 * 1024)));  // headers only
  std::size_t at = 2;
  while (at + 4 <= b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data: no more headers
    // Marker lengths are big-endian whatever byte order the EXIF data declares for itself.
    const std::size_t length = ReadUnsigned(b, at + 2, 2, false);
    const std::size_t payload = at + 4, end = at + 2 + length;
    if (length < 2 || end > b.size()) return std::nullopt;
    // 14 is the 6 bytes of the Exif signature plus the 8 of the TIFF header, so the reads of byte
    // order and directory offset stay inside the segment. The signature needs its explicit length
    // because it contains zero bytes.
    if (marker == 0xE1 && end - payload >= 14 && b.compare(payload, 6, std::string("Exif\0\0", 6)) == 0) {
      const std::size_t tiff = payload + 6;
      const bool little = b.compare(tiff, 2, "II") == 0;
      if (!little && b.compare(tiff, 2, "MM") != 0) return std::nullopt;
      // The directory's offset counts from the TIFF header, not from the start of the file.
      const std::size_t ifd = tiff + ReadUnsigned(b, tiff + 4, 4, little);
      if (ifd + 2 > end) return std::nullopt;
      const std::size_t entries = ReadUnsigned(b, ifd, 2, little);
      for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > end) return std::nullopt;
        // An entry is tag (2 bytes), type (2), count (4) and value (4). Type 3 is a 16-bit number,
        // which sits in the first two value bytes, hence entry + 8.
        if (ReadUnsigned(b, entry, 2, little) != 0x0112 || ReadUnsigned(b, entry + 2, 2, little) != 3) continue;
        return OrientationTag{entry + 8, little};
      }
      return std::nullopt;
    }
    at = end;
  }
  return std::nullopt;
}

}  // namespace

JpegSize ReadJpegSize(std::string_view jpeg) {
  const Handle handle = Open(tjInitDecompress());
  const Header h = ReadHeader(handle.get(), jpeg);
  return {h.width, h.height};
}

bool IsWholeReadableJpeg(std::string_view bytes) {
  // Cameras and phones may pad the file after its end marker.
  std::string_view trimmed = bytes;
  while (!trimmed.empty() && trimmed.back() == '\0') trimmed.remove_suffix(1);
  // The marker check needs the trimmed bytes, as the end marker must come last.
  if (!LooksLikeWholeJpeg(trimmed)) return false;
  const Handle handle = Open(tjInitDecompress());
  Header h;
  // Unreadable content is an answer here, not an error, so the result is tested directly and
  // ReadHeader, which throws, is not used.
  return tjDecompressHeader3(handle.get(), Bytes(bytes), bytes.size(), &h.width, &h.height, &h.subsampling,
                             &h.colorspace) == 0;
}

std::optional<std::string> PictureTooLarge(std::string_view jpeg) {
  const JpegSize size = ReadJpegSize(jpeg);
  // Multiplied as long long, since two large sides overflow an int. Exactly kMaxPicturePixels,
  // such as 10000 x 10000, is still taken.
  if (static_cast<long long>(size.width) * size.height <= kMaxPicturePixels) return std::nullopt;
  return "the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
         " pixels; pictures of more than " + std::to_string(kMaxPicturePixels / 1000000) +
         " megapixels are not taken";
}

int ExifOrientationOf(std::string_view jpeg) {
  const auto tag = FindOrientationTag(jpeg);
  if (!tag) return 1;
  const std::string two(jpeg.substr(tag->at, 2));
  const int value = static_cast<int>(ReadUnsigned(two, 0, 2, tag->little));
  return value >= 1 && value <= 8 ? value : 1;
}

std::string JpegThumbnail(std::string_view jpeg, int max_side) {
  const Handle handle = Open(tjInitDecompress());
  const Header h = ReadHeader(handle.get(), jpeg);
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  int best_side = std::max(h.width, h.height);
  // Picks the smallest decode whose longer side still reaches max_side. For 1600 x 1200 and 160
  // that is 1/8, 200 x 150. A picture already smaller matches no factor and stays at 1/1, so none
  // is enlarged.
  for (int i = 0; i < count; ++i) {
    const int side = std::max(TJSCALED(h.width, factors[i]), TJSCALED(h.height, factors[i]));
    if (side >= max_side && side < best_side) {
      best = factors[i];
      best_side = side;
    }
  }
  // Shown as a viewer shows the picture: turned as its EXIF tag says.
  const Pixels scaled = Transformed(Decode(handle.get(), jpeg, TJSCALED(h.width, best), TJSCALED(h.height, best),
                                           TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE),
                                    UprightOp(ExifOrientationOf(jpeg)));
  const int longest = std::max(scaled.width, scaled.height);
  if (longest <= max_side) return Encode(scaled, TJSAMP_420, 80);
  // 200 x 150 becomes 160 x 120. The max keeps a very narrow picture from rounding down to a side
  // of 0.
  const int width = std::max(1, scaled.width * max_side / longest);
  const int height = std::max(1, scaled.height * max_side / longest);
  return Encode(Reduce(scaled, width, height), TJSAMP_420, 80);
}

RotatedJpeg RotateJpeg(std::string_view jpeg, QuarterTurn turn) {
  // The turn the EXIF tag asks of viewers first, so the operator turns what he sees.
  const int op =
      Compose(UprightOp(ExifOrientationOf(jpeg)), turn == QuarterTurn::Clockwise ? TJXOP_ROT90 : TJXOP_ROT270);
  RotatedJpeg result;
  {
    const Handle handle = Open(tjInitTransform());
    const Header h = ReadHeader(handle.get(), jpeg);
    tjtransform transform{};
    transform.op = op;
    // Makes tjTransform fail on partial edge blocks instead of leaving them unturned. Failure
    // leads to the re-encoding below, where unreadable data throws.
    transform.options = TJXOPT_PERFECT;
    // The largest the result can be, allocated once: only the pages written
    // take memory, and the buffer never grows by copying.
    TjBuffer out;
    // Sized for the turned picture, with the sides exchanged where the turn does so, and for full
    // chroma, the largest case.
    out.size = tjBufSize(SwapsSides(op) ? h.height : h.width, SwapsSides(op) ? h.width : h.height,
                         h.subsampling == TJSAMP_GRAY ? TJSAMP_GRAY : TJSAMP_444);
    out.data = out.size == static_cast<unsigned long>(-1) ? nullptr : tjAlloc(static_cast<int>(out.size));
    // The library may not replace a buffer allocated here. Without one, null and size 0 let it
    // allocate its own.
    const int flags = out.data ? TJFLAG_NOREALLOC : 0;
    if (!out.data) out.size = 0;
    if (tjTransform(handle.get(), Bytes(jpeg), jpeg.size(), 1, &out.data, &out.size, &transform, flags) == 0) {
      result = {out.bytes(), true};
    }
  }
  if (!result.lossless) {
    // Partial blocks at the edges: a lossless turn would move them or drop them.
    const Handle handle = Open(tjInitDecompress());
    const Header h = ReadHeader(handle.get(), jpeg);
    const int subsampling = h.subsampling == TJSAMP_GRAY ? TJSAMP_GRAY : TurnedSubsampling(h.subsampling, op);
    // Encode writes no EXIF data, so the original block goes back in directly after the two-byte
    // start marker.
    result.bytes = Encode(Transformed(Decode(handle.get(), jpeg, h.width, h.height, TJFLAG_ACCURATEDCT), op),
                          subsampling, kReencodeQuality);
    // The camera's details stay with the picture.
    if (const std::string exif = ExifSegment(jpeg); !exif.empty()) result.bytes.insert(2, exif);
  }
  // Has to come last: on both paths the EXIF block still holds the old orientation until now.
  ResetExifOrientation(result.bytes);
  return result;
}

bool ResetExifOrientation(std::string& jpeg) {
  const auto tag = FindOrientationTag(jpeg);
  if (!tag) return false;
  // The 16-bit value 1 is 01 00 in little-endian and 00 01 in big-endian order. The length stays
  // the same, so no offset moves.
  jpeg[tag->at] = static_cast<char>(tag->little ? 1 : 0);
  jpeg[tag->at + 1] = static_cast<char>(tag->little ? 0 : 1);
  return true;
}

}  // namespace zeb
