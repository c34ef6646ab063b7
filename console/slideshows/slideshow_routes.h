// The HTTP API of the "Slideshow Creator  " and "Slideshows Scheduler  "
// tabs (docs/api.md, "Slideshows"). Every answer that changes something is
// the new state, as GET /api/slideshows gives it; a refusal answers 422 with
// the operator's text, and a control that the slideshow lock (or a playing
// slideshow) has disabled answers 409. Loop thread.
#pragma once

namespace zeb {

class Router;
class Slideshows;

void RegisterSlideshowRoutes(Router& router, Slideshows& slideshows);

}  // namespace zeb
