/*
 * Checks TemplateManager against template files and a registry written to disk. The fixture fills
 * the templates folder, then builds an OutputDriver and the manager on one shared ConsoleContext.
 * The tests call the manager and compare several views of the same state: the settings in memory,
 * the stored configuration, the page state of the output and the rendered output.zeb. Refusals are
 * checked for what they leave alone as well as for their text.
 */
#include "console/output/template_manager.h"


#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/files/file_io.h"

#include "common/settings/settings.h"
#include "console/output/testing/test_player.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TestConsole;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Members are initialised in the order they are declared, not the order of the initialiser list:
// ctx_ refers into console_, output_ takes ctx_, and manager_ takes both. Moving a declaration
// would hand a later member something not yet built.
class TemplateManagerTest : public ::testing::Test {
 protected:
  TemplateManagerTest()
      : console_([](const DataHome& home) {
          // Two sections are deliberate misfits: "Odd" has a type no picker takes, and "Deleted"
          // names gone.htm, which is not written below. "Wall" uses backslashes in the registry
          // while its file sits in nested folders, so the manager has to translate the path.
          PutFile(home.templates() / "Templates.ini",
              "[Wall]\r\nfile=800x600\\Blue\\6 MSG.htm\r\ntype=messages\r\n"
              "[album]\r\nfile=photo.htm\r\ntype=photos\r\n"
              "[Movie]\r\nfile=movie.htm\r\ntype=flash\r\n"
              "[Ballot]\r\nfile=votes.htm\r\ntype=votes\r\n"
              "[Chatter]\r\nfile=chat.htm\r\ntype=chat\r\n"
              "[Odd]\r\nfile=odd.htm\r\ntype=other\r\n"
              "[Deleted]\r\nfile=gone.htm\r\ntype=messages\r\n");
          PutFile(home.templates() / "800x600" / "Blue" / "6 MSG.htm", "wall <#msg1>");
          PutFile(home.templates() / "photo.htm", "photo");
          PutFile(home.templates() / "800x600" / "Blue" / "show.v2.bt", "bt");
          PutFile(home.templates() / "800x600" / "Blue" / "notes.txt", "x");
        }),
        ctx_(console_.ctx()),
        output_(ctx_),
        manager_(ctx_, output_) {
    // Makes the driver under test the one that code going through the context reaches.
    ctx_.with.output = &output_;
  }
  const DataHome& home() { return console_.home(); }
  // The placeholder lets a failed comparison tell an absent file from an empty one.
  std::string Read(const fs::path& file) { return ReadFileIfExists(file).value_or("<missing>"); }

  TestConsole console_;
  ConsoleContext& ctx_;
  OutputDriver output_;
  TemplateManager manager_;
};

TEST_F(TemplateManagerTest, EveryPickerGetsItsTypesSortedAndOnceAfterReloads) {
  ASSERT_TRUE(manager_.Add("photo.htm", "Banner", "photos").ok);
  // The same registration twice must still give a single "Banner" in each picker that takes
  // photos.
  ASSERT_TRUE(manager_.Add("photo.htm", "Banner", "photos").ok);
  manager_.LoadTemplateLists();
  const TemplateLists& lists = manager_.lists();
  // "Deleted" is listed although its file is absent: the pickers follow the registry, and the file
  // is looked for only when a template is set.
  EXPECT_THAT(lists.MessageTemplateCombi, ElementsAre("Deleted", "Wall"));
  EXPECT_THAT(lists.QucickTemplateCombo, ElementsAre("album", "Banner", "Deleted", "Wall"));
  // "Odd" is missing even here, since its type is none of the five. The order ignores case;
  // comparing plain bytes would put "album" last.
  EXPECT_THAT(lists.RemovetemplateCombo, ElementsAre("album", "Ballot", "Banner", "Chatter", "Deleted", "Movie", "Wall"));
  EXPECT_EQ(lists.VideoTemplateDropDown, lists.QucickTemplateCombo);
  EXPECT_THAT(lists.VoteTemplatesComboBox, ElementsAre("Ballot"));
  EXPECT_THAT(lists.PicMessageTemplatesComboBox, ElementsAre("album", "Banner", "Movie"));
  EXPECT_EQ(lists.SlideShowTemplatesCombo, lists.PicMessageTemplatesComboBox);
  EXPECT_THAT(lists.ChatTemplateCombi, ElementsAre("Chatter"));
}

