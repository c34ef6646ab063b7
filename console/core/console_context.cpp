#include "console/core/console_context.h"

#include <exception>
#include <iostream>
#include <string>

namespace zeb {

bool ConsoleContext::Guarded(std::string_view prefix, const std::function<void()>& body) {
  std::string failure;
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    failure = std::string(prefix) + e.what();
  } catch (...) {
    failure = std::string(prefix) + "unknown error";
  }
  // The guard must hold when the error log cannot be written either (a full
  // disk is what often made body fail).
  try {
    logs.WriteErrorLog(failure);
  } catch (const std::exception& e) {
    std::cerr << failure << " (error log: " << e.what() << ")" << std::endl;
  } catch (...) {
    std::cerr << failure << std::endl;
  }
  return false;
}

}  // namespace zeb
