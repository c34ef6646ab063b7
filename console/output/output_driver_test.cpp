/*
 * Runs an OutputDriver against a test console's data home and checks what each render leaves
 * behind. The fixture puts small templates in place and fills the first displayed entry; a test
 * then picks a template, sets picture fields or settings, and calls UpdateHTML. Results are read
 * back from the written files, from page_state and last_render, and from the notices and operator
 * messages the console collected. Expected texts are exact to the byte, including the final CR LF
 * that rendered files get. The driver keeps its state between renders, so many tests render twice
 * to show what carries over and what is reset.
 */
#include "console/output/output_driver.h"

#include <map>

#include <gtest/gtest.h>

#include <regex>

#include "common/files/file_io.h"
#include "console/output/testing/test_player.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TestConsole;

// A file that is absent reads as "<missing>", so it can be told from one that exists but is empty,
// which some tests expect.
std::string Read(const fs::path& file) { return ReadFileIfExists(file).value_or("<missing>"); }

// A "&name=value&" file read as its readers do: split at "&", then at the
// first "=", then the value percent-decoded ("+" is a blank).
std::map<std::string, std::string> ReadVariables(const std::string& text) {
  // A name that occurs twice keeps its last value.
  std::map<std::string, std::string> variables;
  std::size_t start = 0;
  // The bound is "<=" so that the piece after the last "&" is looked at too; the loop ends because
  // that piece sets start to size + 1. Pieces without "=", such as the empty one before the first
  // "&" or a line end between two variables, are skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    if (const auto eq = pair.find('='); eq != std::string::npos) {
      std::string value;
      for (std::size_t i = eq + 1; i < pair.size(); ++i) {
        if (pair[i] == '+') value += ' ';
        else if (pair[i] == '%' && i + 2 < pair.size()) {
          // "%2B" gives stoi("2B", 16) = 43, which is "+". The two digits are skipped here and the
          // loop's ++i steps past the "%". Digits that are not hexadecimal make stoi throw, which
          // fails the test.
          value += static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else value += pair[i];
      }
      variables[pair.substr(0, eq)] = value;
    }
    start = end + 1;
  }
  return variables;
}

// The members' order matters: console_ is declared first, so it is built before and destroyed
// after driver_, which holds a reference to its context.
class OutputDriverTest : public ::testing::Test {
 protected:
  OutputDriverTest()
      : console_([](const DataHome& home) {
          PutFile(home.templates() / "xml.zeb", "<zeb><m><#xmlmsg1></m><i><#xmlgenderpath1></i></zeb>");
          PutFile(home.templates() / "FlashVariables.zeb", "&msg1=<#xmlmsg1>&");
          PutFile(home.templates() / "FullScreenFlash.zeb", "full:<#htmlcombiimage>");
          // The snippet patterns behind the expected <img>, <embed> and <iframe> texts; the driver
          // reads them when it is constructed, so a test that changes this file must call
          // ReloadHtmlTags.
          PutFile(home.templates() / "HTMLTags.ini",
              "[HTMLTags]\r\nImage=<img src=\"{ImageFile}\">\r\nFlashObject=<embed src=\"{flashfile}\">\r\n"
              "HtmlFrame=<iframe src=\"{HtmlFile}\"></iframe>\r\n");
          PutFile(home.templates() / "800x600" / "Blue" / "6 MSG.htm", "<p><#msg1></p><i><#gender1></i>");
          PutFile(home.templates() / "caption.htm", "[<#picturecaption>]");
          PutFile(home.templates() / "Shows" / "title.BT", "bt:<#msg1>");
        }),
        ctx_(console_.ctx()),
        driver_(ctx_) {
    // The apostrophe and the angle brackets make escaping visible: the page must show it&#39;s
    // &lt;b&gt;. Gender is left unset, which the two kinds of output treat differently.
    ctx_.displayed.entry(1).Msg = "it's <b>";
    ctx_.displayed.entry(1).Number = "x";
  }
  const DataHome& home() { return console_.home(); }
  // Counts the "render" topic alone, so notices on other topics do not disturb the tests; each
  // comparison adds 0 or 1.
  int RenderNotices() {
    int n = 0;
    for (const auto& [topic, payload] : console_.notifier().notices) n += topic == "render";
    return n;
  }

