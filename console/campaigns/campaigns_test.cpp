// The operator's side of the campaigns on a real database: the riraZEZA
// editor, the zivudiVEVE tab's group list and keywords, and the CSV fields.
#include "console/campaigns/campaigns.h"

#include <gtest/gtest.h>

#include "console/campaigns/campaign_texts.h"
#include "console/campaigns/group_export.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

// Uniform ignores its bound and returns 0, so whatever the tags draw is the same on every run.
struct FixedRandom final : RandomSource {
  std::uint32_t Uniform(std::uint32_t) override { return 0; }
};

// GoogleTest builds a new fixture for each test, so the rows, settings and heard tags of one test
// don't reach the next.
class CampaignsTest : public ::testing::Test {
 protected:
  CampaignsTest() : campaigns_(console_.ctx(), std::make_unique<FixedRandom>()) {
    campaigns_.tags.set_active_tags_listener([this](const std::vector<std::string>& tags) { heard_ = tags; });
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    for (const GroupRow& g : campaigns_.groups.List()) names.push_back(g.name);
    return names;
  }

  // Must stay ahead of campaigns_, which keeps a reference to this console's context and still
  // reads it in its destructor. Members are destroyed in reverse order, so the console outlives
  // it.
  testing::TestConsole console_;
  Campaigns campaigns_;
  // Holds the latest list only: each call of the listener replaces the one before.
  std::vector<std::string> heard_;
};

// Pizza is added before Beer, so hearing Beer first shows that the order comes from the word and
// not from the order of adding.
TEST_F(CampaignsTest, AnAddedTagIsSavedActiveAndJoinsTheActiveTagsInWordOrder) {
  TagEditor& editor = campaigns_.tag_editor;
  for (const char* word : {"Pizza", "Beer"}) {
    editor.Add();
    EXPECT_TRUE(campaigns_.tags.table_editing());
    editor.Change({.castWORD = word, .Reply = "Yes"});
    editor.Save();
  }
  EXPECT_FALSE(campaigns_.tags.table_editing());
  EXPECT_EQ(heard_, (std::vector<std::string>{"Beer", "Pizza"}));

  // Cancel drops the draft without storing it, so the count stays at the two rows saved above.
  editor.Add();
  editor.Change({.castWORD = "Cake", .Active = false});
  editor.Cancel();
  EXPECT_EQ(ListTags(console_.db()).size(), 2u);

  // The first row listed is Beer, so Pizza alone is left, and Delete reloads the active tags
  // without any Save.
  editor.Delete(ListTags(console_.db())[0].id);
  EXPECT_EQ(heard_, (std::vector<std::string>{"Pizza"}));
}

// The row starts inactive with 5 of its 5 replies sent. The first Change takes the draft from
// inactive to active and zeroes both counters there; the row itself gets the zeros with Save.
TEST_F(CampaignsTest, TickingActiveAgainRestartsAnExhaustedTag) {
  console_.db().execute(
      "INSERT INTO riraZEZA (castWORD, Active, ReplyLimit, RepliesSend, ChanceWinRepliesSend) VALUES ('Quiz', 0, 5, 5, 2)");
  const std::int64_t id = console_.db().last_insert_id();
  TagEditor& editor = campaigns_.tag_editor;
  editor.Edit(id);
  TagFields fields{.castWORD = "Quiz", .Active = true, .ReplyLimit = 5};
  editor.Change(fields);
  editor.Change(fields);  // already ticked: nothing more
  editor.Save();
  const TagRow row = *TagById(console_.db(), id);
  EXPECT_EQ(row.RepliesSend, 0);
  EXPECT_EQ(row.ChanceWinRepliesSend, 0);
  EXPECT_TRUE(row.Active);
  EXPECT_EQ(heard_, (std::vector<std::string>{"Quiz"}));
}

