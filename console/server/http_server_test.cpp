/*
 * Runs an HttpServer on real sockets and checks the answers a browser would get, then covers the
 * event stream and the session store. Most tests start a ServerHarness with the routes of
 * add_test_routes and call it from the test thread, through TestHttpClient, which carries a cookie
 * and its own Origin, or through RawSocketClient where the exact bytes or the state of the
 * connection matter. Sessions, event clients and the error log live on the loop thread, so tests
 * with a harness look at them inside harness.on_loop. StaticRootTest adds a throwaway front-end
 * folder and a password check, which the login tests depend on.
 */
#include "console/server/http_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/files/file_io.h"
#include "common/program/refusal.h"
#include "console/server/browser_session.h"
#include "console/server/testing/raw_socket_client.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {
namespace fs = std::filesystem;
using testing::RawSocketClient;
using testing::ServerHarness;
using testing::TestHttpClient;

// Routes of a pretend subsystem: one open call, one that echoes its input,
// one that unlocks the Manager panel and one only the unlocked panel may use.
void add_test_routes(Router& router) {
  router.add(Method::Get, "/api/thing", [](const Request&) { return Response::json({{"thing", 1}}); });
  router.add(Method::Post, "/api/echo", [](const Request& request) {
    // body is parsed JSON by the time the handler runs, so malformed input is answered with 400
    // before reaching this line.
    return Response::json({{"body", request.body}, {"q", request.param("q")}});
  });
  router.add(Method::Post, "/api/test/unlock-manager", [](const Request& request) {
    // The right lands on the session of the browser that asked, not on the server as a whole; a
    // second client stays locked.
    request.browser_session().grant("manager");
    return Response::json({{"ok", true}});
  });
  // The handler makes no check of its own: the right is tested before it is called, so reaching it
  // at all means the session held "manager".
  router.add(Method::Post, "/api/managers/secret", [](const Request&) { return Response::json({{"ok", true}}); },
             guarded_by("manager"));
  router.add(Method::Get, "/api/output/current", [](const Request&) { return Response::json({{"url", nullptr}}); },
             public_route());
  // The handlers that only throw spell out their return type, because a lambda without a return
  // statement is deduced as void and would not fit a route. Each throws a different type to pin
  // down how that type maps to a status.
  router.add(Method::Get, "/api/fails", [](const Request&) -> Response { throw HttpError(409, "busy"); });
  router.add(Method::Get, "/api/refuses",
             [](const Request&) -> Response { throw Refusal("You must select a template"); });
  // The second argument replaces the status a Refusal has otherwise: 415 here, against 422 for the
  // route above.
  router.add(Method::Get, "/api/refuses-kind", [](const Request&) -> Response { throw Refusal("Not a JPEG", 415); });
  router.add(Method::Get, "/api/bad-value", [](const Request&) -> Response { throw std::invalid_argument("no ]"); });
  router.add(Method::Get, "/api/db-fails", [](const Request&) -> Response { throw DatabaseError("disk I/O error"); });
  router.add(Method::Get, "/api/file-fails", [](const Request&) -> Response { throw FileError("cannot write x.ini"); });
  // The client must read "internal error" for this one; "boom" belongs in the error log alone.
  router.add(Method::Get, "/api/crashes", [](const Request&) -> Response { throw std::runtime_error("boom"); });
  // An int does not derive from std::exception, so only a catch-all can turn it into an answer; a
  // handler for std::exception alone would let it escape.
  router.add(Method::Get, "/api/crashes-oddly", [](const Request&) -> Response { throw 42; });
  router.add(Method::Get, "/api/later", [](const Request& request) {
    // q is copied into the closure because the inner function may run when the request is no
    // longer there. Its three paths are a throw after the route's handler has returned, a normal
    // answer, and letting go of answer without calling it, which has to end in a 500 rather than a
    // client waiting forever.
    return Response::later([q = request.param("q")](LaterAnswer answer) {
      if (q == "refuse") throw HttpError(409, "busy later");
      if (q == "answer") answer(Response::json({{"later", true}}));
      // Otherwise dropped unanswered.
    });
  });
  // path_rest is what follows the prefix, already decoded: "/api/files/a%20b/c.png" gives "a
  // b/c.png".
  router.add_prefix(Method::Get, "/api/files/", [](const Request& request) {
    return Response::json({{"rest", request.path_rest}});
  });
}