  TestConsole console_;
  ConsoleContext& ctx_;
  OutputDriver driver_;
};

TEST_F(OutputDriverTest, RendersThePageBesideItsTemplateAndThePlayerFiles) {
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  driver_.UpdateHTML();

  const fs::path page = home().templates() / "800x600" / "Blue" / "output.zeb";
  EXPECT_EQ(Read(page), "<p>it&#39;s &lt;b&gt;</p><i></i>\r\n");
  const std::string file_emoticons = home().emoticons().generic_string();
  // With no gender the player file names the blank picture by its path on disk, where the page
  // above has nothing between its tags.
  EXPECT_EQ(Read(home().conf() / "zeb.xml"),
            "<zeb><m>it&#39;s &lt;b&gt;</m><i>" + file_emoticons + "/blankgender.gif</i></zeb>\r\n");
  // The value is escaped twice: for XML first, so "<" becomes "&lt;", then for the variable
  // format, where "&" would end the value, so it becomes "%26lt;".
  EXPECT_EQ(Read(home().templates() / "FlashVariables.txt"), "&msg1=it%26#39;s %26lt;b%26gt;&\r\n");
  EXPECT_EQ(driver_.page_state().page_address, "/render/800x600/Blue/output.zeb?v=1");
  EXPECT_EQ(RenderNotices(), 1);
}

TEST_F(OutputDriverTest, PageGetsServerAddressesAndFilesGetPaths) {
  PutFile(home().templates() / "icons.htm", "<#gender1>|<#picturefile>|<#htmlimage>");
  ctx_.displayed.entry(1).Gender = "Male";
  // One picture goes into both fields, so the address and the <img> snippet must carry the same
  // token.
  driver_.pictures().PictureFile = (home().root() / "Conf" / "Picture Messages" / "a b.jpg").string();
  driver_.pictures().PictureMessageFile = driver_.pictures().PictureFile;
  driver_.SetCurrentTemplate("icons.htm");
  driver_.UpdateHTML();
  // A guest's picture by its token, the same one each time it is rendered.
  const std::string guest = driver_.addresses().guest_files().AddressOf("Conf/Picture Messages/a b.jpg");
  EXPECT_TRUE(std::regex_match(guest, std::regex("/home-files/guest/[0-9a-f]{64}\\.jpg"))) << guest;
  EXPECT_EQ(Read(home().templates() / "output.zeb"),
            "<img src=\"/home-files/Conf/Emoticons/male.png\"  > |" + guest + "|<img src=\"" + guest + "\">\r\n");
  EXPECT_NE(Read(home().conf() / "zeb.xml").find(home().emoticons().generic_string() + "/male.png"), std::string::npos);
}

// The extension test is case-sensitive: ".BT" takes the HTML path and needs no show player.
TEST_F(OutputDriverTest, UpperCaseBtTemplateIsHtml) {
  driver_.SetCurrentTemplate("Shows\\title.BT");
  driver_.UpdateHTML();
  EXPECT_EQ(Read(home().templates() / "Shows" / "output.zeb"), "bt:it&#39;s &lt;b&gt;\r\n");
  EXPECT_FALSE(fs::exists(home().templates() / "Shows" / "outputbluff.bt"));
  EXPECT_FALSE(driver_.page_state().bluff_panel);
}

TEST_F(OutputDriverTest, XmlPathNamingTheConfigurationFolderIsWrittenOnce) {
  struct Case {
    std::string xml_path;
    int zeb_xml_writes;
  };
  const fs::path elsewhere = home().root() / "players";
  fs::create_directories(elsewhere);
  // Each case is a spelling of XMLPath and the number of "zeb.xml" copies expected. Spellings of
  // the configuration folder must be recognised as the same folder, giving 1; another existing
  // folder gives 2; a folder that does not exist gets no copy and leaves 1.
  for (const Case& c : {Case{home().conf().string(), 1},                         // no trailing "/"
                        Case{home().conf().string() + "/", 1},
                        Case{home().root().string() + "//Conf", 1},              // doubled separator
                        Case{elsewhere.string(), 2},
                        Case{(home().root() / "missing").string(), 1}}) {
    ctx_.settings.setup.XMLPath = c.xml_path;
    driver_.UpdateHTML();
    int writes = 0;
    // written_files covers the last UpdateHTML alone, so the count starts afresh for each case.
    for (const auto& file : driver_.written_files()) writes += file.filename() == "zeb.xml";
    EXPECT_EQ(writes, c.zeb_xml_writes) << c.xml_path;
  }
  // The copy elsewhere dates from the fourth case and the other from the fifth; they match because
  // the displayed data did not change in between.
  EXPECT_EQ(Read(elsewhere / "zeb.xml"), Read(home().conf() / "zeb.xml"));
}

