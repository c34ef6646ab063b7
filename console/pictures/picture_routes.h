// The "Photos  " tab's HTTP routes (see docs/api.md): its state, the list
// view and selection, rotate, delete, template, display and cancel, the
// auto slideshow, the new-picture question, the upload and the thumbnails.
// Console access; loop thread.
#pragma once

namespace zeb {

class Pictures;
class Router;

void RegisterPictureRoutes(Router& router, Pictures& pictures);

}  // namespace zeb
