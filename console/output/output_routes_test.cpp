/*
 * Checks the output page, template, quick image and screen routes by sending HTTP requests to a
 * running test server. The base fixture fills a test data home with small files, installs an
 * Output over it and hands all output routes to the server harness. Tests prepare state on the
 * loop thread through harness.on_loop, then compare status, headers, bodies and the files the
 * routes write. Two derived fixtures pass other server options, to see what devices other than the
 * PC get of the guests' files.
 */
#include "console/output/output_routes.h"


#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "console/output/output.h"
#include "console/server/browser_session.h"
#include "console/server/testing/lan_address.h"
#include "console/server/testing/server_harness.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::ServerHarness;
using testing::PutFile;
using testing::TestConsole;
using nlohmann::json;

// The member order at the end matters: output is built from console.ctx(), and the harness routes
// refer to both. Members are destroyed in reverse, so the harness goes first, while what its
// routes use still exists.
class OutputRoutesTest : public ::testing::Test {
 protected:
  // The options are a parameter so that a derived fixture can change the listening address or the
  // rule for which address is the PC and keep the same files and routes.
  explicit OutputRoutesTest(ServerOptions server_options = {})
      : console([](const DataHome& home) {
          PutFile(home.emoticons() / "happy.png", "PNG");
          PutFile(home.conf() / "Splash Background" / "splashscreen.jpg", "JPG");
          PutFile(home.templates() / "Blue" / "6 MSG.htm", "<html><head></head><body><#msg1></body></html>");
          PutFile(home.templates() / "Blue" / "blue.css", "body{}");
          PutFile(home.templates() / "flash.htm", "<html><head><title>x</title></head><embed src=\"<#flashfile>\"></html>");
          // The section name is the description the routes take ("Six"); the file value keeps
          // backslashes, the form that Render passes on as well.
          PutFile(home.templates() / "Templates.ini", "[Six]\r\nfile=Blue\\6 MSG.htm\r\ntype=messages\r\n");
          PutFile(home.root() / "web" / "ruffle" / "ruffle.js", "// player");
          PutFile(home.root() / "web" / "output-sw.js", "// worker");
        }),
        output(console.ctx()),
        harness(std::move(server_options), [this](Router& router) {
          RegisterAllOutputRoutes(router, output, console.home().root() / "web");
          // Test-only route: it grants the system right to the session of the client that calls
          // it. A test can so check the refusal first and the success afterwards with one client;
          // a new client starts without the right.
          router.add(Method::Post, "/api/test/unlock-system", [](const Request& request) {
            request.browser_session().grant("system");
            return Response::json({{"ok", true}});
          });
        }) {
    output.Install();
    // One message holds both markup and an emoticon code, so a single render shows that the first
    // is escaped while the second becomes a picture.
    console.ctx().displayed.entry(1).Msg = "<img src=x onerror=alert(1)> :)";
  }
  const DataHome& home() { return console.home(); }
  // Chooses the template, builds its page and puts it on the panel, in that order and in one loop
  // task, because the driver belongs to the loop thread. The name is in stored form, such as
  // "Blue\6 MSG.htm".
  void Render(const std::string& stored_template) {
    harness.on_loop([&] {
      output.driver.SetCurrentTemplate(stored_template);
      output.driver.UpdateHTML();
      output.driver.ShowHtmlPanel();
    });
  }

  TestConsole console;
  Output output;
  ServerHarness harness;
};

