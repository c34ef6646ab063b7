// The program's version, four numbers joined by dots, from the build
// (CMake's project version).
#pragma once

#include <string_view>

#ifndef ZEB_VERSION
#define ZEB_VERSION "0.0.0.0"
#endif

namespace zeb {

inline constexpr std::string_view kConsoleVersion = ZEB_VERSION;

}  // namespace zeb