TEST_F(TemplateManagerTest, MissingRegistryGivesEmptyPickers) {
  // The registry is removed after the manager was built, so the empty result shows that the reload
  // reads the disk again and keeps no old entries.
  fs::remove(home().templates_ini());
  manager_.LoadTemplateLists();
  EXPECT_THAT(manager_.lists().RemovetemplateCombo, IsEmpty());
}

TEST_F(TemplateManagerTest, SetTemplateStoresRendersAndShows) {
  // Entry 1 supplies the text for <#msg1> in the Wall template, so "wall <#msg1>" is rendered as
  // "wall hello".
  ctx_.displayed.entry(1).Msg = "hello";
  ASSERT_TRUE(manager_.SetTemplate("Wall").ok);
  EXPECT_EQ(ctx_.settings.style.MessageTemplate, "800x600\\Blue\\6 MSG.htm");
  // Reads the configuration file back, which proves the choice was saved and not only changed in
  // memory.
  EXPECT_EQ(LoadZebConf(ctx_.zebconf).style.MessageTemplate, "800x600\\Blue\\6 MSG.htm");
  EXPECT_EQ(output_.CurrentTemplate(), "800x600\\Blue\\6 MSG.htm");
  // The page is written beside its template, in 800x600/Blue, and its line gets a CRLF end that
  // the template itself lacks.
  EXPECT_EQ(Read(home().templates() / "800x600" / "Blue" / "output.zeb"), "wall hello\r\n");
}

TEST_F(TemplateManagerTest, SetTemplateRefusals) {
  // The stored value is taken first because the refusals must leave the file as it was, whatever
  // it held, while the setting in memory is expected to be empty.
  const std::string stored_before = LoadZebConf(ctx_.zebconf).style.MessageTemplate;
  EXPECT_EQ(manager_.SetTemplate("").message, "You have not selected anything");
  const auto gone = manager_.SetTemplate("Deleted");
  EXPECT_EQ(gone.message, "The Template File for Message you have selected can not be found");
  EXPECT_EQ(ctx_.settings.style.MessageTemplate, "");
  EXPECT_EQ(LoadZebConf(ctx_.zebconf).style.MessageTemplate, stored_before);
  // The message screen now renders nothing until a valid template is set, and says so.
  EXPECT_EQ(manager_.ShowMessages().message, "No template is set for this screen");
  // Version 0 means that no page was shown by any of the refused calls.
  EXPECT_EQ(output_.page_state().version, 0u);
}

TEST_F(TemplateManagerTest, SetTemplateWhoseRenderFailsAnswersTheReason) {
  // A non-empty directory takes the place of the page file. A file can be neither opened nor
  // renamed over it, so the render fails although the template itself is present.
  fs::create_directories(home().templates() / "800x600" / "Blue" / "output.zeb" / "blocker");
  const TemplateActionResult result = manager_.SetTemplate("Wall");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("output.zeb"), std::string::npos) << result.message;
  // The answer tells the operator; no second box, but the error log has it.
  for (const auto& notice : ctx_.ui.pending_messages()) ADD_FAILURE() << notice.text;
  EXPECT_EQ(console_.ErrorLogLines().size(), 1u);
  // The template exists: it stays chosen, and the next render may succeed.
  EXPECT_EQ(ctx_.settings.style.MessageTemplate, "800x600\\Blue\\6 MSG.htm");
}