// Before the first render the page address is null and the splash picture is what a screen has to
// show. The space in its folder name comes back as %20.
TEST_F(OutputRoutesTest, RenderedPageIsServedFromItsTemplateFolder) {
  auto client = harness.client();
  auto current = client.get("/api/output/current").json();
  EXPECT_TRUE(current["url"].is_null());
  EXPECT_EQ(current["splash"], "/home-files/Conf/Splash%20Background/splashscreen.jpg");

  Render("Blue\\6 MSG.htm");
  current = client.get("/api/output/current").json();
  // The rendered page gets an address inside its template's folder, so a relative link to blue.css
  // resolves to /render/Blue/blue.css, which is fetched below. ASSERT, because the next request
  // uses this address.
  ASSERT_EQ(current["url"], "/render/Blue/output.zeb?v=1");
  const auto page = client.get(current["url"].get<std::string>());
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
  // The guest's tag arrives as &lt;img ...&gt; and is plain text, while ":)" becomes a real img
  // tag for happy.png. The template has no line end, yet the page closes with one carriage return
  // and line feed.
  EXPECT_EQ(page.body,
            "<html><head></head><body>&lt;img src=x onerror=alert(1)&gt; "
            "<img src=\"/home-files/Conf/Emoticons/happy.png\" align=\"absmiddle\"></body></html>\r\n");
  EXPECT_EQ(client.get("/render/Blue/blue.css").body, "body{}");
  EXPECT_EQ(client.get("/home-files/Conf/Emoticons/happy.png").body, "PNG");
}

TEST_F(OutputRoutesTest, FlashPagesGetThePlayer) {
  // The movie must be set before the render, which fills it in for <#flashfile>.
  harness.on_loop([&] { output.driver.pictures().FlashFile = "/x/movie.swf"; });
  Render("flash.htm");
  auto client = harness.client();
  const std::string page = client.get("/render/output.zeb").body;
  // The two searches fix the order within the head: the window.RufflePlayer settings directly
  // after the opening tag, then ruffle.js directly before the title. Both therefore come ahead of
  // the embed tag that needs them.
  EXPECT_NE(page.find("<head><script>window.RufflePlayer"), std::string::npos) << page;
  EXPECT_NE(page.find("<script src=\"/ruffle/ruffle.js\"></script><title>"), std::string::npos);
  EXPECT_EQ(client.get("/ruffle/ruffle.js").body, "// player");
  // The screens' service worker is open to them too, and checked for a new copy at each start.
  const auto worker = client.get("/output-sw.js");
  EXPECT_EQ(worker.body, "// worker");
  EXPECT_EQ(worker.header("Cache-Control"), "no-cache");
  EXPECT_EQ(WithFlashPlayer("<p>no movie</p>"), "<p>no movie</p>");
}

TEST_F(OutputRoutesTest, HomeFilesServeOnlyTheMediaFolders) {
  PutFile(home().conf() / "zebconf.ini", "secret");
  // The link has a harmless picture name inside a served folder but leads to the database outside
  // it, so a check of the requested name alone would let it through.
  fs::create_symlink(home().database(), home().emoticons() / "db.png");
  auto client = harness.client();
  // The cases are a folder that is not served, files of Conf outside the media folders, a climb
  // with "..", the link made above, a folder instead of a file, and a climb out of /render/. Any
  // status from 403 up passes, so the routes are free to answer 403 or 404.
  for (const char* path : {"/home-files/Data/zeb.db", "/home-files/Conf/zebconf.ini", "/home-files/Conf/Logs/x.ini",
                           "/home-files/Conf/Emoticons/../zebconf.ini", "/home-files/Conf/Emoticons/db.png",
                           "/home-files/Conf/Emoticons", "/render/../zebconf.ini"})
    EXPECT_GE(client.get(path).status, 403) << path;
}

