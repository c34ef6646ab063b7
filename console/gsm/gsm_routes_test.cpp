// The GSM link's routes through the router: the System Setup routes need the
// "system" right, answers carry the panel's state, and bad input or the
// wrong port gets a clear error.
#include "console/gsm/gsm_routes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/modem/virtual_modem.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

// Drives the routes by calling their handlers directly: the link, setup, connection test and phone
// are the real classes, and a scripted modem stands in for the device. The members are built in
// the order declared, and the later ones take references to the earlier ones, so console_ and
// modem_ must stay ahead of link_.
class GsmRoutesTest : public ::testing::Test {
 protected:
  GsmRoutesTest()
      : link_(console_.ctx(), modem_.factory(), {}),
        setup_(console_.ctx(), link_, [] { return std::vector<std::string>{"/dev/ttyUSB0", "virtual"}; }),
        test_(console_.ctx(), link_, setup_, modem_.factory()),
        phone_(console_.ctx(), link_, VirtualModemFolder::default_root(console_.home().root())) {
    setup_.FillPortList();
    setup_.LoadChoices();
    RegisterGsmRoutes(router_, link_, setup_, test_);
    RegisterTestPhoneRoutes(router_, phone_);
  }
  // Lets a worker still using the modem finish first, because the members its hand-over steps
  // refer to are destroyed right after this body.
  ~GsmRoutesTest() override { console_.loop().run_until([&] { return !link_.modem_busy(); }); }

  // Calls the route as the server would after its checks; a Refusal
  // becomes its status.
  std::pair<int, nlohmann::json> Call(Method method, const std::string& path, nlohmann::json body = nullptr) {
    auto match = router_.find(method, path);
    EXPECT_TRUE(match.route) << path;
    Request request;
    request.method = method;
    request.path = path;
    request.body = std::move(body);
    try {
      // The handler runs without a check of the route's rules, so a test about rights has to read
      // rules.right from the route itself.
      Response response = match.route->handler(request);
      return {response.status, nlohmann::json::parse(response.body)};
    } catch (const Refusal& e) {
      return {e.status(), {{"error", e.what()}}};
    }
  }

  // A form whose other fields suit any port (115200 at 8N1, a number of digits only), so the port
  // alone decides whether it is taken.
  static nlohmann::json Form(std::string port) {
    return {{"port", port}, {"speed", "115200"}, {"data_bits", "8"}, {"parity", "None"},
            {"stop_bits", "1"}, {"number", "07777"}, {"pin_check", false}};
  }

  // Starts from the form that saves and replaces one field, so a refusal can only come from that
  // field.
  static nlohmann::json With(const char* key, const char* value) {
    nlohmann::json form = Form("virtual");
    form[key] = value;
    return form;
  }

  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
  SerialSetup setup_;
  ConnectionTest test_;
  TestPhone phone_;
  Router router_;
};

// Compares only the registered rules; no handler is called, so neither modem nor queue state
// matters here.
TEST_F(GsmRoutesTest, SystemSetupRoutesNeedTheSystemRightAndTheTestPhoneDoesNot) {
  for (auto [method, path] : {std::pair{Method::Get, "/api/system/serial"}, {Method::Post, "/api/system/serial/save"},
                              {Method::Post, "/api/system/serial/test"}, {Method::Get, "/api/system/sms"}}) {
    EXPECT_EQ(router_.find(method, path).route->rules.right, "system") << path;
  }
  for (auto [method, path] : {std::pair{Method::Get, "/api/testphone"}, {Method::Post, "/api/testphone/sms"},
                              {Method::Get, "/api/testphone/sent"}}) {
    EXPECT_EQ(router_.find(method, path).route->rules.right, "") << path;
  }
}

