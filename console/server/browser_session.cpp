/*
 * Keeps browser sessions in a map keyed by cookie value, where each key equals the id inside its
 * session. New sessions go in through add, once drop_least_recently_seen has made room by scanning
 * the map; renew moves a session to a new key and notes the old one. The map holds its sessions by
 * shared pointer, so a dropped one lives on while a handler still holds it.
 */
#include "console/server/browser_session.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zeb {

void BrowserSession::revoke(std::string_view right) {
  auto it = rights_.find(right);
  if (it != rights_.end()) rights_.erase(it);
}

std::string random_session_id() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  // Room for 64 digits and the terminating null that sodium_bin2hex writes.
  std::array<char, 65> hex;
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), 64);
}

BrowserSessions::BrowserSessions(std::size_t max_sessions) : max_sessions_(max_sessions) {}

BrowserSession* BrowserSessions::find(std::string_view id) {
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second.get();
}

std::shared_ptr<BrowserSession> BrowserSessions::create(SteadyTime now) {
  while (sessions_.size() >= max_sessions_)
    if (!drop_least_recently_seen(false)) return nullptr;
  return add(now).shared_from_this();
}

BrowserSession& BrowserSessions::create_logged_in(SteadyTime now) {
  // The check for an empty map ends the loop when max_sessions_ is 0; the new session is then kept
  // all the same.
  while (sessions_.size() >= max_sessions_ && !sessions_.empty())
    if (!drop_least_recently_seen(false)) drop_least_recently_seen(true);
  BrowserSession& session = add(now);
  session.set_logged_in(true);
  return session;
}

BrowserSession& BrowserSessions::add(SteadyTime now) {
  std::string id = random_session_id();
  auto session = std::make_shared<BrowserSession>(id);
  session->touch(now);
  auto& stored = *session;
  sessions_.emplace(std::move(id), std::move(session));
  return stored;
}

void BrowserSessions::remove(std::string_view id) {
  auto it = sessions_.find(id);
  if (it != sessions_.end()) sessions_.erase(it);
}

std::string BrowserSessions::renew(std::string_view id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return {};
  // Holding the pointer here keeps the session alive through the erase, and pointers to it stay
  // valid under the new id. The parameter id is not read after this, so it may be a view of the
  // session's own id_.
  std::shared_ptr<BrowserSession> session = std::move(it->second);
  sessions_.erase(it);
  retired_.push_back(session->id_);
  if (retired_.size() > kRetiredKept) retired_.pop_front();
  session->id_ = random_session_id();
  std::string fresh = session->id_;
  sessions_.emplace(fresh, std::move(session));
  return fresh;
}

bool BrowserSessions::retired(std::string_view id) const {
  return std::find(retired_.begin(), retired_.end(), id) != retired_.end();
}

bool BrowserSessions::drop_least_recently_seen(bool privileged_too) {
  // end() stands for none found yet; of sessions seen at the same time, the first in key order
  // goes.
  auto oldest = sessions_.end();
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (!privileged_too && it->second->privileged()) continue;
    if (oldest == sessions_.end() || it->second->last_seen() < oldest->second->last_seen()) oldest = it;
  }
  if (oldest == sessions_.end()) return false;
  sessions_.erase(oldest);
  return true;
}

}  // namespace zeb
