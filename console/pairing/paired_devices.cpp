/*
 * Keeps the list of paired devices in step with the browser sessions they hold. Add records a
 * device under a new id, Current prunes the list against BrowserSessions before returning it, and
 * Revoke ends a session and drops its device.
 */
#include "console/pairing/paired_devices.h"

#include <algorithm>

#include "console/server/browser_session.h"

namespace zeb {

// Ids count up and are not reused after a removal. The returned reference points into the vector,
// so a later Add, Current or Revoke can invalidate it.
const PairedDevice& PairedDevices::Add(std::string name, std::string address, WallTime now, std::string session_id) {
  devices_.push_back(PairedDevice{next_id_++, std::move(name), std::move(address), now, std::move(session_id)});
  return devices_.back();
}

const std::vector<PairedDevice>& PairedDevices::Current(BrowserSessions& sessions) {
  // A session that exists but is no longer paired also drops its device, for good.
  std::erase_if(devices_, [&](const PairedDevice& device) {
    const BrowserSession* session = sessions.find(device.session_id);
    return !session || !session->paired();
  });
  return devices_;
}

bool PairedDevices::Revoke(std::int64_t id, BrowserSessions& sessions) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const PairedDevice& d) { return d.id == id; });
  if (it == devices_.end()) return false;
  // The session goes first, because erasing the entry would leave it->session_id dangling.
  sessions.remove(it->session_id);
  devices_.erase(it);
  return true;
}

std::string DeviceNameFromUserAgent(const std::string& user_agent) {
  // The order of the tests matters: Android browsers also name Linux, so "Linux; Android 13 ...
  // Mobile" must reach the Android test first to give "Android phone".
  auto has = [&](const char* word) { return user_agent.find(word) != std::string::npos; };
  if (has("iPad")) return "iPad";
  if (has("iPhone")) return "iPhone";
  if (has("Android")) return has("Mobile") ? "Android phone" : "Android tablet";
  if (has("SMART-TV") || has("SmartTV") || has("Tizen") || has("Web0S")) return "Smart TV";
  if (has("Windows")) return "Windows PC";
  if (has("Macintosh")) return "Mac";
  if (has("Linux")) return "Linux PC";
  return "Browser";
}

}  // namespace zeb