// The target goes into the request line exactly as given, neither encoded nor normalized, which
// the traversal test needs. The Host carries the port because the Host check compares it too. The
// blank line completes the request, so several results can be joined and sent at once.
std::string raw_get(const std::string& target, std::uint16_t port) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

TEST(HttpServerTest, HealthAnswersWithoutASessionAndAConsoleCallGetsOne) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient client = harness.client();
  auto health = client.get("/api/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.json(), nlohmann::json({{"ok", true}}));
  EXPECT_EQ(health.header("Content-Type"), "application/json");
  EXPECT_EQ(health.header("Set-Cookie"), "") << "a public route keeps no session";
  harness.on_loop([&] { EXPECT_EQ(harness.server().sessions().size(), 0u); });

  auto console = client.get("/api/thing");
  // regex_match must cover the whole header, so an added or missing attribute fails the test.
  // Secure is absent because this listener speaks plain HTTP on loopback.
  EXPECT_TRUE(std::regex_match(console.header("Set-Cookie"),
                               std::regex("zeb_session=[0-9a-f]{64}; HttpOnly; SameSite=Strict; Path=/")))
      << console.header("Set-Cookie");
  // The browser keeps its session: no new cookie on the next request.
  EXPECT_EQ(client.get("/api/thing").header("Set-Cookie"), "");
  // Two console calls, one session: the second was recognized by its cookie instead of getting a
  // session of its own.
  harness.on_loop([&] { EXPECT_EQ(harness.server().sessions().size(), 1u); });
}

TEST(HttpServerTest, APortThatIsTakenIsReportedWithTheProgramHoldingIt) {
  ServerHarness first;
  RealEventLoop loop;
  Router router;
  EventStream events(loop);
  ServerOptions options;
  options.listen = "127.0.0.1:" + std::to_string(first.port());
  // This loop is never run. start() binds before it returns, so the taken port shows up as an
  // exception right here, with no accept or timer needed.
  HttpServer second(loop, router, events, options);
  try {
    second.start();
    // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it.
    ADD_FAILURE() << "listened on a taken port";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("(held by "), std::string::npos) << e.what();
    // Both servers live in this process, so the holder named in the message must be the test's own
    // pid.
    EXPECT_NE(std::string(e.what()).find(", pid " + std::to_string(::getpid()) + ")"), std::string::npos) << e.what();
  }
}

TEST(HttpServerTest, TheCookieNameIsTheProgramsOwn) {
  ServerOptions options;
  options.cookie_name = "zeb_bulksender_session";
  ServerHarness harness(options, add_test_routes);
  TestHttpClient browser = harness.client();
  EXPECT_EQ(browser.get("/api/thing").status, 200);
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(browser.cookie().rfind("zeb_bulksender_session=", 0), 0u) << browser.cookie();
  // The console's cookie on the same host is not this program's.
  TestHttpClient other = harness.client();
  // The id after '=' is a live one; only the cookie's name is wrong. A new Set-Cookie in the
  // answer therefore proves that the name alone decided.
  other.set_cookie("zeb_session=" + browser.cookie().substr(browser.cookie().find('=') + 1));
  EXPECT_NE(other.get("/api/thing").header("Set-Cookie"), "") << "not taken for this program's session";
}

