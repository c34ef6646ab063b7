// The phones and tablets paired by a link: what the console lists, and the
// browser session each holds (ended when the device is revoked). The session
// id is the device's cookie and never leaves this list. Loop thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb {

class BrowserSessions;

struct PairedDevice {
  std::int64_t id = 0;
  std::string name;     // what its browser says it is ("iPhone", "Android tablet")
  std::string address;  // its IP address when it paired
  WallTime paired_at{};
  std::string session_id;
};

class PairedDevices {
 public:
  const PairedDevice& Add(std::string name, std::string address, WallTime now, std::string session_id);
  // The devices whose sessions still exist (one that logged out is dropped).
  const std::vector<PairedDevice>& Current(BrowserSessions& sessions);
  // Ends the device's session; false when no such device is listed.
  bool Revoke(std::int64_t id, BrowserSessions& sessions);

 private:
  std::vector<PairedDevice> devices_;
  std::int64_t next_id_ = 1;
};

// A short name for a device from its User-Agent header.
std::string DeviceNameFromUserAgent(const std::string& user_agent);

}  // namespace zeb