TEST_F(OutputDriverTest, CaptionShowsInOneRenderOnly) {
  driver_.SetCurrentTemplate("caption.htm");
  driver_.pictures().PictureCaption = "Happy 30th Sam";
  driver_.UpdateHTML();
  EXPECT_EQ(Read(home().templates() / "output.zeb"), "[Happy 30th Sam]\r\n");
  // The first render used up the caption, so the same template now has nothing to fill in.
  driver_.UpdateHTML();
  EXPECT_EQ(Read(home().templates() / "output.zeb"), "[]\r\n");
}

TEST_F(OutputDriverTest, MissingTemplateRefreshesThePlayerFilesAndLeavesTheScreen) {
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  driver_.UpdateHTML();
  const std::string page_before = Read(home().templates() / "800x600" / "Blue" / "output.zeb");

  ctx_.displayed.entry(1).Msg = "newer";
  driver_.pictures().PictureCaption = "kept";
  driver_.SetCurrentTemplate("800x600\\Blue\\gone.htm");
  driver_.UpdateHTML();

  EXPECT_NE(Read(home().conf() / "zeb.xml").find("<m>newer</m>"), std::string::npos);
  EXPECT_EQ(Read(home().templates() / "FlashVariables.txt"), "&msg1=newer&\r\n");
  EXPECT_EQ(Read(home().templates() / "800x600" / "Blue" / "output.zeb"), page_before);
  EXPECT_EQ(driver_.page_state().version, 1u);
  EXPECT_EQ(RenderNotices(), 1);
  // The caption is cleared by a render that reaches the page; this one did not, so it still waits
  // for the next.
  EXPECT_EQ(driver_.pictures().PictureCaption, "kept");
}

TEST_F(OutputDriverTest, TemplateThatWouldLeaveTheTemplatesFolderIsMissing) {
  PutFile(home().root() / "outside.htm", "x");
  driver_.SetCurrentTemplate("..\\..\\outside.htm");
  driver_.UpdateHTML();
  // A real file stands in the root folder, so the checks are that no page appears beside it and
  // that the version is still 0.
  EXPECT_FALSE(fs::exists(home().root() / "output.zeb"));
  EXPECT_EQ(driver_.page_state().version, 0u);
}

TEST_F(OutputDriverTest, FullScreenModeRendersTheFullScreenPageBesideTheTemplate) {
  struct Case {
    std::string file;
    std::string snippet;
  };
  const fs::path quick = home().quick_images();
  // The extension picks the snippet pattern: a movie is embedded, a page framed and a picture
  // shown as an image, with ".PNG" recognised in capitals. The blank in the folder name becomes
  // "%20".
  for (const Case& c : {Case{"how.swf", "<embed src=\"/home-files/Conf/Quick%20Images/how.swf\">"},
                        Case{"how.html", "<iframe src=\"/home-files/Conf/Quick%20Images/how.html\"></iframe>"},
                        Case{"cheers.PNG", "<img src=\"/home-files/Conf/Quick%20Images/cheers.PNG\">"}}) {
    driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
    driver_.pictures().CombiImageFile = (quick / c.file).string();
    driver_.set_full_screen_flash_mode(true);
    driver_.UpdateHTML();
    // The mode stays on until it is switched off, and would turn later renders into full-screen
    // ones.
    driver_.set_full_screen_flash_mode(false);
    EXPECT_EQ(Read(home().templates() / "800x600" / "Blue" / "output.zeb"), "full:" + c.snippet + "\r\n") << c.file;
  }
}