TEST(HttpServerTest, KeepsTheConnectionOpenForFurtherRequests) {
  ServerHarness harness;
  RawSocketClient raw(harness.port());
  // Both requests go out in one write, so the second may already be buffered while the first is
  // being answered. It must be neither lost nor answered on another connection.
  raw.send(raw_get("/api/health", harness.port()) + raw_get("/api/health", harness.port()));
  ASSERT_TRUE(raw.read_until([](const std::string& received) {
    // [^]* also matches line breaks, which a dot would not. Asking for the body after the second
    // status line keeps the read going until the second answer is complete.
    return std::regex_search(received, std::regex("HTTP/1.1 200[^]*HTTP/1.1 200[^]*\\{\"ok\":true\\}"));
  })) << raw.received();
  EXPECT_FALSE(raw.closed());
}

TEST(HttpServerTest, ErrorsAreJsonWithAnErrorText) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient client = harness.client();
  // One client runs the rows in order, so each row also shows that the failure before it left the
  // server working. "/api/thing" exists for GET only, hence 405 for a POST, while an unknown path
  // gives 404.
  struct Case {
    Method method;
    const char* target;
    std::string body;
    int status;
    const char* error;
  } cases[] = {
      {Method::Get, "/api/nothing-here", "", 404, "not found"},
      {Method::Post, "/api/thing", "{}", 405, "method not allowed"},
      {Method::Post, "/api/echo", "{not json", 400, "invalid JSON"},
      {Method::Get, "/api/fails", "", 409, "busy"},
      {Method::Get, "/api/refuses", "", 422, "You must select a template"},
      {Method::Get, "/api/refuses-kind", "", 415, "Not a JPEG"},
      {Method::Get, "/api/bad-value", "", 400, "no ]"},
      {Method::Get, "/api/db-fails", "", 500, "disk I/O error"},
      {Method::Get, "/api/file-fails", "", 500, "cannot write x.ini"},
      {Method::Get, "/api/crashes", "", 500, "internal error"},
      {Method::Get, "/api/crashes-oddly", "", 500, "internal error"},
      {Method::Get, "/api/later?q=refuse", "", 409, "busy later"},
      {Method::Get, "/api/later?q=drop", "", 500, "internal error"},
      {Method::Get, "/api/nothing-here", "", 404, "not found"},  // and the server still answers
  };
  for (const auto& c : cases) {
    // A row without a body is sent without a Content-Type as well.
    auto response = client.request(c.method, c.target, c.body, c.body.empty() ? "" : "application/json");
    EXPECT_EQ(response.status, c.status) << c.target;
    // The whole object is compared, not just the error field, so any further detail leaking into
    // an answer fails the row.
    EXPECT_EQ(response.json(), nlohmann::json({{"error", c.error}})) << c.target;
  }
}

// A refusal is the operator's to read; a failed store or a crash is the
// error log's as well, named by the request.
TEST(HttpServerTest, OnlyFailuresReachTheErrorLog) {
  std::vector<std::string> logged;  // written on the loop thread, read there
  ServerOptions options;
  // The callback writes through a reference, so logged has to be declared before the harness and
  // thereby outlive the server that calls it.
  options.log_error = [&logged](const std::string& text) { logged.push_back(text); };
  ServerHarness harness(options, add_test_routes);
  TestHttpClient client = harness.client();
  for (const char* target : {"/api/refuses", "/api/fails", "/api/bad-value", "/api/db-fails", "/api/crashes"})
    client.get(target);
  // Five requests fail but two lines are expected: 422, 409 and 400 are answers meant for the
  // user. The crash is logged with its real text, which its client never sees.
  harness.on_loop([&] {
    EXPECT_EQ(logged, (std::vector<std::string>{"GET /api/db-fails - disk I/O error", "GET /api/crashes - boom"}));
  });
}

TEST(HttpServerTest, HandlersGetDecodedPathQueryAndJsonBody) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient client = harness.client();
  // In the query '+' stands for a space and %21 for '!', so "two+words%21" must arrive as "two
  // words!".
  auto echo = client.post("/api/echo?q=two+words%21", {{"name", "Friday"}});
  ASSERT_EQ(echo.status, 200) << echo.body;
  EXPECT_EQ(echo.json()["body"]["name"], "Friday");
  EXPECT_EQ(echo.json()["q"], "two words!");
  auto prefixed = client.get("/api/files/a%20b/c.png");
  EXPECT_EQ(prefixed.json()["rest"], "a b/c.png");
  EXPECT_EQ(client.get("/api/later?q=answer").json()["later"], true);
}