// What a guest sends is judged by its file extension: a.JPG holds HTML and is still answered as
// image/jpeg, while page.html and draw.svg, which could carry scripts, get 403. Upper-case
// extensions count the same, as a.JPG and band.GIF show.
TEST_F(OutputRoutesTest, GuestsFilesAreServedOnlyAsPicturesAndFlash) {
  for (const char* folder : {"Picture Messages", "Bluetooth Received"}) {
    PutFile(home().conf() / folder / "a.JPG", "<html><script>alert(1)</script>");
    PutFile(home().conf() / folder / "m.swf", "FWS");
    PutFile(home().conf() / folder / "page.html", "<script>alert(1)</script>");
    PutFile(home().conf() / folder / "draw.svg", "<svg onload=alert(1)>");
    PutFile(home().conf() / folder / "band.png", "PNG");
    PutFile(home().conf() / folder / "band.GIF", "GIF");
  }
  auto client = harness.client();
  // A null type marks a refused file, for which the loop checks the status and skips the headers.
  const struct {
    const char* path;
    int status;
    const char* type;
  } cases[] = {
      {"/home-files/Conf/Picture%20Messages/a.JPG", 200, "image/jpeg"},
      {"/home-files/Conf/Bluetooth%20Received/a.JPG", 200, "image/jpeg"},
      {"/home-files/Conf/Picture%20Messages/m.swf", 200, "application/x-shockwave-flash"},
      {"/home-files/Conf/Picture%20Messages/page.html", 403, nullptr},
      {"/home-files/Conf/Bluetooth%20Received/page.html", 403, nullptr},
      {"/home-files/Conf/Picture%20Messages/draw.svg", 403, nullptr},
      // A vote picture the operator chose (the Voting panel offers PNG and GIF).
      {"/home-files/Conf/Picture%20Messages/band.png", 200, "image/png"},
      {"/home-files/Conf/Bluetooth%20Received/band.GIF", 200, "image/gif"},
      // The console's own panels, by name.
      {"/api/home-files/Conf/Picture%20Messages/band.png", 200, "image/png"},
      {"/api/home-files/Conf/Picture%20Messages/a.JPG", 200, "image/jpeg"},
      {"/api/home-files/Conf/Picture%20Messages/page.html", 403, nullptr},
  };
  for (const auto& c : cases) {
    const auto answer = client.get(c.path);
    EXPECT_EQ(answer.status, c.status) << c.path;
    if (!c.type) continue;
    EXPECT_EQ(answer.header("Content-Type"), c.type) << c.path;
    // With "sandbox" the browser runs no scripts if the file is opened as a document of its own;
    // "nosniff" below keeps it to the declared type, which matters for a.JPG with its HTML
    // content.
    EXPECT_EQ(answer.header("Content-Security-Policy"), "sandbox") << c.path;
    EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff") << c.path;
  }
  // The operator's own media folders keep their pages.
  PutFile(home().quick_images() / "show.html", "<p>quick</p>");
  EXPECT_EQ(client.get("/home-files/Conf/Quick%20Images/show.html").status, 200);
}

// Only 127.0.0.1 is the PC; 127.0.0.2 stands for a phone on the venue Wi-Fi.
class GuestFilesFromTheNetworkTest : public OutputRoutesTest {
 protected:
  static ServerOptions Venue() {
    ServerOptions options;
    options.listen = "0.0.0.0:0";
    options.is_this_pc = [](std::string_view address) { return address == "127.0.0.1"; };
    return options;
  }
  GuestFilesFromTheNetworkTest() : OutputRoutesTest(Venue()) {}

  // The page address a render gives the guest's photo.
  std::string Rendered(const fs::path& photo) {
    std::string address;
    // The address is made on the loop thread, where the driver lives, and copied out for the test
    // thread to use.
    harness.on_loop([&] { address = output.driver.addresses().PageAddress(photo.generic_string()); });
    return address;
  }
};

