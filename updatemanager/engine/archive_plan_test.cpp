/*
 * Checks the archive rules on hand-made entry lists, with no ZIP file and no disk involved. E
 * builds an entry, PlanArchive turns the list into a plan or throws, and the tests compare the
 * plan's paths, positions and byte total or expect UnsafeArchive. A last test covers which entries
 * ProgramFiles picks.
 */
#include "updatemanager/engine/archive_plan.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

using Kind = ArchiveEntry::Kind;

// With the default size of 1, each file a test does not size itself adds one to total_bytes.
ArchiveEntry E(std::string name, Kind kind = Kind::kFile, std::uint64_t size = 1) {
  return {.name = std::move(name), .kind = kind, .size = size};
}

TEST(ArchivePlanTest, TheFirstPartStandsForTheProgramFolder) {
  const ArchivePlan plan = PlanArchive({E("ZEB/", Kind::kDirectory), E("ZEB/Conf/", Kind::kDirectory),
                                        E("ZEB/Conf/Templates/a.htm"), E("ZEB\\Conf\\b.ini", Kind::kFile, 5)},
                                       100);
  EXPECT_EQ(plan.top_folder, "ZEB");
  ASSERT_EQ(plan.entries.size(), 3u);
  EXPECT_EQ(plan.entries[0].relative, "Conf");
  EXPECT_TRUE(plan.entries[0].directory);
  EXPECT_EQ(plan.entries[1].relative, "Conf/Templates/a.htm");
  EXPECT_EQ(plan.entries[2].relative, "Conf/b.ini") << "a backslash separates as well";
  // Position 3 in the archive but 2 in the plan, because "ZEB/" at position 0 is left out.
  EXPECT_EQ(plan.entries[2].index, 3u);
  // 1 for a.htm and 5 for b.ini; the two folders also carry size 1 but are not counted.
  EXPECT_EQ(plan.total_bytes, 6u);
}

TEST(ArchivePlanTest, AnEntryThatCouldLeaveRefusesTheWholeArchive) {
  const struct {
    const char* why;
    std::vector<ArchiveEntry> entries;
  } cases[] = {
      {"..", {E("ZEB/a.txt"), E("ZEB/../evil.txt")}},
      {".. with backslashes", {E("ZEB\\..\\..\\evil.txt")}},
      {"absolute", {E("/etc/evil")}},
      {"drive letter", {E("C:/Windows/evil.dll")}},
      {"a second top folder", {E("ZEB/a.txt"), E("Other/b.txt")}},
      {"a file beside the program folder", {E("ZEB/a.txt"), E("evil.txt")}},
      {"a link", {E("ZEB/a.txt"), E("ZEB/link", Kind::kLink)}},
      {"a device or pipe", {E("ZEB/fifo", Kind::kOther)}},
      {"a control character", {E("ZEB/a\nb.txt")}},
      {"a file given twice", {E("ZEB/a.txt"), E("ZEB//a.txt")}},
      {"a file used as a folder", {E("ZEB/a"), E("ZEB/a/b.txt")}},
      {"a folder given as a file", {E("ZEB/a/b.txt"), E("ZEB/a")}},
      {"no files at all", {E("ZEB/", Kind::kDirectory)}},
      {"too large", {E("ZEB/a.bin", Kind::kFile, 60), E("ZEB/b.bin", Kind::kFile, 60)}},
  };
  // The limit of 100 matters to the "too large" case: each file of 60 fits alone, but the sum of
  // 120 does not.
  for (const auto& c : cases) EXPECT_THROW(PlanArchive(c.entries, 100), UnsafeArchive) << c.why;

  ArchiveEntry encrypted = E("ZEB/a.txt");
  encrypted.encrypted = true;
  EXPECT_THROW(PlanArchive({encrypted}, 100), UnsafeArchive);
  ArchiveEntry unreadable = E("ZEB/a.txt");
  unreadable.readable = false;
  EXPECT_THROW(PlanArchive({unreadable}, 100), UnsafeArchive);
}

TEST(ArchivePlanTest, TheReasonNamesTheEntry) {
  try {
    PlanArchive({E("ZEB/a.txt"), E("ZEB/../../evil.txt")}, 100);
    FAIL();
  } catch (const UnsafeArchive& e) {
    EXPECT_NE(std::string(e.what()).find("ZEB/../../evil.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Matching ignores case, as midas.DLL shows, and zebtool.sh counts through its executable flag
// alone. The files under Conf/ are left out because their names have more than two parts, and bin/
// because it is a folder.
TEST(ArchivePlanTest, ProgramFilesAreThoseBesideTheDataThatAProgramWouldBe) {
  ArchiveEntry tool = E("ZEB/zebtool.sh");
  tool.executable = true;
  ArchiveEntry deep_script = E("ZEB/Conf/Templates/run.sh");
  deep_script.executable = true;
  const std::vector<ArchiveEntry> entries = {
      E("ZEB/", ArchiveEntry::Kind::kDirectory), E("ZEB/ZebConsole.exe"), E("ZEB/midas.DLL"),
      E("ZEB/zebconsole"), E("ZEB/ZebUpdateManager.zeb"), tool, E("ZEB/InstalledNotes.txt"),
      E("ZEB/Conf/Templates/xml.zeb"), E("ZEB/Conf/zebconsole"), deep_script, E("ZEB/bin/", ArchiveEntry::Kind::kDirectory)};
  EXPECT_EQ(ProgramFiles(entries), (std::vector<std::string>{"ZEB/ZebConsole.exe", "ZEB/midas.DLL", "ZEB/zebconsole",
                                                             "ZEB/ZebUpdateManager.zeb", "ZEB/zebtool.sh"}));
}

}  // namespace
}  // namespace zeb