TEST_F(TemplateManagerTest, ShowTemplateIsRefusedWhileNoPlayerRuns) {
  // Adding a .bt show needs no player; only setting it does.
  ASSERT_TRUE(manager_.Add("800x600\\Blue\\show.v2.bt", "Show", "messages").ok);
  ASSERT_TRUE(manager_.SetTemplate("Wall").ok);
  // Remembers the version after Wall was shown, so an equal version below proves that the refused
  // calls rendered nothing.
  const std::uint64_t shown = output_.page_state().version;

  // Both setters share one signature, so pointers to members run the same check on the message
  // template and on the quick template.
  for (const auto& set : {&TemplateManager::SetTemplate, &TemplateManager::SetQuickTemplate})
    EXPECT_EQ((manager_.*set)("Show").message, kNoShowPlayer);
  EXPECT_EQ(ctx_.settings.style.MessageTemplate, "800x600\\Blue\\6 MSG.htm");
  EXPECT_EQ(LoadZebConf(ctx_.zebconf).style.MessageTemplate, "800x600\\Blue\\6 MSG.htm");
  EXPECT_EQ(output_.CurrentTemplate(), "800x600\\Blue\\6 MSG.htm");
  EXPECT_EQ(output_.page_state().version, shown);
  EXPECT_FALSE(output_.page_state().bluff_panel);

  // From here a player is attached and has reported its handle, so the same call that was refused
  // above succeeds and turns the bluff panel on.
  BluffLink player(ctx_);
  output_.set_bluff(&player);
  ASSERT_TRUE(testing::StartTestPlayer(player, console_));
  EXPECT_TRUE(manager_.SetTemplate("Show").ok);
  EXPECT_TRUE(output_.page_state().bluff_panel);
  player.Close();
}

TEST_F(TemplateManagerTest, QuickTemplateEnablesItsButtonAndShowsUntilTheNextRender) {
  EXPECT_FALSE(manager_.quick_template_enabled());
  EXPECT_EQ(manager_.ShowQuickTemplate().message, "No quick template is set");
  EXPECT_EQ(output_.page_state().version, 0u);

  // Setting a quick template stores it and enables the button but renders nothing; the page
  // version stays 0 until ShowQuickTemplate.
  ASSERT_TRUE(manager_.SetQuickTemplate("album").ok);
  EXPECT_TRUE(manager_.quick_template_enabled());
  EXPECT_EQ(LoadZebConf(ctx_.zebconf).style.QuickTemplate, "photo.htm");
  EXPECT_EQ(output_.page_state().version, 0u);  // nothing rendered yet

  // Set directly in memory, so there is a message template that the quick one could wrongly
  // replace. After the quick page is written, CurrentTemplate must still name this one.
  ctx_.settings.style.MessageTemplate = "800x600\\Blue\\6 MSG.htm";
  EXPECT_TRUE(manager_.ShowQuickTemplate().ok);
  // photo.htm lies directly in the templates folder, so its page goes there and not into
  // 800x600/Blue.
  EXPECT_EQ(Read(home().templates() / "output.zeb"), "photo\r\n");
  EXPECT_EQ(output_.CurrentTemplate(), "800x600\\Blue\\6 MSG.htm");

  EXPECT_EQ(manager_.SetQuickTemplate("Deleted").message,
            "The Template File for Quick Template you have selected can not be found");
  // A refused choice also drops the earlier one: photo.htm is no longer set and the button is off.
  EXPECT_FALSE(manager_.quick_template_enabled());
  EXPECT_EQ(ctx_.settings.style.QuickTemplate, "");
}

TEST_F(TemplateManagerTest, StartUpEnablesShowQuickTemplateForAStoredQuickTemplateThatExists) {
  // The manager was built before the settings named the quick template.
  EXPECT_FALSE(manager_.quick_template_enabled());
  // Changing the setting alone does not move the button; EnableQuickTemplateButton looks at the
  // setting and at whether its file exists, and can switch the button off again too.
  ctx_.settings.style.QuickTemplate = "photo.htm";
  manager_.EnableQuickTemplateButton();
  EXPECT_TRUE(manager_.quick_template_enabled());

  ctx_.settings.style.QuickTemplate = "gone.htm";
  manager_.EnableQuickTemplateButton();
  EXPECT_FALSE(manager_.quick_template_enabled());
}