TEST_F(GuestFilesFromTheNetworkTest, AGuestsPictureIsReachedByItsTokenOnlyAndTheStoredNameIsNotFound) {
  const fs::path photo = home().conf() / "Picture Messages" / "20270103-213005.jpg";
  PutFile(photo, "JPG");
  PutFile(home().conf() / "Bluetooth Received" / "20270103-213006.jpg", "JPG");
  testing::TestHttpClient phone = harness.client();
  // Sets the source address of the phone's connections, the one is_this_pc gets to judge.
  phone.local_address = "127.0.0.2";
  // Both pictures exist, yet the phone gets 404, as for a file that is not there. The last two
  // cases try the stored name behind the guest prefix and the prefix alone: neither stands in for
  // a token.
  for (const char* stored : {"/home-files/Conf/Picture%20Messages/20270103-213005.jpg",
                             "/home-files/Conf/Bluetooth%20Received/20270103-213006.jpg",
                             "/home-files/guest/20270103-213005.jpg", "/home-files/guest/" })
    EXPECT_EQ(phone.get(stored).status, 404) << stored;
  // The console's own address for the same picture answers 401 here instead of 404; requests from
  // the PC get such pictures by name, as the table of the test above shows.
  EXPECT_EQ(phone.get("/api/home-files/Conf/Picture%20Messages/20270103-213005.jpg").status, 401);

  const std::string address = Rendered(photo);
  // rfind with start 0 can match only at the beginning, so this checks the prefix. ASSERT, because
  // the requests below depend on the address.
  ASSERT_EQ(address.rfind("/home-files/guest/", 0), 0u) << address;
  const auto shown = phone.get(address);
  EXPECT_EQ(shown.status, 200);
  EXPECT_EQ(shown.body, "JPG");
  EXPECT_EQ(shown.header("Content-Type"), "image/jpeg");
  EXPECT_EQ(shown.header("Content-Security-Policy"), "sandbox");
  // Asking again must give the same address, so that pages rendered at different times point to
  // the same one.
  EXPECT_EQ(Rendered(photo), address) << "one token per file";

  // The PC itself keeps the stored names (the operator's own console).
  EXPECT_EQ(harness.client().get("/home-files/Conf/Picture%20Messages/20270103-213005.jpg").status, 200);
  // The token works on the PC as well, so a rendered page shows the picture on either device.
  EXPECT_EQ(harness.client().get(address).status, 200);
}

// The same from this machine's own LAN address, which the server sees as
// another device by the default policy.
class GuestFilesFromTheLanTest : public OutputRoutesTest {
 protected:
  static ServerOptions OnTheLan() {
    ServerOptions options;
    // The fixture is built before the test body can skip, so a machine without a LAN address still
    // needs something to listen on: loopback.
    options.listen = testing::LanAddressOfThisMachine().value_or("127.0.0.1") + ":0";
    return options;
  }
  GuestFilesFromTheLanTest() : OutputRoutesTest(OnTheLan()) {}
};

// Unlike the fixture above, this one leaves is_this_pc at its default, so it is the built-in rule
// that has to treat the LAN address as another device.
TEST_F(GuestFilesFromTheLanTest, TheStoredNameIsNotFoundTheTokenIs) {
  const auto lan = testing::LanAddressOfThisMachine();
  if (!lan) GTEST_SKIP() << "this machine has no address beyond loopback";
  const fs::path photo = home().conf() / "Picture Messages" / "20270103-213005.jpg";
  PutFile(photo, "JPG");
  testing::TestHttpClient device = harness.client_at(*lan);
  EXPECT_EQ(device.get("/home-files/Conf/Picture%20Messages/20270103-213005.jpg").status, 404);
  std::string address;
  harness.on_loop([&] { address = output.driver.addresses().PageAddress(photo.generic_string()); });
  EXPECT_EQ(device.get(address).status, 200);
}

