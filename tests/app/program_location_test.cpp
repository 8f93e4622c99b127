// The choice between the executable's folder and the user's data folder, and the seeding of
// the data folder.
#include "platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramLocation, InstalledOnlyWithTheSharedFolderBesideBin) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("usr/bin"));
  fs::create_directories(t.Path("usr/share/numoria"));
  fs::create_directories(t.Path("build/bin"));
  fs::create_directories(t.Path("build/share"));
  fs::create_directories(t.Path("opt/numoria"));
  fs::create_directories(t.Path("opt/share/numoria"));
  struct {
    std::string exeDir;
    bool installed;
    std::string programDir;
  } cases[] = {
      {t.Path("usr/bin"), true, t.Path("data")},
      {t.Path("usr/bin/"), true, t.Path("data")},
      {t.Path("build/bin"), false, t.Path("build/bin")},      // no share/numoria
      {t.Path("opt/numoria"), false, t.Path("opt/numoria")},  // not a bin folder
  };
  for (const auto& c : cases) {
    const platform::ProgramLocation l = platform::locateProgram(c.exeDir, t.Path("data"));
    EXPECT_EQ(l.installed, c.installed) << c.exeDir;
    EXPECT_EQ(l.programDir, c.programDir) << c.exeDir;
    EXPECT_EQ(l.sharedDir.empty(), !c.installed) << c.exeDir;
  }
}

// Every start copies what is missing (an upgrade's new sample arrives) and never a file the
// folder has in any letter case (an edited table stays).
TEST(ProgramLocation, SeedingCopiesOnlyWhatIsMissing) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("usr/bin"));
  fs::create_directories(t.Path("usr/share/numoria"));
  t.Write("usr/share/numoria/simple.tab", "a=1\r\n");
  t.Write("usr/share/numoria/NUMORIA.HLP", "help");
  const platform::ProgramLocation l =
      platform::locateProgram(t.Path("usr/bin"), t.Path("home/data"));
  std::string message;
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_EQ(t.Read("home/data/simple.tab"), "a=1\r\n");
  EXPECT_EQ(t.Read("home/data/NUMORIA.HLP"), "help");

  fs::remove(t.Path("home/data/simple.tab"));
  t.Write("home/data/Simple.TAB", "a=5\r\n");
  t.Write("home/data/NUMORIA.HLP", "mine");
  t.Write("usr/share/numoria/greek.tab", "alpha=1\r\n");
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_FALSE(t.Exists("home/data/simple.tab"));
  EXPECT_EQ(t.Read("home/data/Simple.TAB"), "a=5\r\n");
  EXPECT_EQ(t.Read("home/data/NUMORIA.HLP"), "mine");
  EXPECT_EQ(t.Read("home/data/greek.tab"), "alpha=1\r\n");
}

TEST(ProgramLocation, DataFolderThatCannotBeMadeIsReported) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("usr/bin"));
  fs::create_directories(t.Path("usr/share/numoria"));
  t.Write("blocker", "a file where the folder should be");
  const platform::ProgramLocation l =
      platform::locateProgram(t.Path("usr/bin"), t.Path("blocker/numoria"));
  std::string message;
  EXPECT_FALSE(platform::prepareProgramDirectory(l, &message));
  EXPECT_NE(message.find("Cannot create file " + t.Path("blocker/numoria")), std::string::npos)
      << message;
}

}  // namespace
