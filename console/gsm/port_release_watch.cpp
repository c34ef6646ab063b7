#include "console/gsm/port_release_watch.h"

#include <exception>
#include <fstream>

#include "common/modem/modem.h"
#include "common/modem/port_lock.h"

namespace zeb {

PortReleaseWatch::PortReleaseWatch(ConsoleContext& ctx, GsmLink& link, PortReleaseRequests requests)
    : ctx_(ctx), link_(link), requests_(std::move(requests)), timer_(ctx.loop, kCheckInterval, [this] { Check(); }) {}

namespace {

// Who asked, in the operator's words, from the program's name.
std::string Borrower(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  if (name == "zebbulksender") return "the bulk sender";
  if (name == "zebgsmtester") return "the GSM tester";
  return "another program of ZEB Variro";
}

// True while another holder has the port's device open (gammu locks it
// for as long as it has it open); the virtual modem has no device.
bool DeviceHeld(const std::string& port) {
  if (port == kVirtualPort) return false;
  PortLock lock;
  if (lock.acquire(port.starts_with('/') ? port : "/dev/" + port)) return false;
  return lock.busy();
}

}  // namespace

void PortReleaseWatch::Check() {
  const bool stands = RequestStands();
  if (stands != link_.port_released()) link_.SetPortReleased(stands, stands ? Borrower(seen_->pid) : "");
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
  // A tool that still has the port open (a long bulk run) keeps its lease.
  if (DeviceHeld(link_.serial().port)) {
    renewed_at_ = ctx_.loop.steady_now();
    return true;
  }
  // Lapsed: the tool is done with the port.
  requests_.Withdraw(link_.serial().port);
  seen_.reset();
  return false;
}

}  // namespace zeb
