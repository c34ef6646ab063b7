// GET /userguide.pdf: the F1 help, "User Guide/userguide.pdf" of the data
// home (docs/api.md, "Passwords and panels"). A home without it (the build
// had no chromium to print it, or the file was removed) is sent to the
// guide's page of the web build instead, /guide/index.html. Loop thread.
#pragma once

namespace zeb {

class DataHome;
class Router;

inline constexpr const char* kUserGuidePath = "/userguide.pdf";
inline constexpr const char* kUserGuidePage = "/guide/index.html";

void RegisterUserGuideRoute(Router& router, const DataHome& home);

}  // namespace zeb