TEST(HttpServerTest, RefusesAForeignHost) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient client = harness.client();
  // The first Host has a foreign name with the right port, the second the right address with a
  // wrong port; either mismatch is enough for a refusal.
  for (const std::string& host : {"rebound.example:" + std::to_string(harness.port()), std::string("127.0.0.1:1")}) {
    auto response = client.get("/api/thing", {{"Host", host}});
    EXPECT_EQ(response.status, 403) << host;
    EXPECT_EQ(response.json()["error"], "host not allowed");
  }
  EXPECT_EQ(client.get("/api/thing", {{"Host", "localhost:" + std::to_string(harness.port())}}).status, 200);
}

TEST(HttpServerTest, RefusesTwoHostHeaders) {
  ServerHarness harness({}, add_test_routes);
  const std::string own = "127.0.0.1:" + std::to_string(harness.port());
  // Even two identical Host headers are refused, so no code further on has to choose between them.
  // The status is 400, for a malformed request, and not the 403 of a foreign host.
  for (const std::string& second : {own, std::string("rebound.example")}) {
    RawSocketClient raw(harness.port());
    raw.send("GET /api/thing HTTP/1.1\r\nHost: " + own + "\r\nHost: " + second + "\r\n\r\n");
    ASSERT_TRUE(raw.read_until_contains("\r\n\r\n")) << raw.received();
    EXPECT_EQ(raw.received().rfind("HTTP/1.1 400", 0), 0u) << second << ": " << raw.received();
  }
}

TEST(HttpServerTest, RefusesStateChangingRequestsFromOtherOrigins) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient client = harness.client();
  const std::string own = client.origin();
  // headers replace or add to what the client sends by itself. An empty Origin makes the server
  // judge by the Referer, and with neither to go by, a state-changing request is refused.
  struct Case {
    HeaderMap headers;
    int status;
  } cases[] = {
      {{}, 200},  // the client's own Origin
      {{{"Origin", "http://evil.example"}}, 403},
      {{{"Origin", ""}, {"Referer", own + "/"}}, 200},
      {{{"Origin", ""}, {"Referer", "http://evil.example/form"}}, 403},
      {{{"Origin", ""}}, 403},
  };
  for (const auto& c : cases) {
    auto response = client.post("/api/echo", {{"a", 1}}, c.headers);
    EXPECT_EQ(response.status, c.status) << response.body;
    if (c.status == 403) {
      EXPECT_EQ(response.json()["error"], "cross-origin request refused");
    }
  }
  // Reading is not refused for a missing Origin: a typed address sends none.
  EXPECT_EQ(client.get("/api/thing").status, 200);
}

TEST(HttpServerTest, GuardedRouteNeedsTheRightInThisBrowserSession) {
  ServerHarness harness({}, add_test_routes);
  TestHttpClient operator_browser = harness.client();
  TestHttpClient other_browser = harness.client();

  auto locked = operator_browser.post("/api/managers/secret", {});
  EXPECT_EQ(locked.status, 403);
  EXPECT_EQ(locked.json(), nlohmann::json({{"error", "locked"}}));

  ASSERT_EQ(operator_browser.post("/api/test/unlock-manager", {}).status, 200);
  EXPECT_EQ(operator_browser.post("/api/managers/secret", {}).status, 200);
  EXPECT_EQ(operator_browser.get("/api/login").json()["rights"], nlohmann::json({"manager"}));

  // Gives the second browser a session first, so the 403 that follows is about the missing right
  // and not about a missing session.
  other_browser.get("/api/thing");
  EXPECT_EQ(other_browser.post("/api/managers/secret", {}).status, 403);

  // Revoking (the panel is left) locks it again.
  harness.on_loop([&] {
    // Cuts "zeb_session=" off the cookie, leaving the id under which the store keeps the session.
    auto id = operator_browser.cookie().substr(std::string("zeb_session=").size());
    harness.server().sessions().find(id)->revoke("manager");
  });
  EXPECT_EQ(operator_browser.post("/api/managers/secret", {}).status, 403);
}

