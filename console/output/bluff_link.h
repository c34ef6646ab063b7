// The link to the outside show player that takes BluffTitler's place: a
// program named by the setting "BluffTitlerPath", run once at start-up and
// spoken to with one JSON line per message over its standard input and
// output (docs/bluff-protocol.md). The player reports its handle with
// "BluffTitlerStart"; until then every hand-over fails with the zero-handle
// message. "BluffTitlerStop" from the player (a show has ended) goes to the
// slideshow's hook.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/console_context.h"
#include "console/output/player_process.h"

namespace zeb {

inline constexpr std::string_view kZeroHandleMessage = "Bluff Titler could not be loaded - Zero handle returned";
inline constexpr std::string_view kBluffStartFailedMessage = "Error while trying to open Bluff Player";
inline constexpr int kCopyDataShowFile = 10000;
// The console's player panel, as the start parameters name it.
inline constexpr int kBluffPanelId = 1;

class BluffLink {
 public:
  explicit BluffLink(ConsoleContext& ctx);
  ~BluffLink();
  BluffLink(const BluffLink&) = delete;
  BluffLink& operator=(const BluffLink&) = delete;

  // Start-up: runs the player program and sends the start parameters (the
  // show file "zeb.bt" of the templates folder and the panel). On failure
  // shows "Error while trying to open Bluff Player" and returns false.
  bool Start(const std::string& program);
  // The player was started and has not gone since.
  bool running() const { return player_ != nullptr && !player_gone_; }
  // Close: ends the player (it sees its input close first).
  void Close() {
    player_.reset();
    handle_ = 0;
    player_gone_ = false;
  }

  // The handle the player reported; 0 until then and after it has gone.
  std::int64_t BluffTitlerHandle() const { return handle_; }

  // Hands the player one file path (copy-data command 10000); the
  // zero-handle message when no player has reported.
  void SendToBluffTitler(const std::string& text);
  // Makes the player load a show file: stop, blank show, stop, the file.
  void LoadIntoBluffTitler(const std::string& file);
  // The two window messages, both parameters 0; nothing without a handle.
  void SendBluffTitlerStart();
  void SendBluffTitlerStop();

  // The slideshow's end-of-show step (runs on every "BluffTitlerStop" from
  // the player; the slideshow decides whether it applies).
  void set_on_show_ended(std::function<void()> hook) { on_show_ended_ = std::move(hook); }

  // One line from the player (public for the tests of the protocol).
  void OnPlayerLine(const std::string& line);

  // Every command line sent, in order (for the console's own checks).
  const std::vector<std::string>& sent() const { return sent_; }

 private:
  void Send(const nlohmann::json& command);
  void SendMessage(const char* name);

  ConsoleContext& ctx_;
  std::unique_ptr<PlayerProcess> player_;
  std::int64_t handle_ = 0;
  bool player_gone_ = false;
  bool start_seen_ = false;
  std::function<void()> on_show_ended_;
  std::vector<std::string> sent_;
};

}  // namespace zeb
