/*
 * Turns HTTP requests into calls on the GsmTester and its view into JSON. The GET route builds the
 * whole state anew for each request. The POST routes first read their input from the body, which
 * throws HttpError for a wrong shape, and then make the call inside Act, which turns the tester's
 * own refusals into status 400. Their OK answer says only that the call was accepted: a job runs
 * on, and its outcome is read from the state.
 */
#include "gsmtester/app/tester_routes.h"

#include <sys/utsname.h>

#include <cstdio>

#include "console/server/body_fields.h"
#include "gsmtester/engine/tester_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

// Maps stored values to what the page shows: memory "ME" becomes "Phone" and any other value
// "SIM", the reverse of SetMemory, and the sending_note flag becomes either the note's text or an
// empty one.
json ViewJson(const TesterView& view) {
  json inbox = json::array();
  for (const InboxRow& row : view.inbox) {
    inbox.push_back({{"position", row.position}, {"from", row.from}, {"message", row.message}, {"time", row.time}});
  }
  return {
      {"ports", view.ports},
      {"scanning", view.scanning},
      {"setup_enabled", view.setup_enabled},
      {"modem_list", view.modem_list},
      {"modem_list_enabled", view.modem_list_enabled},
      {"note", view.note},
      {"progress", view.progress},
      {"signal_label", view.signal_label},
      {"settings",
       {{"port", view.working.port},
        {"baud_rate", view.working.baud_rate},
        {"data_bits", view.working.data_bits},
        {"parity", view.working.parity},
        {"stop_bits", view.working.stop_bits}}},
      {"modem_chosen", view.modem_chosen},
      {"memory", view.memory == "ME" ? "Phone" : "SIM"},
      {"memory_enabled", view.memory_enabled},
      {"inbox", inbox},
      {"delete_enabled", view.delete_enabled},
      {"send_caption", view.send_caption},
      {"send_enabled", view.send_enabled},
      {"number_enabled", view.number_enabled},
      {"sending_note", view.sending_note ? std::string(tester_texts::kSendingNote) : std::string()},
      {"log", view.log},
      {"status", view.status},
  };
}

// Only TesterInputError becomes a 400 with its message; other exceptions pass through to the
// caller.
template <typename Action>
Response Act(Action action) {
  try {
    action();
  } catch (const TesterInputError& e) {
    throw HttpError(400, e.what());
  }
  return OkResponse();
}

// A missing field, a value that is no list and a list with one wrong item are refused alike. An
// empty list is accepted.
std::vector<std::string> TextList(const Request& request, const char* name) {
  const json* list = BodyField(request, name);
  if (!list || !list->is_array()) throw HttpError(400, std::string(name) + " must be a list of texts");
  std::vector<std::string> texts;
  for (const json& item : *list) {
    if (!item.is_string()) throw HttpError(400, std::string(name) + " must be a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

std::vector<int> NumberList(const Request& request, const char* name) {
  const json* list = BodyField(request, name);
  if (!list || !list->is_array()) throw HttpError(400, std::string(name) + " must be a list of whole numbers");
  std::vector<int> numbers;
  for (const json& item : *list) {
    // JSON numbers written with a fraction are refused too, so 2.0 does not pass for 2.
    if (!item.is_number_integer()) throw HttpError(400, std::string(name) + " must be a list of whole numbers");
    numbers.push_back(item.get<int>());
  }
  return numbers;
}

}  // namespace

std::string TesterCaption() {
  std::string system = "Linux";
  utsname name{};
  if (::uname(&name) == 0) {
    // sscanf stops at the first part that does not fit and leaves the rest at 0: "6.1.0-13" gives
    // 6, 1, 0, and "6.1-rc2" gives 6, 1 and build 0.
    int major = 0, minor = 0, build = 0;
    std::sscanf(name.release, "%d.%d.%d", &major, &minor, &build);
    system = std::string(name.sysname) + " Version " + std::to_string(major) + "." + std::to_string(minor) +
             " Build " + std::to_string(build) + " " + name.machine;
  }
  return std::string(tester_texts::kCaptionPrefix) + ZEB_VERSION + "    " + system;
}

void RegisterTesterRoutes(Router& router, GsmTester& tester, std::string caption) {
  // The handlers keep a reference to tester, which must outlive the router; the caption is copied.
  router.add(Method::Get, "/api/tester/state", [&tester, caption](const Request&) {
    return Response::json({{"title", caption},
                           {"heading", tester_texts::kHeading},
                           {"test_text", tester_texts::kTestText},
                           {"view", ViewJson(tester.view())},
                           {"alerts", tester.alerts().ToJson()}});
  });
  router.add(Method::Post, "/api/tester/setup", [&](const Request& request) {
    const std::vector<std::string> ports = TextList(request, "ports");
    return Act([&] { tester.RunSetup(ports); });
  });
  router.add(Method::Post, "/api/tester/choose", [&](const Request& request) {
    const std::int64_t index = WholeNumber(request, "index");
    // Refused before the cast, which would turn -1 into a huge index, with the same text
    // ChooseModem has for an index past the end.
    if (index < 0) throw HttpError(400, std::string(tester_texts::kNoSuchModem));
    return Act([&] { tester.ChooseModem(static_cast<std::size_t>(index)); });
  });
  router.add(Method::Post, "/api/tester/memory", [&](const Request& request) {
    const std::string memory = RequiredText(request, "memory");
    return Act([&] { tester.SetMemory(memory); });
  });
  router.add(Method::Post, "/api/tester/send", [&](const Request& request) {
    const std::string number = Text(request, "number");
    // A send that finds another one waiting or running still answers OK; its refusal appears as a
    // warning among the alerts.
    return Act([&] { tester.SendTestSms(number); });
  });
  router.add(Method::Post, "/api/tester/delete", [&](const Request& request) {
    const std::vector<int> positions = NumberList(request, "positions");
    return Act([&] { tester.DeleteMessages(positions); });
  });
}

}  // namespace zeb
