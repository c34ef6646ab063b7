// Server-sent events at GET /api/events. notify(topic, data) sends
//
//   event: <topic>
//   data: <data as one line of JSON>
//
// to every connected page. A comment line goes out on a heartbeat timer so
// proxies and browsers keep the stream open; a page whose connection fails or
// closes, or that falls far behind, is dropped.
//
// The streams are public (output screens on the venue network need no
// login), so those of other addresses than the PC itself are capped: per
// address the oldest gives way to the newest beyond kMaxPerAddress, and
// beyond kMaxFromOthers in all a new one is answered 503. The PC's own pages
// are never capped nor pushed out here. Loop thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "common/loop/event_loop.h"
#include "common/loop/timer.h"
#include "console/server/connection_limits.h"
#include "console/server/notifier.h"
#include "console/server/page_stream.h"

namespace zeb {

// Who opened a stream.
struct StreamOwner {
  std::string address;
  bool this_pc = false;
};

class EventStream final : public Notifier {
 public:
  static constexpr Millis kDefaultHeartbeat{15000};
  static constexpr std::size_t kMaxPerAddress = 8;
  static constexpr std::size_t kMaxFromOthers = 128;

  explicit EventStream(EventLoop& loop, Millis heartbeat = kDefaultHeartbeat);
  ~EventStream() override;
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // Sends one event to every page (see Notifier::notify).
  void notify(std::string_view topic, const nlohmann::json& data) override;

  // Pages connected now, in all and from address.
  std::size_t client_count() const { return clients_.size(); }
  std::size_t client_count(const std::string& address) const;
  // Closes every page's stream (the server is stopping).
  void close_all();

  // Used by HttpServer: takes over a connection whose request was
  // GET /api/events, with its place among the server's connections (given
  // back when the page goes), and sends the stream's header (with extra
  // headers, e.g. a new session cookie), then the events.
  // The stream is plain or TLS, as the page connected.
  void attach(PageStream stream, std::vector<std::pair<std::string, std::string>> headers, ConnectionSlot slot,
              StreamOwner owner);

 private:
  struct Client;
  void send(const std::shared_ptr<Client>& client, std::string chunk);
  void write_next(const std::shared_ptr<Client>& client);
  void watch_for_close(const std::shared_ptr<Client>& client);
  void drop(const std::shared_ptr<Client>& client);
  void broadcast(const std::string& text);
  // Makes room for one more stream of owner; false when it must be refused.
  bool make_room_for(const StreamOwner& owner);

  Timer heartbeat_;
  std::vector<std::shared_ptr<Client>> clients_;
};

}  // namespace zeb
