// The message overlay drawn over the video: its text, built from the screen
// list, the "Font Size" picker's items, the overlay width edit and the
// overlay colours as the settings file keeps them ("clWhite", "$00BBGGRR").
//
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/displayed_messages.h"

namespace zeb {

// Entries 1 to count, newest first: "User: Msg" (or Msg without a user),
// each followed by "\n\r\n\r".
std::string OverlayText(const DisplayedMessages& displayed, int count);

// "8" to "22", 24 to 38 as listed, then every even number from 40 to 80.
const std::vector<int>& OverlayFontSizes();
// The font size of a picker position; a position outside the list gives the
// size of the load default.
int OverlayFontSize(int position);

// The overlay width edit's text as a number (0 when it is not one), cut to
// the width of the current video.
int CutOverlayWidth(std::string_view text, int video_width);

// A colour as the settings file writes it (a colour name such as "clWhite",
// a "$00BBGGRR" number or a decimal one) as "#rrggbb"; nullopt when it is
// none of these.
std::optional<std::string> ColourToCss(std::string_view stored);
// "#rrggbb" as the settings file writes it: the colour's name when it has
// one, otherwise "$00BBGGRR". nullopt when css is not "#rrggbb".
std::optional<std::string> CssToColour(std::string_view css);

}  // namespace zeb
