// Static files: the built front end (web/dist) and any other folder a
// subsystem serves from (pictures, templates). ServeFileFrom keeps every
// answer inside its root: "..", absolute paths and symlinks that lead out of
// the root (compared as canonical paths) are refused. Loop thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/server/response.h"

namespace zeb {

class Router;

// The content type for a file name by its extension; unknown ones give
// "application/octet-stream".
std::string content_type_for(const std::filesystem::path& file);

// The file at root/relative as a file response: 403 {"error"} for a path that
// tries to leave root, 404 for one that is missing or not a regular file.
// relative is a decoded URL path below root, e.g. "assets/index-3f2a.js".
Response ServeFileFrom(const std::filesystem::path& root, std::string_view relative);

// Registers the front end: "/" and "/index.html" (console, needs a login on a
// non-loopback listener), "/output" (output page), "/login" (login page) and
// "/assets/..." (public: the pages' code), and any other file of dist_root
// (console access).
void add_static_routes(Router& router, const std::filesystem::path& dist_root);

}  // namespace zeb
