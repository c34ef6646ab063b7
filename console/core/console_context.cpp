#include "console/core/console_context.h"

#include <exception>
#include <string>

namespace zeb {

bool ConsoleContext::Guarded(std::string_view prefix, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    logs.WriteErrorLog(std::string(prefix) + e.what());
  } catch (...) {
    logs.WriteErrorLog(std::string(prefix) + "unknown error");
  }
  return false;
}

}  // namespace zeb