// One client is used throughout, since the right belongs to its session. Changing the template and
// listing the files need the right; the template lists do not.
TEST_F(OutputRoutesTest, TemplateManagerNeedsTheSystemRight) {
  auto client = harness.client();
  EXPECT_EQ(client.post("/api/templates/set", {{"description", "Six"}}).status, 403);
  EXPECT_EQ(client.get("/api/templates/files").status, 403);
  EXPECT_EQ(client.get("/api/templates").status, 200);  // the pickers of every panel

  client.post("/api/test/unlock-system", json::object());
  // The list is made from the files on disk: flash.htm appears although Templates.ini does not
  // name it, and blue.css is left out. Paths are relative to the templates folder and use forward
  // slashes.
  EXPECT_EQ(client.get("/api/templates/files").json()["files"], json::array({"Blue/6 MSG.htm", "flash.htm"}));
  auto loaded = client.post("/api/templates/load", {{"path", "flash.htm"}}).json();
  // Loading proposes a description taken from the file name without its extension: "flash.htm"
  // gives "flash".
  EXPECT_EQ(loaded, json({{"file", "flash.htm"}, {"description", "flash"}}));
  EXPECT_EQ(client.post("/api/templates/add", {{"file", "flash.htm"}, {"description", "Flashy"}, {"type", "photos"}}).status,
            200);
  // "Flashy" was added last but stands before "Six", so the list does not follow the order of
  // adding. Templates of the types photos and messages both appear in it.
  EXPECT_EQ(client.get("/api/templates").json()["lists"]["QucickTemplateCombo"], json::array({"Flashy", "Six"}));

  // An empty description is well formed but selects nothing, hence 422 with the text for the
  // operator; the number 5 further down is a mistyped field, hence 400.
  const auto refused = client.post("/api/templates/set", {{"description", ""}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], "You have not selected anything");
  EXPECT_EQ(client.post("/api/templates/set", {{"description", 5}}).status, 400);
  ASSERT_EQ(client.post("/api/templates/set", {{"description", "Six"}}).status, 200);
  // Version 1 after one accepted set: the two refused ones before it did not count.
  EXPECT_EQ(client.get("/api/output/current").json()["version"], 1);
}

TEST_F(OutputRoutesTest, QuickImagesAndCelebration) {
  auto client = harness.client();
  EXPECT_EQ(client.get("/api/quickimages").json()["buttons"].size(), 9u);
  // In turn: below the range, the celebration button, a number sent as text, and no button at all.
  for (const json& body : {json{{"button", 0}}, json{{"button", 3}}, json{{"button", "1"}}, json::object()})
    EXPECT_EQ(client.post("/api/quickimages/show", body).status, 400) << body;
  EXPECT_EQ(client.post("/api/quickimages/show", {{"button", 7}}).status, 409);  // hidden: "Not Used"
  // The screen cannot show it yet: the answer says why, and nothing was started.
  const auto refused = client.post("/api/quickimages/show", {{"button", 2}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], "The template file \"800x600\\Blue Whirl\\6 MSG.htm\" can not be found");
  harness.on_loop([&] {
    EXPECT_TRUE(console.rotation.timed_screens.empty());
    // Supplies the two things a quick screen needs, a current template that exists and the
    // full-screen page, so the same button 2 now succeeds.
    output.driver.SetCurrentTemplate("Blue\\6 MSG.htm");
    PutFile(home().templates() / "FullScreenFlash.zeb", "<#htmlcombiimage>");
  });
  EXPECT_EQ(client.post("/api/quickimages/show", {{"button", 2}}).status, 200);
  EXPECT_EQ(client.post("/api/quickimages/celebration", {{"header", "Sometimes"}}).status, 400);
  EXPECT_EQ(client.post("/api/quickimages/celebration",
                        {{"header", "Other"}, {"other", "Go Team"}, {"message", "one\ntwo"}}).status,
            200);
  // With the header "Other" the typed text "Go Team" takes its place. The line feed inside
  // "one\ntwo" is written as carriage return and line feed, and each field ends with the same
  // pair.
  EXPECT_EQ(ReadFileIfExists(home().templates() / "flashtext.txt"), "&header=Go Team\r\n&message=one\r\ntwo\r\n");
  // Two timed screens: one from button 2 and one from the celebration. The refused requests before
  // them added none.
  harness.on_loop([&] { EXPECT_EQ(console.rotation.timed_screens.size(), 2u); });
}

TEST_F(OutputRoutesTest, VideoClothFileTakesTheDisplayedMessage) {
  harness.on_loop([&] {
    // In the empty table the first message gets id 1 and the second id 2; the requests below rely
    // on that.
    console.db().execute("INSERT INTO Messages (User, Msg, State) VALUES ('Ann', 'caf\xC3\xA9 time', 'Authorised')");
    console.db().execute("INSERT INTO Messages (User, Msg, State) VALUES ('Bob', 'waiting', 'Auth')");
  });
  auto client = harness.client();
  // Message 2 exists, but its state is not "Authorised", so it is not on the screen and cannot be
  // sent.
  EXPECT_EQ(client.post("/api/output/videocloth", {{"id", 2}}).status, 404);
  ASSERT_EQ(client.post("/api/output/videocloth", {{"id", 1}}).status, 200);
  // The file holds user, colon and text in a single-byte encoding: the two UTF-8 bytes C3 A9
  // become the one byte E9.
  EXPECT_EQ(ReadFileIfExists(home().root() / "videoscreen.txt"), "Ann: caf\xE9 time");
}