// Builds a small front end on disk for each test, with a file outside its root that must never be
// served. The folder is made anew in SetUp and removed in TearDown.
class StaticRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test's name keep test processes running side by side out of each other's
    // folders.
    base_ = fs::temp_directory_path() / ("zeb-dist-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that crashed under the same name may have left.
    fs::remove_all(base_);
    dist_ = base_ / "dist";
    fs::create_directories(dist_ / "assets");
    write(dist_ / "index.html", "<html>console</html>");
    write(dist_ / "output.html", "<html>output</html>");
    write(dist_ / "login.html", "<html>login</html>");
    write(dist_ / "assets" / "output.js", "let screen = 1;");
    // Each byte is the digit of its own offset, so a range answer shows at a glance whether its
    // bounds are right.
    write(dist_ / "assets" / "clip.mp4", "0123456789");
    // Lies beside dist, one level above the served root, where a successful "../" would find it.
    write(base_ / "secret.txt", "the secret");
    // The link's own path is inside the root and only its target is outside, so a check of the
    // path's text alone would let it through.
    fs::create_symlink(base_ / "secret.txt", dist_ / "assets" / "link.txt");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  ServerOptions options(const std::string& listen = "127.0.0.1:0") {
    ServerOptions o;
    o.listen = listen;
    o.static_root = dist_;
    // The inner function copies the password, since it runs later on a worker when the reference
    // may no longer be valid. The flag for the PC itself is ignored: the same password counts from
    // everywhere.
    o.check_login = [](const std::string& password, bool) { return PasswordCheck([=] { return password == "right one"; }); };
    return o;
  }

  fs::path base_;
  fs::path dist_;
};

TEST_F(StaticRootTest, ServesThePagesAndAssets) {
  ServerHarness harness(options(), add_test_routes);
  TestHttpClient client = harness.client();
  struct Case {
    const char* target;
    const char* body;
    const char* type;
  } cases[] = {
      {"/", "<html>console</html>", "text/html; charset=utf-8"},
      {"/output", "<html>output</html>", "text/html; charset=utf-8"},
      {"/assets/output.js", "let screen = 1;", "text/javascript; charset=utf-8"},
  };
  for (const auto& c : cases) {
    auto response = client.get(c.target);
    EXPECT_EQ(response.status, 200) << c.target;
    EXPECT_EQ(response.body, c.body) << c.target;
    EXPECT_EQ(response.header("Content-Type"), c.type) << c.target;
  }
  // Both bounds are inclusive: 2-5 is four bytes, and the 10 after the slash in Content-Range is
  // the size of the whole file.
  auto range = client.get("/assets/clip.mp4", {{"Range", "bytes=2-5"}});
  EXPECT_EQ(range.status, 206);
  EXPECT_EQ(range.body, "2345");
  EXPECT_EQ(range.header("Content-Range"), "bytes 2-5/10");
}

TEST_F(StaticRootTest, RefusesTraversalAndSymlinkEscapes) {
  ServerHarness harness(options(), add_test_routes);
  // The targets try the same escape as plain dots, encoded dots, encoded slashes and an encoded
  // backslash, plus the symlink. A check made before decoding would miss the encoded ones.
  for (const char* target : {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt",
                             "/assets/%2E%2E%2F%2E%2E%2Fsecret.txt", "/assets/link.txt", "/..%5csecret.txt"}) {
    // A raw socket sends the dots as they stand, where an HTTP client might fold them away before
    // the server saw them. Each target gets a fresh connection, so received() holds one answer
    // only.
    RawSocketClient raw(harness.port());
    raw.send(raw_get(target, harness.port()));
    ASSERT_TRUE(raw.read_until_contains("\"error\"")) << target << ": " << raw.received();
    EXPECT_EQ(raw.received().find("the secret"), std::string::npos) << target;
    EXPECT_TRUE(raw.received().rfind("HTTP/1.1 403", 0) == 0 || raw.received().rfind("HTTP/1.1 404", 0) == 0)
        << target << ": " << raw.received();
  }
}