TEST_F(OutputDriverTest, PlayerFilesShowThePreviousHtmlRendersSnippets) {
  PutFile(home().templates() / "xml.zeb", "<#htmlcombiimage>");
  driver_.SetCurrentTemplate("caption.htm");
  driver_.pictures().CombiImageFile = "/pics/one.jpg";
  driver_.UpdateHTML();
  // The player files are written before the page, so the first render has no earlier snippet to
  // show. The text is empty and therefore gets no CR LF; the second render shows one.jpg although
  // two.jpg is already set.
  EXPECT_EQ(Read(home().conf() / "zeb.xml"), "");
  driver_.pictures().CombiImageFile = "/pics/two.jpg";
  driver_.UpdateHTML();
  EXPECT_EQ(Read(home().conf() / "zeb.xml"), "<img src=\"/pics/one.jpg\">\r\n");
}

TEST_F(OutputDriverTest, BluffTemplateIsReadAsUtf16AndHandedToThePlayer) {
  BluffLink player(ctx_);
  driver_.set_bluff(&player);
  ASSERT_TRUE(testing::StartTestPlayer(player, console_));
  // UTF-16 little-endian with its mark, padded with blanks.
  const std::u16string text = u"  show <#msg1>\r\n";
  std::string bytes = "\xFF\xFE";
  // Low byte first, to match the mark FF FE: "s" (0x73) becomes 73 00.
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  PutFile(home().templates() / "Shows" / "title.bt", bytes);
  ctx_.displayed.entry(1).Msg = "caf\xC3\xA9";
  driver_.SetCurrentTemplate("Shows\\title.bt");
  driver_.UpdateHTML();
  EXPECT_TRUE(driver_.last_render().ok);
  // The blanks and the line end around the text are trimmed and one CR LF is added back. The é
  // arrives as the UTF-8 bytes C3 A9 and leaves as the single Windows-1252 byte E9.
  EXPECT_EQ(Read(home().templates() / "Shows" / "outputbluff.bt"), "show caf\xE9\r\n");
  EXPECT_TRUE(driver_.page_state().bluff_panel);
  player.Close();
}

TEST_F(OutputDriverTest, BluffTemplateWithoutAPlayerKeepsTheLastPageAndSaysSoOnce) {
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  driver_.UpdateHTML();
  const OutputPageState before = driver_.page_state();
  PutFile(home().templates() / "Shows" / "title.bt", "show <#msg1>");
  driver_.SetCurrentTemplate("Shows\\title.bt");
  driver_.UpdateHTML();
  driver_.UpdateHTML();  // the next rotation step

  EXPECT_FALSE(driver_.last_render().ok);
  EXPECT_EQ(driver_.last_render().reason, kNoShowPlayer);
  EXPECT_FALSE(driver_.page_state().bluff_panel);
  EXPECT_EQ(driver_.page_state().page_address, before.page_address);
  EXPECT_EQ(RenderNotices(), 1);
  EXPECT_FALSE(fs::exists(home().templates() / "Shows" / "outputbluff.bt"));
  // Two failed renders for the same reason leave one message for the operator.
  ASSERT_EQ(ctx_.ui.pending_messages().size(), 1u);
  EXPECT_EQ(ctx_.ui.pending_messages()[0].text, kNoShowPlayer);
}

TEST_F(OutputDriverTest, FlashVariablesKeepEveryValueWhole) {
  PutFile(home().templates() / "FlashVariables.zeb", "&user1=<#xmluser1>&\r\n&msg1=<#xmlmsg1>&\r\n&sendmsg=<#sendmsg>&");
  ctx_.displayed.entry(1).User = "A+B";
  ctx_.displayed.entry(1).Msg = "50% off & free=yes";
  ctx_.settings.setup.MessageText = "Text";
  ctx_.settings.setup.Number = "07700 900123";
  driver_.UpdateHTML();

  const std::string file = Read(home().templates() / "FlashVariables.txt");
  // "+", "%", "&" and "=" are encoded because a reader would take them as part of the format;
  // blanks stay as they are. "50% off & free=yes" first becomes "50% off &amp; free=yes" and then
  // "50%25 off %26amp; free%3Dyes".
  EXPECT_EQ(file, "&user1=A%2BB&\r\n&msg1=50%25 off %26amp; free%3Dyes&\r\n&sendmsg=Text 07700 900123&\r\n");
  const auto variables = ReadVariables(file);
  EXPECT_EQ(variables.at("user1"), "A+B");
  EXPECT_EQ(variables.at("msg1"), "50% off &amp; free=yes");  // the tag's text, escaped for XML as before
  EXPECT_EQ(variables.at("sendmsg"), "Text 07700 900123");
}