TEST_F(OutputRoutesTest, ScreensReportInAndTheSystemRightListsAndNamesThem) {
  auto client = harness.client();
  EXPECT_GT(client.get("/api/output/clock").json()["now"].get<std::int64_t>(), 0);
  // Refused in turn: an id of the wrong form, an unknown kind of content, and "page" without the
  // address of the page.
  for (const json& body : {json{{"id", "x"}, {"shows", "dark"}}, json{{"id", "screen-0001"}, {"shows", "nothing"}},
                           json{{"id", "screen-0001"}, {"shows", "page"}}})
    EXPECT_EQ(client.post("/api/output/screens/report", body).status, 400) << body;
  Render("Blue\\6 MSG.htm");
  const auto reported =
      client.post("/api/output/screens/report", {{"id", "screen-0001"}, {"shows", "page"}, {"url", "/render/Blue/output.zeb?v=1"}});
  ASSERT_EQ(reported.status, 200);
  // A report needs no right and answers with the screen's name, still empty here. The last line of
  // the test gets "Bar" the same way, which is how a screen learns its name.
  EXPECT_EQ(reported.json()["name"], "");

  EXPECT_EQ(client.get("/api/output/screens").status, 403);
  EXPECT_EQ(client.post("/api/output/screens/name", {{"id", "screen-0001"}, {"name", "Bar"}}).status, 403);
  client.post("/api/test/unlock-system", json::object());
  const json screen = client.get("/api/output/screens").json()["screens"][0];
  EXPECT_EQ(screen["address"], "127.0.0.1");
  // The reported address is translated back to the stored template name. "current" is true because
  // that address is the page rendered above.
  EXPECT_EQ(screen["shows"], "Blue\\6 MSG.htm");
  EXPECT_EQ(screen["current"], true);
  // An id that never reported gives 404, while a name with a line break for a known screen gives
  // 422.
  EXPECT_EQ(client.post("/api/output/screens/name", {{"id", "screen-9999"}, {"name", "Door"}}).status, 404);
  EXPECT_EQ(client.post("/api/output/screens/name", {{"id", "screen-0001"}, {"name", "a\nb"}}).status, 422);
  ASSERT_EQ(client.post("/api/output/screens/name", {{"id", "screen-0001"}, {"name", "Bar"}}).status, 200);
  EXPECT_EQ(client.post("/api/output/screens/report", {{"id", "screen-0001"}, {"shows", "dark"}}).json()["name"], "Bar");
}

// Reading the setting is open, changing it needs the system right. The new value is then checked
// in three places: its own route, the answer the output page reads, and screens.ini, where true is
// stored as 1.
TEST_F(OutputRoutesTest, FitTemplateIsStoredAndReachesTheScreens) {
  auto client = harness.client();
  EXPECT_EQ(client.get("/api/output/fit").json()["FitTemplate"], false);
  EXPECT_EQ(client.post("/api/output/fit", {{"value", true}}).status, 403);
  client.post("/api/test/unlock-system", json::object());
  EXPECT_EQ(client.post("/api/output/fit", {{"value", "yes"}}).status, 400);
  ASSERT_EQ(client.post("/api/output/fit", {{"value", true}}).status, 200);
  EXPECT_EQ(client.get("/api/output/fit").json()["FitTemplate"], true);
  EXPECT_EQ(client.get("/api/output/current").json()["fit"], true);
  EXPECT_EQ(ReadFileIfExists(home().conf() / "screens.ini"), "[Options]\r\nFitTemplate=1\r\n");
}

}  // namespace
}  // namespace zeb
