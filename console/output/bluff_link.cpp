/*
 * Runs the player program and exchanges lines of JSON with it: commands go out through Send, and
 * the player's messages arrive in OnPlayerLine. Most commands need handle_, which the player
 * reports in its BluffTitlerStart message some time after Start. While it is 0, SendMessage does
 * nothing and SendToBluffTitler shows a warning instead of sending. When the player closes, its
 * callback sets handle_ back to 0.
 */
#include "console/output/bluff_link.h"

#include <nlohmann/json.hpp>

namespace zeb {

BluffLink::BluffLink(ConsoleContext& ctx) : ctx_(ctx) {}

BluffLink::~BluffLink() = default;

bool BluffLink::Start(const std::string& program) {
  try {
    // Thrown so that an empty setting takes the same way out as a failed start: log, message,
    // false.
    if (program.empty()) throw PlayerStartError("no player program is set");
    player_gone_ = false;
    player_ = std::make_unique<PlayerProcess>(
        ctx_.loop, program, std::vector<std::string>{},
        [this](const std::string& line) { OnPlayerLine(line); },
        [this] {
          handle_ = 0;
          player_gone_ = true;
          ctx_.logs.WriteEventLog("BluffTitler - player has closed");
        });
  } catch (const PlayerStartError& error) {
    // If the new process could not be created, player_ still holds the former one, if any; this
    // drops it.
    player_.reset();
    ctx_.logs.WriteErrorLog(std::string("BluffTitlerStart - ") + error.what());
    ctx_.ui.ShowMessage(std::string(kBluffStartFailedMessage), "error");
    return false;
  }
  // Uses Send directly, because the handle comes only with the player's answer.
  Send({{"command", "start"},
        {"show", (ctx_.home.templates() / "zeb.bt").generic_string()},
        {"window", kBluffPanelId}});
  return true;
}

void BluffLink::Send(const nlohmann::json& command) {
  // Without an indent the JSON stays on one line, as the line-based exchange needs. Invalid UTF-8
  // is replaced; by default dump would throw.
  std::string line = command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Recorded before the player is asked, so sent_ also holds commands that were not taken.
  sent_.push_back(line);
  if (player_ && !player_->Send(line)) ctx_.logs.WriteErrorLog("BluffTitler - the player did not take " + line);
}

void BluffLink::SendMessage(const char* name) {
  if (handle_ <= 0) return;
  Send({{"command", name}, {"wparam", 0}, {"lparam", 0}});
}

void BluffLink::SendBluffTitlerStart() { SendMessage("BluffTitlerStart"); }
void BluffLink::SendBluffTitlerStop() { SendMessage("BluffTitlerStop"); }

void BluffLink::SendToBluffTitler(const std::string& text) {
  if (handle_ <= 0) {
    ctx_.ui.ShowMessage(std::string(kZeroHandleMessage), "warning");
    return;
  }
  Send({{"command", "copydata"}, {"id", kCopyDataShowFile}, {"text", text}});
}

void BluffLink::LoadIntoBluffTitler(const std::string& file) {
  // The blank show replaces the current one before the new file is loaded.
  SendBluffTitlerStop();
  SendToBluffTitler((ctx_.home.templates() / "blank.bt").generic_string());
  SendBluffTitlerStop();
  SendToBluffTitler(file);
}

void BluffLink::OnPlayerLine(const std::string& line) {
  // A line that isn't JSON gives a discarded value, which is no object, so it ends up in the log
  // below.
  const auto message = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  const std::string name = message.is_object() ? message.value("message", "") : "";
  if (name == "BluffTitlerStart") {
    const auto& wparam = message.contains("wparam") ? message["wparam"] : nlohmann::json();
    // A missing or non-integer wparam counts as no handle.
    handle_ = wparam.is_number_integer() ? wparam.get<std::int64_t>() : 0;
    if (!start_seen_) {
      start_seen_ = true;
      ctx_.ui.SetTitle("Bluff Titler start received");
    }
  } else if (name == "BluffTitlerStop") {
    if (on_show_ended_) ctx_.Guarded("BluffTitlerStop - ", on_show_ended_);
  } else {
    ctx_.logs.WriteErrorLog("BluffTitler - not understood: " + line.substr(0, 200));
  }
}

}  // namespace zeb