// The texts of 160 and 161 characters stand on either side of the limit. Change checks every field
// before it assigns one, so a refused call leaves the draft as the last accepted call made it.
TEST_F(CampaignsTest, TheEditorRefusesWhatTheRowCannotHoldAndKeepsTheEdit) {
  TagEditor& editor = campaigns_.tag_editor;
  EXPECT_THROW(editor.Change({.castWORD = "Pizza"}), CampaignRefusal);  // not editing
  editor.Add();
  editor.Change({.castWORD = "Pizza", .Reply = std::string(160, 'x')});
  const TagFields refused[] = {
      {.castWORD = "Pizza!"},
      {.castWORD = "Pizza", .Reply = std::string(161, 'x')},
      {.castWORD = "Pizza", .NoWinReply = std::string(161, 'y')},
      {.castWORD = "Pizza", .ReplyLimit = -1},
  };
  for (const TagFields& fields : refused) EXPECT_THROW(editor.Change(fields), std::invalid_argument);
  EXPECT_EQ(editor.draft().Reply, std::string(160, 'x'));
  // The refused changes did not close the edit, so a second Add and a Delete are both turned away.
  EXPECT_THROW(editor.Add(), CampaignRefusal);
  EXPECT_THROW(editor.Delete(1), CampaignRefusal);
}

TEST_F(CampaignsTest, CommitPendingEditsSavesTheTagAndTheRepliesBeingEdited) {
  campaigns_.tag_editor.Add();
  campaigns_.tag_editor.Change({.castWORD = "Pizza", .Reply = "Slice"});
  campaigns_.replies.Edit();
  campaigns_.replies.SetSwitches({.SendDisregardMsg = true});
  campaigns_.replies.SetText(ReplyKind::kDisregard, "Sorry");
  campaigns_.CommitPendingEdits();
  EXPECT_FALSE(campaigns_.tag_editor.editing());
  EXPECT_FALSE(campaigns_.replies.editing());
  // Stored as "Pizza" and found as "pizza": the lookup disregards case.
  EXPECT_EQ(FindTag(console_.db(), "pizza")->Reply, "Slice");
  EXPECT_TRUE(console_.options().SendDisregardMsg);
  const auto stored = LoadSetupOptions(console_.db());
  EXPECT_TRUE(stored.SendDisregardMsg);
  EXPECT_EQ(stored.DisregardSMSMsg, "Sorry");
  // Save throws when nothing is being edited, so this passes only because each editor checks its
  // own state before saving.
  campaigns_.CommitPendingEdits();  // nothing pending: nothing happens
}

TEST_F(CampaignsTest, AFailedSaveIsLoggedAndTheEditorIsBrowsing) {
  // The comma operator runs the INSERT first and then yields the id it produced.
  const std::int64_t id = (console_.db().execute("INSERT INTO riraZEZA (castWORD) VALUES ('Gone')"),
                           console_.db().last_insert_id());
  campaigns_.tag_editor.Edit(id);
  // The row goes behind the editor's back, so Save finds nothing to update and raises the
  // DatabaseError itself.
  console_.db().execute("DELETE FROM riraZEZA");
  EXPECT_THROW(campaigns_.tag_editor.Save(), DatabaseError);
  EXPECT_FALSE(campaigns_.tag_editor.editing());
  const auto lines = console_.ErrorLogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("SaveTagBtnClick - "), std::string::npos);
}

