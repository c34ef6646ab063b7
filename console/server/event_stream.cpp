/*
 * Holds each open event stream as a Client with its own queue of text to send. attach queues the
 * response header and starts a write and a read; notify and the heartbeat go through broadcast and
 * send, which add one chunk per client, and write_next works the queue off one entry at a time.
 * The pending read is there to notice a page that goes. A failed read or write leads to drop,
 * which closes the client and takes it out of clients_.
 */
#include "console/server/event_stream.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <boost/asio/write.hpp>
#include <cstdio>
#include <deque>
#include <stdexcept>

namespace zeb {
namespace {

// A page this far behind is not reading; it reconnects by itself.
constexpr std::size_t kMaxQueued = 256;

// Frames text for chunked transfer: the byte count in hex, then the text, each ended by CRLF. The
// 13 bytes of the retry message, for example, get the size line "d". The buffer fits 16 hex
// digits, CRLF and the null.
std::string as_chunk(const std::string& text) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", text.size());
  return size + text + "\r\n";
}

}  // namespace

// The answer to a stream beyond kMaxFromOthers.
constexpr std::string_view kTooManyStreams =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 22\r\n"
    "Retry-After: 10\r\n"
    "Connection: close\r\n"
    "\r\n"
    "too many event streams";

struct EventStream::Client {
  Client(PageStream s, ConnectionSlot place, StreamOwner who, EventStream* o)
      : stream(std::move(s)), slot(std::move(place)), opened_by(std::move(who)), owner(o) {}
  // With owner null, pending handlers return at once; they hold the client by shared pointer and
  // may run after the EventStream has gone. The slot is released here so that its place does not
  // wait for the last handler.
  void close() {
    owner = nullptr;
    closed = true;
    slot.release();
    close_now(stream);
  }
  PageStream stream;
  ConnectionSlot slot;
  StreamOwner opened_by;
  EventStream* owner;  // null once the stream is gone
  std::deque<std::string> queue;
  bool writing = false;
  bool closed = false;
  std::array<char, 256> discard{};
};

EventStream::EventStream(EventLoop& loop, Millis heartbeat) : heartbeat_(loop, heartbeat) {
  heartbeat_.set_handler([this] { broadcast(": heartbeat\n\n"); });
  heartbeat_.start();
}

EventStream::~EventStream() { close_all(); }

void EventStream::close_all() {
  auto clients = std::move(clients_);
  clients_.clear();
  for (auto& client : clients) client->close();
}

void EventStream::notify(std::string_view topic, const nlohmann::json& data) {
  // A line break in the topic would end the event field early and let the rest pass as further
  // fields.
  if (topic.empty() || topic.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("event topic must be one non-empty line");
  // dump() escapes line breaks inside strings, so the data stays one line.
  broadcast("event: " + std::string(topic) + "\ndata: " +
            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n");
}

std::size_t EventStream::client_count(const std::string& address) const {
  return std::count_if(clients_.begin(), clients_.end(),
                       [&](const auto& client) { return client->opened_by.address == address; });
}

// The cap per address comes first because replacing a stream leaves the number from others as it
// was. With 8 open from one address, the ninth closes the oldest and goes in even when 128 are
// open from others; an address below its own cap is then refused.
bool EventStream::make_room_for(const StreamOwner& owner) {
  if (owner.this_pc) return true;
  if (client_count(owner.address) >= kMaxPerAddress) {
    // clients_ is oldest first.
    auto oldest = std::find_if(clients_.begin(), clients_.end(),
                               [&](const auto& client) { return client->opened_by.address == owner.address; });
    // Passes a copy of the pointer, since drop erases the very element of clients_ that a
    // reference would name.
    drop(std::shared_ptr<Client>(*oldest));
    return true;
  }
  const auto from_others = std::count_if(clients_.begin(), clients_.end(),
                                         [](const auto& client) { return !client->opened_by.this_pc; });
  return static_cast<std::size_t>(from_others) < kMaxFromOthers;
}

void EventStream::attach(PageStream stream, std::vector<std::pair<std::string, std::string>> headers,
                         ConnectionSlot slot, StreamOwner owner) {
  if (!make_room_for(owner)) {
    slot.release();
    // Shared with the write's handler, so the stream lives until the answer is out or the deadline
    // of 10 seconds ends the write.
    auto refused = std::make_shared<PageStream>(std::move(stream));
    tcp_layer(*refused).expires_after(std::chrono::seconds(10));
    std::visit(
        [&](auto& s) {
          boost::asio::async_write(s, boost::asio::buffer(kTooManyStreams),
                                   [refused](const boost::system::error_code&, std::size_t) { close_now(*refused); });
        },
        *refused);
    return;
  }
  tcp_layer(stream).expires_never();
  auto client = std::make_shared<Client>(std::move(stream), std::move(slot), std::move(owner), this);
  clients_.push_back(client);
  std::string head =
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: text/event-stream\r\n"
      "Cache-Control: no-store\r\n"
      "X-Accel-Buffering: no\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      "Transfer-Encoding: chunked\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  // The header goes through the same queue as the events but without chunk framing, and must be
  // its first entry.
  client->queue.push_back(std::move(head));
  // A page that lost the stream tries again after this many milliseconds.
  client->queue.push_back(as_chunk("retry: 2000\n\n"));
  write_next(client);
  watch_for_close(client);
}

void EventStream::broadcast(const std::string& text) {
  const std::string chunk = as_chunk(text);
  // Walks a copy of the list, as send may drop a client and so erase from clients_.
  for (auto client : std::vector(clients_)) send(client, chunk);
}

void EventStream::send(const std::shared_ptr<Client>& client, std::string chunk) {
  if (client->closed) return;
  // The entry being written counts too. A full queue costs the page its stream; no single event is
  // skipped.
  if (client->queue.size() >= kMaxQueued) {
    drop(client);
    return;
  }
  client->queue.push_back(std::move(chunk));
  write_next(client);
}

void EventStream::write_next(const std::shared_ptr<Client>& client) {
  // Only one write runs per client: the handler takes the finished entry off the queue and then
  // calls again for the next. The buffer points into the front string, which must stay in place
  // until then; push_back on a deque does not move it.
  if (client->writing || client->closed || client->queue.empty()) return;
  client->writing = true;
  auto done = [client](const boost::system::error_code& error, std::size_t) {
    if (!client->owner) return;
    client->writing = false;
    if (error) {
      client->owner->drop(client);
      return;
    }
    client->queue.pop_front();
    client->owner->write_next(client);
  };
  std::visit([&](auto& stream) { boost::asio::async_write(stream, boost::asio::buffer(client->queue.front()), done); },
             client->stream);
}

// A page sends nothing after its request; a finished read means it has gone.
void EventStream::watch_for_close(const std::shared_ptr<Client>& client) {
  // Bytes that do arrive are ignored and the read is started again, so one is pending as long as
  // the client is open.
  auto done = [client](const boost::system::error_code& error, std::size_t) {
    if (!client->owner) return;
    if (error)
      client->owner->drop(client);
    else
      client->owner->watch_for_close(client);
  };
  std::visit([&](auto& stream) { stream.async_read_some(boost::asio::buffer(client->discard), done); },
             client->stream);
}

void EventStream::drop(const std::shared_ptr<Client>& client) {
  if (client->closed) return;
  client->close();
  std::erase(clients_, client);
}

}  // namespace zeb
