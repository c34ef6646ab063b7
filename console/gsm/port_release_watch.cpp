#include "console/gsm/port_release_watch.h"

#include <exception>

namespace zeb {

PortReleaseWatch::PortReleaseWatch(ConsoleContext& ctx, GsmLink& link, PortReleaseRequests requests)
    : ctx_(ctx), link_(link), requests_(std::move(requests)), timer_(ctx.loop, kCheckInterval, [this] { Check(); }) {}

void PortReleaseWatch::Check() {
  const bool stands = RequestStands();
  if (stands != link_.port_released()) link_.SetPortReleased(stands);
}

bool PortReleaseWatch::RequestStands() {
  if (link_.serial().port.empty()) return false;
  std::optional<PortReleaseRequests::Request> request;
  try {
    request = requests_.Find(link_.serial().port);
  } catch (const std::exception& e) {
    ctx_.LogError(std::string("PortReleaseWatch - ") + e.what());
  }
  if (!request) {
    seen_.reset();
    return false;
  }
  // The lease runs on the console's clock from the renewal it last saw.
  if (!seen_ || seen_->pid != request->pid || seen_->renewed != request->renewed) {
    seen_ = request;
    renewed_at_ = ctx_.loop.steady_now();
  }
  if (ctx_.loop.steady_now() - renewed_at_ < PortReleaseRequests::kLease) return true;
  // Lapsed: the tool is done with the port.
  requests_.Withdraw(link_.serial().port);
  seen_.reset();
  return false;
}

}  // namespace zeb