// "Add" and the in-place rename take a name by the same rules.
TEST_F(CampaignsTest, AGroupNameKeepsLettersAndDigitsAndRefusesReservedOrEmptyNames) {
  // Exactly one of stored and refusal is set in each case, which tells whether the name should be
  // accepted.
  struct Case {
    const char* name;
    const char* stored;   // nullptr: refused
    const char* refusal;
  };
  const Case cases[] = {
      {"Happy-Hour", "HappyHour", nullptr},           {"Events, \"VIP\"", "EventsVIP", nullptr},
      {"Stop", nullptr, kReservedKeyword.data()},     {"GENDER", nullptr, kReservedKeyword.data()},
      {"name", nullptr, kReservedKeyword.data()},     {"", nullptr, kEnterKeyword.data()},
      {"---", nullptr, kEnterKeyword.data()},         {"  ", nullptr, kEnterKeyword.data()},
  };
  campaigns_.groups.Add("Offers");
  const std::int64_t renamed = campaigns_.groups.List()[0].id;
  for (const Case& c : cases) {
    // Each name is tried by Add and then by Rename. An accepted rename is set back to "Offers", so
    // every case starts with that group under its own name.
    for (const bool rename : {false, true}) {
      const std::vector<std::string> before = GroupNames();
      try {
        if (rename) {
          campaigns_.groups.Rename(renamed, c.name);
          // A stored name holds letters and digits only, so "?" can't match and a rename that
          // should have been refused fails here.
          EXPECT_EQ(campaigns_.groups.NameOf(renamed), c.stored ? c.stored : "?") << c.name;
          campaigns_.groups.Rename(renamed, "Offers");
        } else {
          campaigns_.groups.Add(c.name);
          EXPECT_TRUE(c.stored) << c.name << " was added";
          const auto names = GroupNames();
          EXPECT_NE(std::find(names.begin(), names.end(), c.stored ? c.stored : ""), names.end()) << c.name;
        }
      } catch (const CampaignRefusal& refusal) {
        // No refusal has the text "(stored)", so refusing a name that should be kept fails here.
        EXPECT_STREQ(refusal.what(), c.refusal ? c.refusal : "(stored)") << c.name;
        EXPECT_EQ(GroupNames(), before) << c.name;
      }
    }
  }
  // Of the eight cases only the first two add a group, which with "Offers" makes three.
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"EventsVIP", "HappyHour", "Offers"}));
}

// The membership is inserted directly, so the count of 0 at the end can only come from Remove
// clearing UserGroups along with the group.
TEST_F(CampaignsTest, RenamingAndRemovingAGroup) {
  campaigns_.groups.Add("Offers");
  const std::int64_t id = campaigns_.groups.List()[0].id;
  console_.db().execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES ('1-2', ?)", id);
  campaigns_.groups.Rename(id, "LateOffers");
  EXPECT_EQ(campaigns_.groups.NameOf(id), "LateOffers");
  campaigns_.groups.Remove(id);
  EXPECT_TRUE(GroupNames().empty());
  EXPECT_EQ(console_.db().query_one("SELECT COUNT(*) FROM UserGroups")->at(0).as_int(), 0);
  EXPECT_THROW(campaigns_.groups.NameOf(id), CampaignRefusal);
}

// Blank keywords fail the first check with the operator's refusal; "join me" passes it and fails
// the letters and digits check, hence the other exception type. None of them gets as far as
// writing, so memory and the ini file both keep "Join".
TEST_F(CampaignsTest, AnEmptyOrOddKeywordIsRefusedAndTheStoredOneStays) {
  Groups& groups = campaigns_.groups;
  groups.SetJoinKeyword("Join");
  EXPECT_THROW(groups.SetJoinKeyword(""), CampaignRefusal);
  EXPECT_THROW(groups.SetLeaveKeyword("  "), CampaignRefusal);
  EXPECT_THROW(groups.SetJoinKeyword("join me"), std::invalid_argument);
  EXPECT_EQ(console_.settings().setup.JoinGroup, "Join");
  EXPECT_EQ(IniFile(console_.home().zebconf_ini()).read_string("SETUP", "JoinGroup", ""), "Join");
}

TEST(CsvFieldTest, QuotedOnlyWhenItMustBe) {
  // A quote inside a field is doubled as well as enclosed: say "hi" has two, so the written field
  // holds six with the outer pair.
  const std::pair<const char*, const char*> cases[] = {
      {"Offers", "Offers"},          {"", ""},
      {"a,b", "\"a,b\""},            {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""}, {"one\nline", "\"one\nline\""},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(CsvField(field), written) << field;
}

// The space left before "offers" is expected: the removal doesn't trim, and NamedGroup does that
// afterwards.
TEST(RemoveEveryNoCaseTest, TheKeywordGoesWhereverItStands) {
  EXPECT_EQ(RemoveEveryNoCase("JoinGroup offers", "joingroup"), " offers");
  EXPECT_EQ(RemoveEveryNoCase("joingroupoffersJOINGROUP", "JoinGroup"), "offers");
  EXPECT_EQ(RemoveEveryNoCase("offers", ""), "offers");
}

}  // namespace
}  // namespace zeb
