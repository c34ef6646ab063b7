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
  LogError(failure);
  return false;
}

void ConsoleContext::LogError(const std::string& text) {
  try {
    logs.WriteErrorLog(text);
  } catch (const std::exception& e) {
    std::cerr << text << " (error log: " << e.what() << ")" << std::endl;
  } catch (...) {
    std::cerr << text << std::endl;
  }
}

}  // namespace zeb
