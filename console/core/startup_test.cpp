/*
 * Runs the console's whole start-up in CoreHarness: a function prepares the data home, Start runs
 * the steps, and the tests read h.ran (the hooks that ran, by name), the operator's messages, the
 * INI files and the window's phase. Start-up can stop at the session dialog or the terms, and it
 * ends in a timed enabling pause, so a test answers the dialogs and advances the virtual loop
 * before it expects kRunning. Many failures are made by putting a folder where a file belongs.
 * Expected dates follow from the virtual start on 7 March 2014.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "common/db/testing/temp_folder.h"
#include "common/ini/ini_file.h"
#include "common/settings/setting_keys.h"
#include "common/text/date_format.h"
#include "console/core/kiosk_browser.h"
#include "console/core/main_window.h"
#include "console/core/make_backup.h"
#include "console/core/testing/core_harness.h"

namespace zeb {
namespace {

using testing::CoreHarness;
using testing::PutFile;
using testing::WriteDefaultTemplates;
using testing::WriteZebConf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// A home that starts through to the end without a page: templates present,
// the session named after the weekday, the terms agreed.
void ReadyHome(const DataHome& home) {
  WriteDefaultTemplates(home);
  // AutoSession and ATT keep the two dialogs from holding start-up, and a LastBackup equal to the
  // virtual start date keeps a backup from being due. Tests call WriteZebConf again to override
  // single keys; the others stay. The blanks around MessageText are there to be trimmed.
  WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "1"},
                      {"SETUP", "Number", "07700900123"}, {"SETUP", "MessageText", "  Text us at  "},
                      {"SETUP", "LastBackup", FormatShortDate(VirtualEventLoop::default_wall_start())}});
}

TEST(StartupTest, FirstStartWithoutZebconfLeavesOnlyRunConf) {
  CoreHarness h([](const DataHome& home) { WriteDefaultTemplates(home); });
  // Removed after the harness is built and before Start, so that start-up meets no file at all.
  std::filesystem::remove(h.home().zebconf_ini());
  h.Start();

  // Start-up waits at the session dialog (no AutoSession without a file).
  ASSERT_TRUE(h.window->session_dialog().open());
  IniFile zebconf(h.home().zebconf_ini());
  // Checked while start-up is still held at the dialog, before later steps can add keys of their
  // own.
  EXPECT_THAT(zebconf.sections(), ElementsAre("SETUP"));
  EXPECT_THAT(zebconf.keys("SETUP"), ElementsAre("RunConf"));
  EXPECT_EQ(zebconf.read("SETUP", "RunConf"), "0");
  EXPECT_EQ(h.ctx().DisplayCount, 6);

  // No configuration warning; with no template names the check fails.
  h.window->session_dialog().Close();
  // Lets the loop run the part of start-up that was waiting for the dialog.
  h.loop().run_pending();
  EXPECT_NE(h.ctx().ui.title(), kRunConfigurationTitle);
  EXPECT_THAT(h.Messages(), Contains(std::string(kTemplatesMissingMessage)));
  // The failed check runs the TemplatesMissing hook, the output is not started, and the system
  // timer stays off.
  EXPECT_THAT(h.ran, Contains("TemplatesMissing"));
  EXPECT_THAT(h.ran, Not(Contains("StartOutput")));
  EXPECT_FALSE(h.window->system_timer().enabled());
}

TEST(StartupTest, RunConfSetShowsTheWarningKeepsPollingOffAndIsCleared) {
  CoreHarness h([](const DataHome& home) {
    ReadyHome(home);
    WriteZebConf(home, {{"SETUP", "RunConf", "1"}});
  });
  h.Start();

  EXPECT_EQ(h.ctx().ui.title(), kRunConfigurationTitle);
  EXPECT_THAT(h.Messages(), Contains(std::string(kRunConfigurationMessage)));
  EXPECT_THAT(h.ran, Contains("StopPolling"));
  EXPECT_THAT(h.ran, Not(Contains("StartPolling")));
  EXPECT_EQ(h.window->startup_panel(), "system");
  // The flag works once: this start has already put it back to 0, so the next one does not warn
  // again because of it.
  EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "RunConf"), "0");
  // The warning outlives the enabling pause.
  h.loop().advance(MainWindow::kEnableButtonsInterval);
  EXPECT_EQ(h.ctx().ui.title(), kRunConfigurationTitle);
}

TEST(StartupTest, ReadyHomeRunsEveryStepInOrder) {
  CoreHarness h(ReadyHome);
  h.Start();

  // Start returns with the console still in its enabling pause; kRunning comes only when the timer
  // has fired, further down.
  EXPECT_EQ(h.window->phase(), ConsolePhase::kEnabling);
  // ElementsAre compares the whole list, so a hook that is added, lost or moved fails here. A
  // change to the start-up order must be made in this list too.
  EXPECT_THAT(h.ran, ElementsAre("RegisterWorkerNotices", "CreateLists", "LoadWordLists", "LoadQuickImages",
                                 "FillSerialPorts", "SettingsLoaded", "LoadRiraZezaTags", "LoadHtmlTags", "StartVideo",
                                 "SetupOutgoingQueue", "StartPolling", "FillPanels", "StartOutput", "FillSchedule",
                                 "ShowOutput", "PlaceConsole"));
  EXPECT_EQ(h.ctx().ui.title(), "ZEB Variro Number - 07700900123");
  EXPECT_EQ(h.ctx().ui.Label("version"), "Version: 4.0.0.1");
  EXPECT_EQ(IniFile(h.home().current_version_ini()).read("Version", "FilerVersion"), "4001");
  EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "DLLReg"), "1");
  EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "MidasDLLReg"), "1");
  EXPECT_EQ(h.ctx().session.name, "Friday");
  EXPECT_TRUE(h.window->system_timer().enabled());
  EXPECT_TRUE(h.ctx().ui.attention());
  EXPECT_TRUE(h.Messages().empty());

  const auto lines = h.progress.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().percent, 10);
  EXPECT_EQ(lines.front().text, "Units loaded.............");
  EXPECT_EQ(lines.back().percent, 100);
  EXPECT_EQ(lines.back().text, "Finished.............");
  EXPECT_FALSE(h.progress.visible());
  // The comparison is strict, so two reports with the same percentage fail as well as one that
  // goes back.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1].percent, lines[i].percent);

  // The file the templates read.
  const auto venue = ReadFileIfExists(h.home().templates() / "venuenumber.txt");
  // The whole file is compared, including the "&" at both ends of each pair and the CRLF after
  // each line.
  EXPECT_EQ(venue, "&venuenumber=07700900123&\r\n&systemname=ZEB Variro&\r\n");

  // The enabling pause.
  EXPECT_FALSE(h.window->toolbar_enabled());
  // Moves the virtual clock by exactly the pause, which is enough for the timer to fire; no real
  // time is spent.
  h.loop().advance(MainWindow::kEnableButtonsInterval);
  EXPECT_TRUE(h.window->toolbar_enabled());
  EXPECT_TRUE(h.window->quick_template_enabled());
  EXPECT_EQ(h.window->phase(), ConsolePhase::kRunning);
  EXPECT_FALSE(h.window->enable_buttons_timer().enabled());
  EXPECT_THAT(h.ran, Contains("ButtonsEnabled"));
}

TEST(StartupTest, PopulateBlankMsgFillsTheScreenListWithPlaceholders) {
  CoreHarness h(ReadyHome);
  // Set before Start, because the options are loaded into memory during start-up and a later
  // change of the row would come too late.
  h.console.db().execute("UPDATE Setup SET PopulateBlankMsg = 1");
  h.Start();

  ASSERT_EQ(h.ctx().DisplayCount, 6);
  for (int k = 1; k <= 6; ++k) {
    // "  Text us at  " is trimmed to "Text us at", then one space and the number 07700900123 are
    // added.
    EXPECT_EQ(h.ctx().displayed.entry(k).Msg, "Text us at 07700900123") << k;
    EXPECT_EQ(h.ctx().displayed.entry(k).Number, "") << k;
  }
  // Entry 7 lies beyond the DisplayCount of 6 and must stay empty.
  EXPECT_EQ(h.ctx().displayed.entry(7).Msg, "");
  EXPECT_EQ(h.console.db().query_one("SELECT COUNT(*) FROM Messages WHERE State = 'Authorised'")->at(0).as_int(), 6);
}

// The disk is full: the backup fails and so does the error log. The
// operator hears of it and the console still comes up.
TEST(StartupTest, BackupThatFailsWithTheErrorLogStillEndsTheStartUp) {
  // 29 days is past the limit of 28, so the backup is due at the enabling pause.
  const WallTime last = VirtualEventLoop::default_wall_start() - std::chrono::hours(29 * 24);
  CoreHarness h([&](const DataHome& home) {
    ReadyHome(home);
    WriteZebConf(home, {{"SETUP", "LastBackup", FormatShortDate(last)}});
    std::filesystem::create_directories(home.backup().parent_path());
    // A regular file under this name keeps the backup folder from being created, so the backup
    // fails before it can copy anything.
    std::ofstream(home.backup()) << "a file where the backup folder goes";
  });
  h.Start();
  std::filesystem::remove(h.console.logs().error_log_path());
  // Done after Start, so the steps before this point could still log and only the backup meets
  // both failures at once.
  std::filesystem::create_directories(h.console.logs().error_log_path());  // refuses every write
  h.loop().advance(MainWindow::kEnableButtonsInterval);
  EXPECT_EQ(h.window->phase(), ConsolePhase::kRunning);
  EXPECT_FALSE(h.ctx().ui.pending_messages().empty());
}

// Steps of FormCreate and FormShow fail (the version file cannot be written)
// and so does the error log.
TEST(StartupTest, AnErrorLogThatCannotBeWrittenFromTheStartStillLetsTheConsoleComeUp) {
  CoreHarness h([](const DataHome& home) {
    ReadyHome(home);
    // A folder in place of the version file makes the step that writes the version fail.
    std::filesystem::create_directories(home.current_version_ini());
  });
  // Placed before Start, unlike in the test above, so the log already refuses writes when the
  // first step fails.
  std::filesystem::create_directories(h.console.logs().error_log_path());
  h.Start();
  h.loop().advance(MainWindow::kEnableButtonsInterval);
  EXPECT_EQ(h.window->phase(), ConsolePhase::kRunning);
}

TEST(StartupTest, BackupRunsAtTheEnablingPauseOnlyWhenMoreThan28DaysOld) {
  struct Case {
    std::chrono::hours age;
    bool backed_up;
  };
  // LastBackup holds only a date: 28 days and an hour before the evening of 7 March 2014 is
  // written as 07/02/2014, and 27 days before as 08/02/2014.
  for (const Case& c : {Case{std::chrono::hours(28 * 24 + 1), true}, Case{std::chrono::hours(27 * 24), false}}) {
    const WallTime last = VirtualEventLoop::default_wall_start() - c.age;
    CoreHarness h([&](const DataHome& home) {
      ReadyHome(home);
      WriteZebConf(home, {{"SETUP", "LastBackup", FormatShortDate(last)}});
      // Gives the backup a list to copy, while no wordfilter.ini is made, so one run covers both a
      // present and an absent list.
      IniFile(home.sessions_ini()).write("sessions", "Quiz Night", "Fri 07 Mar - 09:00:00 pm");
    });
    h.Start();
    const auto backups = h.home().backup();
    auto count = [&] {
      int n = 0;
      // directory_iterator throws on a folder that does not exist, and before the first backup
      // there may be none; that case counts as 0.
      if (std::filesystem::exists(backups))
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(backups)) ++n;
      return n;
    };
    EXPECT_EQ(count(), 0) << "nothing before the pause";
    h.loop().advance(MainWindow::kEnableButtonsInterval);
    if (!c.backed_up) {
      EXPECT_EQ(count(), 0) << c.age.count();
      continue;
    }
    // The folder is named after the date and time of the backup, with dashes where the time would
    // have colons.
    const auto folder = backups / "07-Mar-14 21-05-03";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "zeb.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "sessions.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "wordfilter.ini")) << "a missing list is skipped";
    EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "LastBackup"), "07/03/2014");
    EXPECT_EQ(h.ctx().ui.title(), "ZEB Variro Number - 07700900123");
    // The copy is a database that opens.
    Database copy(folder / "zeb.db");
    EXPECT_EQ(copy.query_one("SELECT COUNT(*) FROM Setup")->at(0).as_int(), 1);
  }
}

// A backup without its database was not really made: LastBackup is kept,
// so the next start tries again, and the operator is told.
TEST(StartupTest, FailedBackupKeepsLastBackupAndTellsTheOperator) {
  namespace fs = std::filesystem;
  const WallTime last = VirtualEventLoop::default_wall_start() - std::chrono::hours(29 * 24);
  const std::string folder_name = "07-Mar-14 21-05-03";  // the time of the enabling pause
  CoreHarness h([&](const DataHome& home) {
    ReadyHome(home);
    WriteZebConf(home, {{"SETUP", "LastBackup", FormatShortDate(last)}});
    // The copy of the database cannot take its place.
    fs::create_directories(home.backup() / folder_name / "zeb.db" / "in the way");
  });
  h.Start();
  h.loop().advance(MainWindow::kEnableButtonsInterval);

  EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "LastBackup"), FormatShortDate(last));
  EXPECT_TRUE(BackupDue(h.ctx().settings.setup.LastBackup, h.loop().wall_now()));
  // Exactly one message: the failure is told once, and nothing else in this start gives cause for
  // a warning.
  ASSERT_EQ(h.Messages().size(), 1u);
  EXPECT_EQ(h.Messages()[0].rfind(kBackupFailedMessage, 0), 0u) << h.Messages()[0];
  EXPECT_THAT(ReadFileIfExists(h.console.logs().error_log_path()).value_or(""), ::testing::HasSubstr("MakeBackup - "));
  EXPECT_FALSE(fs::is_regular_file(h.home().backup() / folder_name / "zeb.db"));
  // The usual title is back, so a failed backup leaves no trace of itself in the window.
  EXPECT_EQ(h.ctx().ui.title(), "ZEB Variro Number - 07700900123");
  EXPECT_EQ(h.window->phase(), ConsolePhase::kRunning);
}

// A list that exists but cannot be copied is left out: the backup keeps the
// database and the other lists, and the operator learns which file is missing.
TEST(StartupTest, AListThatCannotBeCopiedIsSkippedAndNamed) {
  namespace fs = std::filesystem;
  const WallTime last = VirtualEventLoop::default_wall_start() - std::chrono::hours(29 * 24);
  CoreHarness h([&](const DataHome& home) {
    ReadyHome(home);
    WriteZebConf(home, {{"SETUP", "LastBackup", FormatShortDate(last)}});
    // One list that can be copied stands beside one that cannot, to show that the second does not
    // stop the first.
    PutFile(home.safe_words_ini(), "[safewords]\r\n");
    fs::create_directories(home.sessions_ini());  // not a file: it cannot be copied
  });
  h.Start();
  h.loop().advance(MainWindow::kEnableButtonsInterval);

  const fs::path folder = h.home().backup() / "07-Mar-14 21-05-03";
  EXPECT_TRUE(fs::is_regular_file(folder / "zeb.db"));
  EXPECT_TRUE(fs::is_regular_file(folder / "safewords.ini"));
  EXPECT_FALSE(fs::exists(folder / "sessions.ini"));
  // LastBackup moves on here, unlike after a failed database copy: a skipped list does not make
  // the backup count as failed.
  EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "LastBackup"), "07/03/2014");
  const auto messages = h.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind(kBackupSkippedMessage, 0), 0u) << messages.back();
  // The full path has to be in the message, so that the operator can find the file that was left
  // out.
  EXPECT_THAT(messages.back(), ::testing::HasSubstr(h.home().sessions_ini().string()));
  EXPECT_THAT(ReadFileIfExists(h.console.logs().error_log_path()).value_or(""),
              ::testing::HasSubstr("MakeBackup - skipped " + h.home().sessions_ini().string()));
}

// "Default" in the session dialog, "I Agree" in the terms, then the
// enabling pause.
void PassStartUpDialogs(CoreHarness& h) {
  // Each dialog is answered only when it is open, since the settings decide which of them appear.
  // The session dialog comes first, and the loop must run after it, because the terms can open
  // only when start-up has gone on.
  if (h.window->session_dialog().open()) {
    h.window->session_dialog().Set("", "Default");
    h.loop().run_pending();
  }
  if (h.window->terms_dialog().open()) {
    h.window->terms_dialog().Agree();
    h.loop().run_pending();
  }
  h.loop().advance(MainWindow::kEnableButtonsInterval);
}

// A folder where a file read at start-up belongs: the console starts with
// the defaults, logs it and warns the operator, and start-up runs through.
TEST(StartupTest, FolderInPlaceOfAStartUpFileWarnsAndStartsWithDefaults) {
  namespace fs = std::filesystem;
  const struct {
    const char* file;
    std::function<fs::path(const DataHome&)> path;
  } cases[] = {
      {"zebconf.ini", [](const DataHome& home) { return home.zebconf_ini(); }},
      {"sessions.ini", [](const DataHome& home) { return home.sessions_ini(); }},
  };
  for (const auto& c : cases) {
    CoreHarness h([&](const DataHome& home) {
      ReadyHome(home);
      // In the zebconf.ini case this setting disappears with the file on the next line, and the
      // dialog opens all the same because AutoSession is then off by default.
      WriteZebConf(home, {{"SETUP", "AutoSession", "0"}});  // the dialog lists the sessions
      fs::remove(c.path(home));
      // The entry inside makes the folder recognisable, so the last check can tell that it was
      // neither removed nor replaced.
      fs::create_directories(c.path(home) / "in the way");
    });
    h.Start();
    ASSERT_TRUE(h.window->session_dialog().open()) << c.file;
    // "Default" alone is expected in both cases: one has no sessions.ini to read, the other has
    // one that cannot be read.
    EXPECT_THAT(h.window->session_dialog().choices(), ElementsAre("Default")) << c.file;
    PassStartUpDialogs(h);

    EXPECT_EQ(h.window->phase(), ConsolePhase::kRunning) << c.file;
    ASSERT_FALSE(h.Messages().empty()) << c.file;
    EXPECT_THAT(h.Messages()[0], ::testing::HasSubstr(c.path(h.home()).string())) << c.file;
    // The system's own reason for the failed read reaches the operator, not just the path.
    EXPECT_THAT(h.Messages()[0], ::testing::HasSubstr("Is a directory")) << c.file;
    EXPECT_THAT(h.console.ErrorLogLines(), Contains(::testing::HasSubstr(c.path(h.home()).string()))) << c.file;
    EXPECT_TRUE(fs::is_directory(c.path(h.home()) / "in the way")) << "nothing is put in its place";
  }
}

// A subsystem's list (word lists, quick messages, templates, HTML tags) read
// at a start-up step: what it cannot read is logged and shown, and the next
// steps run.
TEST(StartupTest, ListThatCannotBeReadAtAStepWarnsAndStartUpGoesOn) {
  CoreHarness h([](const DataHome& home) {
    ReadyHome(home);
    std::filesystem::create_directories(home.word_filter_ini());
  });
  // This hook plays the part of a subsystem: reading keys from a folder throws inside the step.
  // The name given here comes back as the start of the logged line.
  h.hooks.On(LifecycleStep::kLoadWordLists, "LoadFilterWords",
             [&] { IniFile(h.home().word_filter_ini()).keys("FilteredWords"); });
  h.Start();
  // ElementsAre allows this one message and no other, so the failure must not set off further
  // warnings in later steps.
  EXPECT_THAT(h.Messages(), ElementsAre(::testing::HasSubstr(h.home().word_filter_ini().string())));
  EXPECT_THAT(h.console.ErrorLogLines(), Contains(::testing::HasSubstr("LoadFilterWords - Cannot read")));
  EXPECT_THAT(h.ran, Contains("StartOutput"));
}

TEST(StartupTest, UnreadableSettingsGiveTheDefaultsAndWriteNothingBack) {
  namespace fs = std::filesystem;
  CoreHarness h([](const DataHome& home) {
    WriteDefaultTemplates(home);
    fs::remove(home.zebconf_ini());
    fs::create_directories(home.zebconf_ini());
  });
  h.Start();
  // With no readable settings neither AutoSession nor ATT is set, so the dialogs have to be
  // answered here.
  PassStartUpDialogs(h);
  const Settings& s = h.ctx().settings;
  EXPECT_TRUE(s.file_unreadable);
  EXPECT_EQ(s.setup.Number, "00000000000");
  EXPECT_EQ(s.setup.OperatorName, "DJ");
  EXPECT_EQ(s.style.MessageTemplate, "800x600\\Blue Whirl\\6 MSG.htm");
  EXPECT_THAT(h.ran, Contains("StartOutput")) << "the default templates exist: the night can go on";
  // The console is closed as well, so the check below also covers anything written on the way out.
  h.window->FormClose();
  // For a folder is_empty means that it has no entries, so a settings or temporary file left
  // inside would fail this.
  EXPECT_TRUE(fs::is_empty(h.home().zebconf_ini())) << "the folder is left as it was";
}

TEST(StartupTest, TermsHoldStartUpUntilAgreedAndDisagreeCloses) {
  for (bool agree : {true, false}) {
    CoreHarness h([](const DataHome& home) {
      ReadyHome(home);
      // ATT is the stored agreement; 0 makes start-up stop at the terms, where ReadyHome's 1 would
      // pass them.
      WriteZebConf(home, {{"SETUP", "ATT", "0"}});
    });
    h.Start();
    ASSERT_TRUE(h.window->terms_dialog().open());
    // While the terms are unanswered the output must not have been shown, whichever answer
    // follows.
    EXPECT_THAT(h.ran, Not(Contains("ShowOutput")));
    if (agree) {
      h.window->terms_dialog().Agree();
      h.loop().run_pending();
      EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "ATT"), "1");
      EXPECT_THAT(h.ran, Contains("ShowOutput"));
      EXPECT_FALSE(h.closed);
    } else {
      h.window->terms_dialog().Disagree();
      h.loop().run_pending();
      // The stored 0 is left alone, so the next start asks again.
      EXPECT_EQ(IniFile(h.home().zebconf_ini()).read("SETUP", "ATT"), "0");
      EXPECT_TRUE(h.closed);
      EXPECT_EQ(h.window->phase(), ConsolePhase::kClosed);
      EXPECT_THAT(h.ran, Not(Contains("ShowOutput")));
    }
  }
}

TEST(StartupTest, MissingKioskBrowserWarnsAndStartUpGoesOn) {
  CoreHarness h(ReadyHome);
  h.browser_found = false;
  h.Start();
  // The missing browser gives exactly one warning, and the phase below is the same as after a
  // start without trouble.
  EXPECT_THAT(h.Messages(), ElementsAre(std::string(kNoKioskBrowserMessage)));
  EXPECT_EQ(h.window->phase(), ConsolePhase::kEnabling);
}

TEST(StartupTest, FolderThatCannotBeCreatedIsShownAndStartUpComesUpHalfPrepared) {
  CoreHarness h([](const DataHome& home) {
    ReadyHome(home);
    // A file where a folder must go.
    ReplaceFileAtomically(home.picture_messages().parent_path() / home.picture_messages().filename(), "x");
  });
  h.Start();
  // Contains compares whole strings here, so the message is the folder's path and nothing more.
  EXPECT_THAT(h.Messages(), Contains(h.home().picture_messages().string()));
  // The failure ends the preparing part before its later steps, yet the steps of the showing part
  // still run, as the next check proves.
  EXPECT_THAT(h.ran, Not(Contains("SettingsLoaded")));
  EXPECT_THAT(h.ran, Contains("FillPanels")) << "FormShow still runs";
}

TEST(StartupTest, UpdaterLeftANewCopyOfItself) {
  CoreHarness h([](const DataHome& home) {
    ReadyHome(home);
    // The new copy waits under the ending .zeb beside the old .exe. Start-up has to put it in the
    // place of the old one, so afterwards the .exe reads "new" and no .zeb remains.
    ReplaceFileAtomically(home.root() / "ZebUpdateManager.zeb", "new");
    ReplaceFileAtomically(home.root() / "ZebUpdateManager.exe", "old");
  });
  h.Start();
  EXPECT_FALSE(std::filesystem::exists(h.home().root() / "ZebUpdateManager.zeb"));
  EXPECT_EQ(ReadFileIfExists(h.home().root() / "ZebUpdateManager.exe"), "new");
}

TEST(StartupTest, KioskBrowserIsFoundOnlyAsAnExecutableOnPath) {
  testing::TempFolder folder;
  const auto bin = folder.path() / "bin";
  std::filesystem::create_directories(bin);
  // The file is written without the execute permission, so the first search must pass it over
  // although the name fits.
  ReplaceFileAtomically(bin / "firefox", "#!/bin/sh\n");
  EXPECT_EQ(FindKioskBrowser(bin.string()), std::nullopt) << "not executable";
  std::filesystem::permissions(bin / "firefox", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  // A folder on the path that does not exist is passed over, and the search goes on to the next
  // one.
  EXPECT_EQ(FindKioskBrowser("/nonexistent:" + bin.string()), bin / "firefox");
  EXPECT_EQ(FindKioskBrowser(""), std::nullopt);
}

}  // namespace
}  // namespace zeb