TEST_F(GsmRoutesTest, SaveAnswersTheNewStateAndRefusesBadInput) {
  // The save must show in two places: "form" holds the panel's choices and "in_use" the record the
  // link works with. Polling is expected to be on in the same answer, without a turn of the loop.
  auto [status, state] = Call(Method::Post, "/api/system/serial/save", Form("virtual"));
  ASSERT_EQ(status, 200) << state;
  EXPECT_EQ(state["form"]["port"], "virtual");
  EXPECT_EQ(state["in_use"]["port"], "virtual");
  EXPECT_EQ(state["ports"], (nlohmann::json{"/dev/ttyUSB0", "virtual"}));
  EXPECT_TRUE(state["polling"]);

  // Each case pairs a body with a fragment of its message. The first two fail on the JSON itself:
  // an array instead of an object, and the number 5 where a text belongs. The two ports are both
  // absent from the fixture's list, yet a device path and a plain name get different messages.
  const std::pair<nlohmann::json, std::string> bad[] = {
      {nlohmann::json::array(), "JSON object"},
      {{{"port", 5}}, "port must be a text"},
      {Form("/dev/ttyS9"), "is not a serial port: no terminal device is there"},
      {Form("COM7"), "is not a serial port: it is not in the list"},
      {With("parity", "Even"), "8 data bits, no parity and 1 stop bit (8N1)"},
      {With("speed", "1234"), "is not a speed of the list"},
      {With("number", "07 abc"), "cannot hold letters"},
      {With("speed", ""), "Number conversion error"},
  };
  for (const auto& [body, error] : bad) {
    auto [code, answer] = Call(Method::Post, "/api/system/serial/save", body);
    // All the bad bodies share status 400, so the fragment is what shows that the right check
    // refused.
    EXPECT_EQ(code, 400) << body;
    EXPECT_NE(answer["error"].get<std::string>().find(error), std::string::npos) << answer;
  }
}

// The answer comes before the outcome: status 202 carries the waiting caption, and only after the
// loop has run until the test ends does GET show the result.
TEST_F(GsmRoutesTest, TestAnswersAtOnceAndTheOutcomeFollows) {
  auto [status, state] = Call(Method::Post, "/api/system/serial/test", Form("/dev/ttyUSB0"));
  ASSERT_EQ(status, 202) << state;
  EXPECT_EQ(state["test"]["caption"], "Please Wait...");
  // The outcome reaches the panel through the loop, so without this wait the GET below could still
  // see the test in progress.
  ASSERT_TRUE(console_.loop().run_until([&] { return !test_.running(); }));
  auto [_, after] = Call(Method::Get, "/api/system/serial");
  EXPECT_EQ(after["test"]["outcome"]["message"], "Connection successful");
  EXPECT_EQ(after["test"]["fields"]["send_delay"], "1.5");

  // An empty port means no choice was made, and it is refused in the request itself instead of as
  // a later outcome.
  auto [refused, answer] = Call(Method::Post, "/api/system/serial/test", Form(""));
  EXPECT_EQ(refused, 400);
  EXPECT_EQ(answer["error"], "Select a serial port");
}

TEST_F(GsmRoutesTest, TestPhoneNeedsTheVirtualModem) {
  // No serial record has been set on the link yet, so a complete and valid SMS is still refused
  // with 409, a conflict with the current state and not a fault in the body.
  auto [refused, answer] = Call(Method::Post, "/api/testphone/sms", {{"number", "+441111"}, {"text", "hi"}});
  EXPECT_EQ(refused, 409);
  EXPECT_NE(answer["error"].get<std::string>().find("\"virtual\""), std::string::npos);
  EXPECT_EQ(Call(Method::Get, "/api/testphone").second["available"], false);

  // Sets the port straight on the link, without the save route, so the same request can now
  // succeed. The next call leaves out "text" and gets 400, which shows that the body is checked
  // too.
  link_.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});
  EXPECT_EQ(Call(Method::Post, "/api/testphone/sms", {{"number", "+441111"}}).first, 400);
  auto [stored, put] = Call(Method::Post, "/api/testphone/sms", {{"number", "+441111"}, {"text", "hi"}});
  EXPECT_EQ(stored, 200);
  EXPECT_EQ(put["stored"], true);
  // The SMS above went into the virtual inbox, the incoming side, so the list of sent messages
  // stays empty.
  EXPECT_EQ(Call(Method::Get, "/api/testphone/sent").second["sent"], nlohmann::json::array());
}

