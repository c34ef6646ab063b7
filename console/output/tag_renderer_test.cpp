/*
 * Checks the exact text that template tags expand to. Each table case builds a fresh Screen, lets
 * its setup function fill in guests, settings or votes, expands one template and compares the
 * whole output, blanks included. The separate tests at the end cover how often the vote source is
 * asked, tag-like text typed by guests, and emoticon replacement without the renderer.
 */
#include "console/output/tag_renderer.h"

#include <functional>

#include <gtest/gtest.h>

#include "console/output/emoticons.h"

namespace zeb {
namespace {

// Pic(), kChatPrefix and the expected paths below spell this folder out again, so a change here
// has to be made there too.
constexpr std::string_view kE = "/E/";

std::string Pic(std::string_view picture) { return "<img src=\"/E/" + std::string(picture) + "\" align=\"absmiddle\">"; }

struct FixedVotes final : VoteTagSource {
  VoteTagValues CurrentVoteValues() override {
    ++asked;
    return values;
  }
  VoteTagValues values;
  int asked = 0;
};

// inputs points at the messages, wrappers and votes of the same Screen, so a copied Screen would
// still read the original's members. Its string_view fields own nothing: a setup function may
// assign only text that outlives the expansion, such as a literal.
struct Screen {
  Screen() {
    inputs.messages = &messages;
    inputs.display_count = 6;
    inputs.emoticons_folder = kE;
    inputs.operator_name = "DJ";
    inputs.operator_icon = "dj.png";
    inputs.chat_icon = "chat1.gif";
    // ScreenTexts depends on the outer blanks: #zebnumber is expected trimmed, while #sendmsg
    // joins the trimmed message text, one blank and the number as it stands, hence two blanks
    // before the digits.
    inputs.venue_number = " 07700900123 ";
    inputs.message_text = " Send your messages to ";
    inputs.vote_text = "Send Your Selection To";
    inputs.system_name = "ZEB Variro";
    wrappers.SpeechWrapperTop1 = "<div class=a>";
    wrappers.SpeechWrapperBottom1 = "</div>";
    wrappers.SpeechWrapperTop2 = "<div class=b>";
    wrappers.SpeechWrapperBottom2 = "</div>";
    inputs.wrappers = &wrappers;
    inputs.votes = &votes;
  }
  // Resets entry k before filling it and derives the ids from k: Guest(2, ...) gets Number "n2"
  // and UserID "20". The returned reference lets a case set further fields, such as BubbleTracker.
  TMessages& Guest(int k, std::string user, std::string msg, std::string gender = "") {
    TMessages& m = messages.entry(k);
    m = TMessages{};
    m.id = std::to_string(k);
    m.Number = "n" + std::to_string(k);
    m.UserID = std::to_string(k * 10);
    m.User = std::move(user);
    m.Gender = std::move(gender);
    m.Msg = std::move(msg);
    return m;
  }
  // The renderer is a temporary, so vote values it has kept are gone before the next call.
  std::string Expand(std::string_view text) { return TagRenderer(inputs).MSGProducer(text); }

