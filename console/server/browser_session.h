// A browser session is one browser's cookie: which console panels it has
// unlocked with a password (its rights) and whether it has logged in. The
// server creates one when a browser first calls a console page or call (a
// public route needs none); the engine's routes grant and revoke rights (e.g.
// after the "Enter Password" prompt). A handler that answers later keeps the
// session alive with shared_from_this(); one dropped meanwhile is simply no
// longer found by its cookie. Loop thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

class BrowserSession : public std::enable_shared_from_this<BrowserSession> {
 public:
  explicit BrowserSession(std::string id) : id_(std::move(id)) {}
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  // The cookie value: 64 hex digits of a random 256-bit number.
  const std::string& id() const { return id_; }

  bool has_right(std::string_view right) const { return rights_.find(right) != rights_.end(); }
  void grant(const std::string& right) { rights_.insert(right); }
  void revoke(std::string_view right);
  void revoke_all() { rights_.clear(); }
  const std::set<std::string, std::less<>>& rights() const { return rights_; }

  bool logged_in() const { return logged_in_; }
  void set_logged_in(bool logged_in) { logged_in_ = logged_in; }

  // A device paired by a one-time link: logged in, but for the routes open
  // to paired devices only (Router::open_to_paired_devices).
  bool paired() const { return paired_; }
  void set_paired(bool paired) { paired_ = paired; }

  // Logged in or holding a right: somebody typed a password for it.
  bool privileged() const { return logged_in_ || !rights_.empty(); }

  SteadyTime last_seen() const { return last_seen_; }
  void touch(SteadyTime now) { last_seen_ = now; }

 private:
  friend class BrowserSessions;  // renew() gives it a fresh id
  std::string id_;
  std::set<std::string, std::less<>> rights_;
  bool logged_in_ = false;
  bool paired_ = false;
  SteadyTime last_seen_{};
};

// All sessions of the running server, by cookie value. Keeps at most
// max_sessions, so clients that never keep cookies cannot grow it without
// bound. Room is made by dropping the least recently seen anonymous session;
// a privileged one is never dropped to make room for an anonymous one, so
// nobody can log the operators out by sending requests without a cookie.
class BrowserSessions {
 public:
  explicit BrowserSessions(std::size_t max_sessions = 1000);
  BrowserSessions(const BrowserSessions&) = delete;
  BrowserSessions& operator=(const BrowserSessions&) = delete;

  // The session of this cookie value, or null when unknown.
  BrowserSession* find(std::string_view id);
  // A new anonymous session with a fresh random id; null when every kept
  // session is privileged (the caller serves the request without keeping one).
  std::shared_ptr<BrowserSession> create(SteadyTime now);
  // A new logged-in session. When full, the least recently seen anonymous
  // session goes, or when there is none, the least recently seen one.
  BrowserSession& create_logged_in(SteadyTime now);
  void remove(std::string_view id);
  // The session of id under a fresh id, its rights and login kept: when its
  // rights change, an id known before (a fixed one) is worth nothing after.
  // Returns the new id, or empty when id is unknown.
  std::string renew(std::string_view id);
  // An id renew() replaced lately: a request the page sent with it before
  // the new one reached it is served without a session and gets no new
  // cookie, so it cannot overwrite the renewed one.
  bool retired(std::string_view id) const;
  std::size_t size() const { return sessions_.size(); }

 private:
  // Drops the least recently seen session, anonymous ones only unless
  // privileged_too; false when there was none to drop.
  bool drop_least_recently_seen(bool privileged_too);
  BrowserSession& add(SteadyTime now);

  std::size_t max_sessions_;
  std::map<std::string, std::shared_ptr<BrowserSession>, std::less<>> sessions_;
  // The latest ids renew() replaced, oldest first; a few are enough for the
  // requests under way at a renewal.
  static constexpr std::size_t kRetiredKept = 64;
  std::deque<std::string> retired_;
};

// A random 256-bit id as 64 lower-case hex digits (libsodium).
std::string random_session_id();

}  // namespace zeb