TEST_F(StaticRootTest, LoopbackListenerNeedsNoLogin) {
  ServerHarness harness(options(), add_test_routes);
  TestHttpClient client = harness.client();
  EXPECT_EQ(client.get("/api/thing").status, 200);
  // logged_in is true although nobody logged in: where no login is required, every browser counts
  // as logged in. rights stays empty all the same, so guarded panels remain locked.
  EXPECT_EQ(client.get("/api/login").json(),
            nlohmann::json({{"login_required", false},
                            {"logged_in", true},
                            {"paired", false},
                            {"rights", nlohmann::json::array()},
                            {"passwords", {"system", "manager", "master"}}}));
}

TEST_F(StaticRootTest, NonLoopbackListenerNeedsALoginForConsolePagesAndCalls) {
  ServerHarness harness(options("0.0.0.0:0"), add_test_routes);
  TestHttpClient browser = harness.client();

  EXPECT_EQ(browser.get("/api/thing").status, 401);
  EXPECT_EQ(browser.get("/api/thing").json()["error"], "login required");
  // A page is redirected to the login form, while an API call gets a plain 401 that a script can
  // handle.
  auto page = browser.get("/");
  EXPECT_EQ(page.status, 303);
  EXPECT_EQ(page.header("Location"), "/login");
  // The output screen, its code and read-only calls and the event stream stay open.
  EXPECT_EQ(browser.get("/output").status, 200);
  EXPECT_EQ(browser.get("/assets/output.js").status, 200);
  EXPECT_EQ(browser.get("/api/output/current").status, 200);
  EXPECT_EQ(browser.get("/login").status, 200);
  EXPECT_EQ(browser.get("/api/login").json()["login_required"], true);

  auto wrong = browser.post("/api/login", {{"password", "wrong"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.json()["error"], "Incorrect Password");
  EXPECT_EQ(browser.get("/api/thing").status, 401);

  const std::string before = browser.cookie();
  auto right = browser.post("/api/login", {{"password", "right one"}});
  ASSERT_EQ(right.status, 200) << right.body;
  EXPECT_NE(browser.cookie(), before);  // a new session id after login
  EXPECT_EQ(browser.get("/api/thing").status, 200);
  EXPECT_EQ(browser.get("/").status, 200);

  // Whatever cookie the browser held before the login must not gain access through it; otherwise
  // an id planted in the browser beforehand would open the console.
  TestHttpClient stale = harness.client();
  stale.set_cookie(before);
  EXPECT_EQ(stale.get("/api/thing").status, 401);

  ASSERT_EQ(browser.post("/api/logout", {}).status, 200);
  EXPECT_EQ(browser.get("/api/thing").status, 401);
}

TEST_F(StaticRootTest, RepeatedWrongPasswordsLockTheLoginForAWhile) {
  ServerHarness harness(options("0.0.0.0:0"), add_test_routes);
  TestHttpClient browser = harness.client();
  // Five wrong passwords are each still answered with 401; the lock shows from the sixth attempt
  // on.
  for (int attempt = 0; attempt < 5; ++attempt)
    EXPECT_EQ(browser.post("/api/login", {{"password", "guess"}}).status, 401);
  // The password is right this time and is refused all the same. If a correct one got through
  // during the lock, guessing could simply go on.
  auto locked = browser.post("/api/login", {{"password", "right one"}});
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(browser.get("/api/thing").status, 401);
}

// Holds a password check open on its worker and shows that the loop thread keeps serving. The
// promises make the order certain without sleeps: started tells that the check is running, release
// lets it finish.
TEST_F(StaticRootTest, OtherRequestsAreAnsweredWhileAPasswordIsChecked) {
  std::promise<void> started;
  std::promise<void> release;
  // A shared_future can be copied into both nested lambdas, which a plain future cannot.
  std::shared_future<void> released = release.get_future().share();
  ServerOptions o = options("0.0.0.0:0");
  o.check_login = [&started, released](const std::string&, bool) {
    return PasswordCheck([&started, released] {
      // A promise can be set only once, so this check works for a single login attempt.
      started.set_value();
      // The time limit lets the worker finish even if the test gives up before releasing it.
      released.wait_for(std::chrono::seconds(10));
      return false;
    });
  };
  ServerHarness harness(o, add_test_routes);
  // launch::async is needed: a deferred call would not start before get(), and started would never
  // be set.
  auto login = std::async(std::launch::async, [&] {
    TestHttpClient browser = harness.client();
    return browser.post("/api/login", {{"password", "guess"}}).status;
  });
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

  TestHttpClient output_page = harness.client();
  EXPECT_EQ(output_page.get("/api/health").status, 200);
  EXPECT_EQ(output_page.get("/output").status, 200);
  // A wait of zero seconds merely polls. Timeout means the login is still unanswered, so the
  // answers above cannot have come after the check ended.
  EXPECT_EQ(login.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the check is still running";

  release.set_value();
  EXPECT_EQ(login.get(), 401);
}

TEST(EventStreamTest, DeliversNoticesToEveryConnectedPage) {
  ServerHarness harness;
  const std::string request = raw_get("/api/events", harness.port());
  RawSocketClient first(harness.port());
  RawSocketClient second(harness.port());
  first.send(request);
  second.send(request);
  // The header comes once the page is on the stream's list.
  ASSERT_TRUE(first.read_until_contains("retry: 2000")) << first.received();
  ASSERT_TRUE(second.read_until_contains("retry: 2000")) << second.received();
  EXPECT_NE(first.received().find("Content-Type: text/event-stream"), std::string::npos);

  harness.on_loop([&] { harness.events().notify("render", {{"url", "/a\nb"}}); });
  // JSON escapes the line break inside the url, which keeps the data on one line; the empty line
  // at the end completes the event.
  const std::string expected = "event: render\ndata: {\"url\":\"/a\\nb\"}\n\n";
  EXPECT_TRUE(first.read_until_contains(expected)) << first.received();
  EXPECT_TRUE(second.read_until_contains(expected)) << second.received();
}

TEST(EventStreamTest, SendsHeartbeatsAndDropsClosedPages) {
  // The third argument shortens the heartbeat to 20 ms, so the test need not wait for the usual
  // interval.
  ServerHarness harness({}, {}, Millis(20));
  RawSocketClient page(harness.port());
  page.send(raw_get("/api/events", harness.port()));
  ASSERT_TRUE(page.read_until_contains(": heartbeat\n\n")) << page.received();
  harness.on_loop([&] { EXPECT_EQ(harness.events().client_count(), 1u); });

  page.close();
  // Starts at 1 so that the loop below asks at least once. The server learns of the closed socket
  // only some time later, hence the polling with a deadline.
  std::size_t count = 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (count != 0 && std::chrono::steady_clock::now() < deadline)
    harness.on_loop([&] { count = harness.events().client_count(); });
  EXPECT_EQ(count, 0u);
}

TEST(EventStreamTest, RefusesATopicThatWouldBreakTheStream) {
  ServerHarness harness;
  harness.on_loop([&] {
    // Written out unchecked, the line break would end the topic's line and start a second "event:"
    // line of the caller's choosing.
    EXPECT_THROW(harness.events().notify("a\nevent: forged", {}), std::invalid_argument);
    EXPECT_THROW(harness.events().notify("", {}), std::invalid_argument);
  });
}

// Works on the store directly, with three places and times passed in by hand, so the order in
// which sessions were last seen is exact without any waiting.
TEST(BrowserSessionsTest, MakesRoomOnlyWithAnonymousSessions) {
  BrowserSessions sessions(3);
  SteadyTime t0{};
  const std::string logged_in = sessions.create_logged_in(t0).id();
  auto unlocked = sessions.create(t0 + Millis(1));
  unlocked->grant("manager");
  const std::string anonymous = sessions.create(t0 + Millis(2))->id();

  // The anonymous one goes, though both privileged ones were seen earlier.
  auto newcomer = sessions.create(t0 + Millis(3));
  // The store was full with last-seen times 0, 1 and 2 ms. Going by age alone would have removed
  // the logged-in session; the anonymous one goes although it is the newest.
  ASSERT_NE(newcomer, nullptr);
  EXPECT_EQ(sessions.find(anonymous), nullptr);
  EXPECT_NE(sessions.find(logged_in), nullptr);
  EXPECT_NE(sessions.find(unlocked->id()), nullptr);

  // Every kept session privileged: an anonymous one is not kept.
  newcomer->grant("system");
  // A null result tells the caller that no session was stored, and the three privileged ones stay
  // as they are.
  EXPECT_EQ(sessions.create(t0 + Millis(4)), nullptr);
  EXPECT_EQ(sessions.size(), 3u);

  // A login may take the place of the least recently seen privileged one.
  sessions.find(logged_in)->touch(t0 + Millis(5));
  // The last-seen times are now 5 ms for the first login, 1 for the unlocked session and 3 for the
  // newcomer, so the unlocked one makes way. Without the touch, the first login, at 0, would have
  // been the one to go.
  const std::string second_login = sessions.create_logged_in(t0 + Millis(6)).id();
  EXPECT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions.find(unlocked->id()), nullptr);
  EXPECT_NE(sessions.find(logged_in), nullptr);
  EXPECT_TRUE(sessions.find(second_login)->logged_in());
}

// Requests without a cookie, as many as the store holds and more, log
// nobody out and lock no panel again.
TEST_F(StaticRootTest, CookielessRequestsEvictNoLoggedInSession) {
  ServerOptions o = options("0.0.0.0:0");
  // Ten strangers against three places: if each got a session, the operator's would soon be at
  // risk.
  o.max_sessions = 3;
  ServerHarness harness(o, add_test_routes);
  TestHttpClient operator_browser = harness.client();
  ASSERT_EQ(operator_browser.post("/api/login", {{"password", "right one"}}).status, 200);

  for (int i = 0; i < 10; ++i) {
    TestHttpClient stranger = harness.client();
    EXPECT_EQ(stranger.get("/api/health").status, 200);
    EXPECT_EQ(stranger.get("/output").status, 200);
    EXPECT_EQ(stranger.get("/api/thing").status, 401);
    // The refused console call leaves no session behind either, so strangers on this listener take
    // up no room at all.
    EXPECT_EQ(stranger.cookie(), "");
  }
  // The one session left is the operator's.
  harness.on_loop([&] { EXPECT_EQ(harness.server().sessions().size(), 1u); });
  EXPECT_EQ(operator_browser.get("/api/thing").status, 200);
}

TEST(HttpServerTest, CookielessRequestsEvictNoUnlockedSession) {
  ServerOptions o;
  o.max_sessions = 3;
  ServerHarness harness(o, add_test_routes);
  TestHttpClient operator_browser = harness.client();
  ASSERT_EQ(operator_browser.post("/api/test/unlock-manager", {}).status, 200);

  for (int i = 0; i < 10; ++i) {
    // On a loopback listener a console call keeps an anonymous session.
    TestHttpClient stranger = harness.client();
    EXPECT_EQ(stranger.get("/api/thing").status, 200);
    EXPECT_NE(stranger.cookie(), "");
  }
  // One place is the operator's unlocked session. The first two strangers take the others, and
  // from the third on each pushes out an earlier anonymous session.
  harness.on_loop([&] { EXPECT_EQ(harness.server().sessions().size(), 3u); });
  // The guarded route still opens, so the right survived along with the session.
  EXPECT_EQ(operator_browser.post("/api/managers/secret", {}).status, 200);
}

}  // namespace
}  // namespace zeb
