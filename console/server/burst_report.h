// Writes a failure that can repeat thousands of times a second (a failing
// accept, a refused connection) once per burst: the first of a burst is
// written, the rest are counted, and the count is written once the burst is
// over, that is when the failure has not come back for kQuiet. Loop thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

class BurstReport {
 public:
  static constexpr Millis kQuiet{60000};

  // name leads the count's line: "<name> - 1234 more like it".
  BurstReport(std::string name, std::function<void(const std::string& line)> write);

  void failed(SteadyTime now, const std::string& line);
  // Things work again: the count of a burst that has gone quiet is written.
  void succeeded(SteadyTime now);

 private:
  void end_burst();

  std::string name_;
  std::function<void(const std::string&)> write_;
  bool in_burst_ = false;
  std::size_t unwritten_ = 0;
  SteadyTime last_failure_{};
};

}  // namespace zeb