TEST_F(TemplateManagerTest, LoadOffersTemplateFilesInsideTheFolderOnly) {
  EXPECT_THAT(manager_.TemplateFiles(), ElementsAre("800x600/Blue/6 MSG.htm", "photo.htm"));
  // The .bt file is offered only once BluffEnabled is on. notes.txt is left out either way.
  ctx_.settings.setup.BluffEnabled = true;
  EXPECT_THAT(manager_.TemplateFiles(), ElementsAre("800x600/Blue/6 MSG.htm", "800x600/Blue/show.v2.bt", "photo.htm"));

  LoadedTemplate loaded;
  ASSERT_TRUE(manager_.Load("800x600/Blue/show.v2.bt", loaded).ok);
  // The path goes in with forward slashes and comes back with backslashes, the form the registry
  // stores. The suggested description ends at the first dot, so "show.v2.bt" gives "show".
  EXPECT_EQ(loaded.file, "800x600\\Blue\\show.v2.bt");
  EXPECT_EQ(loaded.description, "show");
  // The outside file really exists, so its refusal comes from where it lies and not from its
  // absence.
  PutFile(home().root() / "outside.htm", "x");
  for (const char* bad : {"../outside.htm", "/etc/passwd", "800x600/Blue/notes.txt", "missing.htm"})
    EXPECT_FALSE(manager_.Load(bad, loaded).ok) << bad;
}

TEST_F(TemplateManagerTest, AddFromASubfolderThenSetIt) {
  LoadedTemplate loaded;
  ASSERT_TRUE(manager_.Load("800x600/Blue/6 MSG.htm", loaded).ok);
  // Follows the operator's path: the file name answered by Load goes unchanged into Add, and the
  // description then selects it in SetTemplate.
  ASSERT_TRUE(manager_.Add(loaded.file, "Six", "messages").ok);
  EXPECT_EQ(manager_.registry().Resolve("Six"), "800x600\\Blue\\6 MSG.htm");
  EXPECT_TRUE(manager_.SetTemplate("Six").ok);
  EXPECT_TRUE(console_.notifier().Saw("templates"));
}

TEST_F(TemplateManagerTest, AddRefusals) {
  struct Case {
    std::string file, description, type, message;
  };
  // Each case spoils one field. "flash" is refused although the registry knows that type, so Add
  // accepts fewer types than the pickers show. A "]" would end the section header early and a line
  // break would start a new INI line.
  for (const Case& c : {Case{"", "D", "messages", "You must select a Template"},
                        Case{"a.htm", "", "messages", "You must give a decription"},
                        Case{"a.htm", "D", "", "You must select a template type"},
                        Case{"a.htm", "D", "flash", "You must select a template type"},
                        Case{"a.htm", "bad]name", "messages", "A description or file cannot hold a line break or \"]\""},
                        Case{"a\nb.htm", "D", "messages", "A description or file cannot hold a line break or \"]\""}})
    EXPECT_EQ(manager_.Add(c.file, c.description, c.type).message, c.message) << c.description;
  // None of the refused calls using the description "D" left a section behind.
  EXPECT_EQ(manager_.registry().Resolve("D"), "");
}

TEST_F(TemplateManagerTest, AddReplacesAndRemoveKeepsTheFile) {
  // Reusing the description "Wall" changes its type from messages to photos, so it leaves the
  // message picker. The lists are current without a call to LoadTemplateLists.
  ASSERT_TRUE(manager_.Add("photo.htm", "Wall", "photos").ok);
  EXPECT_EQ(manager_.registry().Resolve("Wall"), "photo.htm");
  EXPECT_THAT(manager_.lists().MessageTemplateCombi, ElementsAre("Deleted"));

  EXPECT_EQ(manager_.Remove("").message, "You have not selected a template to remove");
  ASSERT_TRUE(manager_.Remove("Wall").ok);
  EXPECT_EQ(manager_.registry().Resolve("Wall"), "");
  EXPECT_TRUE(fs::exists(home().templates() / "photo.htm"));
  EXPECT_THAT(manager_.lists().QucickTemplateCombo, ElementsAre("album", "Deleted"));
}

}  // namespace
}  // namespace zeb
