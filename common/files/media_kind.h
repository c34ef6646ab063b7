// What a received or uploaded file holds, whatever its name says. Guests'
// files reach the screen and the library only as what they really are.
// Pure functions; any thread.
#pragma once

#include <string_view>

namespace zeb {

// A JPEG starts FF D8 FF.
bool LooksLikeJpeg(std::string_view bytes);
// ... and a whole one (a frame sent by a browser) also ends FF D9.
bool LooksLikeWholeJpeg(std::string_view bytes);
// A Flash movie: "FWS" (plain), "CWS" (zlib) or "ZWS" (LZMA).
bool LooksLikeFlash(std::string_view bytes);

}  // namespace zeb
