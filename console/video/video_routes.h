// The video input's calls (docs/api.md, "Video"): the state, the reports of
// the output page's browser (devices, the dragged window, preview frames and
// snapshots), the "Video Source Setup" panel, the video template box of the
// Template Manager and the toolbar's "Show Video". Each change answers the
// new state; a refusal answers 422 with the operator's message.
//
// REQUIRES: loop thread; video outlives the router.
#pragma once

#include "console/server/router.h"
#include "console/video/video_input.h"

namespace zeb {

void RegisterVideoRoutes(Router& router, VideoInput& video);

}  // namespace zeb