TEST_F(OutputDriverTest, WriteFailureIsLoggedAndToldOnce) {
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  // A folder that is not empty takes the page's name, so the file cannot be put in place and the
  // write fails.
  fs::create_directories(home().templates() / "800x600" / "Blue" / "output.zeb" / "blocker");
  driver_.UpdateHTML();
  console_.loop().advance(Millis(1000));  // log entries are keyed by the time
  driver_.UpdateHTML();
  // The message is held back when the same failure repeats, but the log gets a line for each.
  EXPECT_EQ(ctx_.ui.pending_messages().size(), 1u);
  EXPECT_EQ(console_.ErrorLogLines().size(), 2u);
}

TEST_F(OutputDriverTest, WriteFailureIsToldEvenWhenTheErrorLogCannotBeWritten) {
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  fs::create_directories(home().templates() / "800x600" / "Blue" / "output.zeb" / "blocker");
  fs::create_directories(console_.logs().error_log_path());  // the log refuses every write
  driver_.UpdateHTML();
  // Telling the operator must not depend on the log entry having succeeded.
  EXPECT_EQ(ctx_.ui.pending_messages().size(), 1u);
}

TEST_F(OutputDriverTest, FirstOutputTickShowsTheHtmlPanel) {
  EXPECT_FALSE(driver_.page_state().html_panel_shown);
  driver_.ShowHtmlPanel();
  driver_.ShowHtmlPanel();
  EXPECT_TRUE(driver_.page_state().html_panel_shown);
  // The second call changes nothing and so publishes nothing.
  EXPECT_EQ(RenderNotices(), 1);
}

TEST_F(OutputDriverTest, EveryNoticeSaysWhenScreensSwitchAndWhatSizeThePageWasMadeFor) {
  auto last_notice = [&] { return console_.notifier().notices.back().second; };
  auto millis = [](WallTime t) { return std::chrono::duration_cast<Millis>(t.time_since_epoch()).count(); };
  driver_.ShowHtmlPanel();
  driver_.SetCurrentTemplate("800x600\\Blue\\6 MSG.htm");
  driver_.UpdateHTML();
  // No lead is set in the fixture, so the full kShowAhead of 1000 ms applies.
  EXPECT_EQ(last_notice()["show_at"], millis(console_.loop().wall_now() + kShowAhead));
  EXPECT_EQ(last_notice()["size"], nlohmann::json({{"width", 800}, {"height", 600}}));
  EXPECT_EQ(last_notice()["fit"], false);
  EXPECT_EQ(driver_.DescribePage(last_notice()["url"].get<std::string>()), "800x600\\Blue\\6 MSG.htm");
  EXPECT_TRUE(driver_.IsCurrentPage(last_notice()["url"].get<std::string>()));

  console_.loop().advance(Millis(250));
  driver_.SetFitTemplate(true);
  EXPECT_EQ(last_notice()["fit"], true);
  // A changed setting is published with a fresh switch time, counted from the clock 250 ms later,
  // not the one of the render before.
  EXPECT_EQ(last_notice()["show_at"], millis(console_.loop().wall_now() + kShowAhead));

  // A full-screen picture fills any screen as it is.
  PutFile(home().quick_images() / "cheers.png", "PNG");
  driver_.pictures().CombiImageFile = (home().quick_images() / "cheers.png").string();
  driver_.set_full_screen_flash_mode(true);
  driver_.UpdateHTML();
  driver_.set_full_screen_flash_mode(false);
  EXPECT_TRUE(last_notice()["size"].is_null());
  // The full-screen render replaced the first page as the current one, yet its address can still
  // be traced to its template. An address the driver does not know gets a general wording.
  EXPECT_FALSE(driver_.IsCurrentPage("/render/800x600/Blue/output.zeb?v=1"));
  EXPECT_EQ(driver_.DescribePage("/render/800x600/Blue/output.zeb?v=1"), "800x600\\Blue\\6 MSG.htm");
  EXPECT_EQ(driver_.DescribePage("/render/gone/output.zeb?v=99"), "An earlier page");
}

}  // namespace
}  // namespace zeb