  DisplayedMessages messages;
  HtmlTags wrappers;
  FixedVotes votes;
  TagInputs inputs;
};

struct Case {
  // Becomes part of the test's name, so it must be unique in the table and free of blanks and
  // punctuation.
  const char* name;
  std::function<void(Screen&)> setup;
  const char* template_text;
  std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TagRendererCases : public ::testing::TestWithParam<Case> {};

TEST_P(TagRendererCases, Expands) {
  Screen screen;
  GetParam().setup(screen);
  EXPECT_EQ(screen.Expand(GetParam().template_text), GetParam().expected);
}

// C (index 2) stays unused; the scores 50, 25 and 25 add up to 100. With shown true #votesrowarray
// is expected to give three rows, skipping C; with shown false it gives a single zero row.
void SetVotesABD(Screen& s, bool shown) {
  auto& v = s.votes.values;
  v.VoteResultsShown = shown;
  v.AnswerInUse[0] = v.AnswerInUse[1] = v.AnswerInUse[3] = true;
  v.VoteScores[0] = 50;
  v.VoteScores[1] = 25;
  v.VoteScores[3] = 25;
}

// The picture is chat1.png although Screen sets chat_icon to chat1.gif: the prefix does not follow
// that setting.
const std::string kChatPrefix = "<img src=\"/E/chat1.png\" align=\"left\" > ";

// Two cases guard the order of work on a message: the codes :'( and :> hold characters that
// escaping rewrites, yet they must still become pictures. "b)" counts as a code too, so "(a or b)"
// loses its closing parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagRendererCases,
    ::testing::Values(
        Case{"HappyAndApostrophe", [](Screen& s) { s.Guest(1, "Ann", "Hi :) it's me"); }, "<#msg1>",
             "Hi " + Pic("happy.png") + " it&#39;s me"},
        Case{"ApostropheBeforeADigit", [](Screen& s) { s.Guest(1, "Jo's", "the '90s"); }, "<#user1>: <#msg1>|<#xmlmsg1>",
             "Jo&#39;s: the &#39;90s|the &#39;90s"},
        Case{"Crying", [](Screen& s) { s.Guest(1, "Ann", "oh :'( no"); }, "<#msg1>", "oh " + Pic("crying.png") + " no"},
        Case{"ParenthesisEndsInShades", [](Screen& s) { s.Guest(1, "Ann", "(a or b)"); }, "<#msg1>",
             "(a or " + Pic("shades.png")},
        Case{"CodesIgnoreCaseAndKeepOrder", [](Screen& s) { s.Guest(1, "Ann", ":-D:d;-):P8-)"); }, "<#msg1>",
             Pic("veryhappy.png") + Pic("veryhappy.png") + Pic("wink.png") + Pic("tongue.png") + Pic("shades.png")},
        Case{"GreaterThanCodeSurvivesEscaping", [](Screen& s) { s.Guest(1, "Ann", "a :> b"); }, "<#msg1>",
             "a " + Pic("veryhappy.png") + " b"},
        Case{"UpperCaseNameIsNotATag", [](Screen& s) { s.Guest(1, "Ann", "hello"); }, "[<#MSG1>]", "[]"},
        Case{"UnlistedNamesAndLeadingZeros", [](Screen& s) { s.Guest(1, "Ann", "hello"); },
             "[<#msg01>|<#nosuch>|<#msg201>|<#>]", "[|||]"},
        Case{"ParametersIgnoredAndOtherTextCopied", [](Screen& s) { s.Guest(1, "Ann", "hello"); },
             "<p a=\"1\">< #msg1><#msg1 big red> &lt;<#msg1", "<p a=\"1\">< #msg1>hello &lt;<#msg1"},
        Case{"EntriesPastNAreEmpty", [](Screen& s) {
               // Entry 3 is filled but lies past N, so even the path tag gives nothing; within N,
               // an entry without a gender gives blankgender.gif.
               s.inputs.display_count = 2;
               s.Guest(3, "Cat", "third");
             }, "[<#msg3><#user3><#xmlgenderpath3>]", "[]"},
        Case{"ScriptIsText", [](Screen& s) { s.Guest(1, "<b>Bo</b>", "<script>alert(\"x\")</script> & more"); },
             "<#user1>: <#msg1>",
             "&lt;b&gt;Bo&lt;/b&gt;: &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more"},
        Case{"ImageTagIsText", [](Screen& s) { s.Guest(1, "Ann", "<img src=x onerror=alert(1)>"); }, "<#msg1>",
             "&lt;img src=x onerror=alert(1)&gt;"},
        Case{"XmlTagsEscapeForXml", [](Screen& s) { s.Guest(1, "A&B", "it's <ok>\x01"); },
             "<u><#xmluser1></u><m><#xmlmsg1></m>", "<u>A&amp;B</u><m>it&#39;s &lt;ok&gt;</m>"},
        Case{"MaleIcon", [](Screen& s) { s.Guest(1, "Al", "hi", "Male"); }, "<#gender1>|<#xmlgenderpath1>|<#xmlgender1>",
             "<img src=\"/E/male.png\"  > |/E/male.png|MALE"},
        Case{"FemaleInChatStyle", [](Screen& s) {
               s.inputs.chat_active = true;
               s.Guest(1, "Bea", "hi", "female").ActiveChatUser = true;
             }, "<#gender1>", kChatPrefix + " <img src=\"/E/female.png\" > "},
        Case{"ChatStyleNamesTheUser", [](Screen& s) {
               // Entry 1 has UserID 10 and becomes "Bea (USER10)"; the name of entry 2 already is
               // USER plus its id, so nothing is added.
               s.inputs.chat_active = true;
               s.Guest(1, "Bea", "hi").ActiveChatUser = true;
               s.Guest(2, "USER20", "hi").ActiveChatUser = true;
             }, "<#user1>|<#user2>|<#gender1>|<#xmlgenderpath1>", "Bea (USER10)|USER20|" + kChatPrefix + "|/E/blankgender.gif"},
        Case{"OperatorIcon", [](Screen& s) {
               // The user name equals operator_name, and the operator's icon is expected to win
               // over the male one.
               s.inputs.operator_icon = "smiley.png";
               s.Guest(1, "DJ", "welcome", "Male");
             }, "<#gender1>|<#xmlgenderpath1>", "<img src=\"/E/smiley.png\" > |/E/smiley.png"},
        Case{"ChatSystemIcon", [](Screen& s) {
               s.inputs.chat_system_name = "ChatBot";
               s.Guest(1, "ChatBot", "joined");
             }, "<#gender1>|<#xmlgenderpath1>", "<img src=\"/E/chat1.gif\"  > |/E/chat1.gif"},
        Case{"EmptyChatSystemNameNeverMatchesEmptyUser", [](Screen& s) { s.inputs.chat_system_name = ""; },
             "[<#gender1>|<#xmlgenderpath1>]", "[|/E/blankgender.gif]"},
        Case{"OtherGenderGivesNothing", [](Screen& s) { s.Guest(1, "Al", "hi", "other"); }, "[<#gender1>|<#xmlgenderpath1>]",
             "[|]"},
        Case{"Wrappers", [](Screen& s) {
               s.Guest(1, "A", "one");
               s.Guest(2, "B", "two").BubbleTracker = 1;
             }, "<#speechwrappertop1>1<#speechwrapperbottom1><#speechwrappertop2>2<#speechwrapperbottom2>",
             "<div class=a>1</div><div class=b>2</div>"},
        Case{"WrappersForEmptyMessage", [](Screen& s) { s.Guest(1, "A", "").BubbleTracker = 1; },
             "[<#speechwrappertop1><#speechwrapperbottom1>]", "[]"},
        Case{"ScreenTexts", [](Screen&) {}, "<#zebnumber>|<#sendmsg>|<#sendvotemsg>|<#systemname>",
             "07700900123|Send your messages to  07700900123 |Send Your Selection To  07700900123 |ZEB Variro"},
        Case{"VotesBeforeResults", [](Screen& s) { SetVotesABD(s, false); },
             "<#votesrowarray>|<#votepercenta>|<#votepercentnuma>", "q.addRow(0)|0%|0"},
        Case{"VotesAfterResults", [](Screen& s) { SetVotesABD(s, true); },
             "<#votesrowarray>|<#votepercenta>|<#votepercentnumb>|<#votepercentc>",
             "q.addRow(50);\r\nq.addRow(25);\r\nq.addRow(25);\r\n|50%|25|0%"},
        Case{"VotePictures", [](Screen& s) { s.inputs.vote_pictures[1] = "/p/b.png"; },
             "<#picturevoteimagea>|<#xmlpicturevoteimagea>|<#xmlpicturevoteimageb>|<#picturevoteimagee>",
             "|/E/blankgender.gif|/p/b.png|"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The counter runs on across both expansions: three vote tags in the second one may raise it by
// one only.
TEST(TagRenderer, AsksForTheVoteValuesOncePerExpansionAndOnlyWhenNeeded) {
  Screen screen;
  screen.Expand("<#msg1><#user1>");
  EXPECT_EQ(screen.votes.asked, 0);
  screen.Expand("<#thequestion><#answera><#votesrowarray>");
  EXPECT_EQ(screen.votes.asked, 1);
}

// Entry 2 is filled so that a second scan would show: #msg2 inside the first user name would then
// turn into "y".
TEST(TagRenderer, TagTextIsNotScannedAgain) {
  Screen screen;
  screen.Guest(1, "<#msg2>", "<#user1>");
  screen.Guest(2, "x", "y");
  EXPECT_EQ(screen.Expand("<#user1>/<#msg1>"), "&lt;#msg2&gt;/&lt;#user1&gt;");
}

TEST(ReplaceEmoticons, ReplacesWithoutEscaping) {
  EXPECT_EQ(ReplaceEmoticons("<b>:)</b>", kE), "<b>" + Pic("happy.png") + "</b>");
}

}  // namespace
}  // namespace zeb