TEST_F(GsmRoutesTest, GridsCarryTheHeaderAndTheRows) {
  // The row stays in the queue because the loop does not run before the GET, so no send timer can
  // fire. Even if one did, SendNextSMS returns while the port is empty.
  link_.QueueSMS("+441111", "waiting");
  auto [status, grids] = Call(Method::Get, "/api/system/sms");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(grids["header"], (nlohmann::json{"User Number", "MSG"}));
  EXPECT_EQ(grids["queue"], (nlohmann::json{{{"number", "+441111"}, {"text", "waiting"}}}));
  EXPECT_EQ(grids["queue_count"], 1);
  EXPECT_EQ(grids["sent"], nlohmann::json::array());
  EXPECT_EQ(grids["failed"], nlohmann::json::array());
}

TEST_F(GsmRoutesTest, ModemStateIsOpenToTheConsoleWithoutARight) {
  const Route* route = router_.find(Method::Get, "/api/gsm/modem").route;
  ASSERT_TRUE(route);
  EXPECT_EQ(route->rules.right, "");
  EXPECT_EQ(Call(Method::Get, "/api/gsm/modem").second["state"], "no_port");

  // Scripts the next connect to fail with code 2014, which the link has to turn into the state
  // "pin_needed" and not into a general failure.
  modem_.connect_error_code = 2014;
  modem_.connect_ok = false;
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  // Calls the poll timer's handler by hand, so the test need not move the clock; the worker's
  // result then arrives while the loop runs.
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
  auto [status, modem] = Call(Method::Get, "/api/gsm/modem");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(modem["state"], "pin_needed");
  EXPECT_EQ(modem["port"], "/dev/ttyUSB0");
  EXPECT_EQ(modem["detail"], "Error (2014): SIM PIN required");
  // Only the shape of the time is checked, since its value depends on the clock.
  EXPECT_THAT(modem["since"].get<std::string>(), ::testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}"));
}

TEST_F(GsmRoutesTest, APinIsTakenOnlyWhileTheSimAsksAndIsNeverSentBack) {
  EXPECT_EQ(router_.find(Method::Post, "/api/gsm/pin").route->rules.right, "system");
  EXPECT_EQ(router_.find(Method::Post, "/api/gsm/pin/forget").route->rules.right, "system");
  // The first poll uses the modem as scripted by default, so the link is not asking for a PIN.
  // "1234" is well formed, and the 400 below therefore comes from the modem's state alone.
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
  auto [status, answer] = Call(Method::Post, "/api/gsm/pin", {{"pin", "1234"}, {"keep", true}});
  EXPECT_EQ(status, 400);
  EXPECT_EQ(answer["error"], "The SIM does not ask for its PIN now.");

  modem_.connect_error_code = 2014;
  modem_.connect_ok = false;
  // Moves time on by one poll interval so that the link meets the modem again, now with the
  // failing connect.
  console_.loop().advance(GsmLink::kPollInterval);
  ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
  EXPECT_EQ(Call(Method::Get, "/api/gsm/modem").second["pin"]["asked"], true);
  // The SIM asks by now, so these refusals are about the digits: "12a4" has a letter, "123" is one
  // digit short, "123456789" has nine digits, one too many, and the last has none.
  for (const nlohmann::json& bad : {nlohmann::json{{"pin", "12a4"}}, nlohmann::json{{"pin", "123"}},
                                    nlohmann::json{{"pin", "123456789"}}, nlohmann::json{{"pin", ""}}}) {
    auto [code, refusal] = Call(Method::Post, "/api/gsm/pin", bad);
    EXPECT_EQ(code, 400) << bad;
    EXPECT_EQ(refusal["error"], "A PIN has 4 to 8 digits.") << bad;
  }
  // The loop does not run between this request and its answer, so no connect has tried the PIN
  // yet. That is why it is pending, still asked for, and not marked kept although "keep" was true.
  std::tie(status, answer) = Call(Method::Post, "/api/gsm/pin", {{"pin", "4321"}, {"keep", true}});
  EXPECT_EQ(status, 202);
  EXPECT_EQ(answer["pin"], (nlohmann::json{{"asked", true}, {"pending", true}, {"kept", false}, {"refused", false},
                                           {"refused_count", 0}}));
  // Searches the whole answer as text, so the PIN would be found under any key, not only inside
  // "pin".
  EXPECT_EQ(answer.dump().find("4321"), std::string::npos) << answer;
  EXPECT_EQ(Call(Method::Post, "/api/gsm/pin/forget").second["pin"]["kept"], false);
}

}  // namespace
}  // namespace zeb
