// Lets another program of the suite have the modem port: every second it
// looks for a tool's request for the port in use (port_release.h); while
// one stands the link closes the port and polls nothing (the modem shows as
// lent to that program), and once the request is withdrawn, lapses or its
// program has gone, the link takes the port back and reads the inbox at
// once. A lease does not lapse while the tool still has the port open.
//
// REQUIRES: loop thread.
#pragma once

#include <optional>

#include "common/loop/timer.h"
#include "common/modem/port_release.h"
#include "console/core/console_context.h"
#include "console/gsm/gsm_link.h"

namespace zeb {

class PortReleaseWatch {
 public:
  static constexpr Millis kCheckInterval{1000};

  PortReleaseWatch(ConsoleContext& ctx, GsmLink& link, PortReleaseRequests requests);
  PortReleaseWatch(const PortReleaseWatch&) = delete;
  PortReleaseWatch& operator=(const PortReleaseWatch&) = delete;

  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }
  // One look at the requests.
  void Check();

 private:
  bool RequestStands();

  ConsoleContext& ctx_;
  GsmLink& link_;
  PortReleaseRequests requests_;
  Timer timer_;
  // The request as last seen, and when (loop time) it was last renewed.
  std::optional<PortReleaseRequests::Request> seen_;
  SteadyTime renewed_at_{};
};

}  // namespace zeb
