// The choice between the executable's folder and the user's data folder, and the seeding of
// the data folder.
#include "platform/program_location.h"

#include <gtest/gtest.h>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/program_lock.h"
#include "support/scoped_environment.h"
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

// Each sample is offered once per data folder: never over a file of its name in any letter
// case, never again once deleted, a later version's new sample once; a folder an older
// version seeded gets no missing sample back; a start while another copy holds the folder
// writes nothing. The help file is not copied. Each case runs two starts in a row.
TEST(ProgramLocation, SamplesAreOfferedOncePerDataFolder) {
  struct File {
    std::string name;
    std::string bytes;  // empty: not there
  };
  struct {
    const char* what;
    std::vector<File> before;  // in the data folder; ".numoria-samples" is the record
    bool heldByOther;
    std::vector<File> after;
  } cases[] = {
      {"first start",
       {},
       false,
       {{"simple.tab", "a=1\r\n"}, {"greek.tab", "alpha=1\r\n"}, {"NUMORIA.HLP", ""}}},
      {"deleted sample, new sample",
       {{".numoria-samples", "simple.tab\r\n"}},
       false,
       {{"simple.tab", ""}, {"greek.tab", "alpha=1\r\n"}}},
      {"a file of the name in another case",
       {{".numoria-samples", "greek.tab\r\n"}, {"Simple.TAB", "a=5\r\n"}},
       false,
       {{"Simple.TAB", "a=5\r\n"}, {"simple.tab", ""}, {"greek.tab", ""}}},
      {"older version's folder",
       {{"simple.tab", "a=5\r\n"}, {"NUMORIA.HLP", "old help"}},
       false,
       {{"simple.tab", "a=5\r\n"}, {"greek.tab", ""}, {"NUMORIA.HLP", "old help"}}},
      {"another copy holds the folder",
       {},
       true,
       {{"simple.tab", ""}, {"greek.tab", ""}, {".numoria-samples", ""}}},
  };
  for (const auto& c : cases) {
    testing_support::TempDir t;
    fs::create_directories(t.Path("usr/bin"));
    fs::create_directories(t.Path("usr/share/numoria/samples"));
    t.Write("usr/share/numoria/samples/simple.tab", "a=1\r\n");
    t.Write("usr/share/numoria/samples/greek.tab", "alpha=1\r\n");
    t.Write("usr/share/numoria/NUMORIA.HLP", "help");
    fs::create_directories(t.Path("data"));
    for (const File& f : c.before) t.Write("data/" + f.name, f.bytes);
    const platform::ProgramLocation l = platform::locateProgram(t.Path("usr/bin"), t.Path("data"));
    platform::ProgramDirLock other(QString::fromStdString(t.Path("data")));
    if (c.heldByOther) {
      ASSERT_EQ(other.tryLock(), platform::ProgramDirLock::Result::Acquired);
    }
    for (int start = 1; start <= 2; ++start) {
      std::string message;
      ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << c.what << ": " << message;
      for (const File& f : c.after) {
        const std::string name = "data/" + f.name;
        EXPECT_EQ(t.Exists(name), !f.bytes.empty())
            << c.what << ", start " << start << ": " << name;
        if (!f.bytes.empty()) {
          EXPECT_EQ(t.Read(name), f.bytes) << c.what << ": " << name;
        }
      }
    }
  }
}

// Installed, the data folder is the environment's bytes: a HOME that is not UTF-8 gets its
// samples in its own folder, not in one Qt's decoding would name.
TEST(ProgramLocation, DataFolderIsTheEnvironmentsBytes) {
  testing_support::TempDir t;
  const std::string latin1 = t.Path("jos\xe9");
  fs::create_directories(latin1);
  struct {
    std::optional<std::string> home, xdgData;
    std::string expected;
  } cases[] = {
      {latin1, std::nullopt, latin1 + "/.local/share/numoria"},
      {latin1, "", latin1 + "/.local/share/numoria"},
      {latin1, "share", latin1 + "/.local/share/numoria"},  // relative: ignored
      {t.Path("u"), latin1 + "/data", latin1 + "/data/numoria"},
  };
  for (const auto& c : cases) {
    testing_support::ScopedEnvironment environment;
    environment.Set("HOME", c.home);
    environment.Set("XDG_DATA_HOME", c.xdgData);
    EXPECT_EQ(platform::userDataDirectory(), c.expected) << c.expected;
  }

  fs::create_directories(t.Path("usr/bin"));
  fs::create_directories(t.Path("usr/share/numoria/samples"));
  t.Write("usr/share/numoria/samples/simple.tab", "a=1\r\n");
  testing_support::ScopedEnvironment environment;
  environment.Set("HOME", latin1);
  environment.Set("XDG_DATA_HOME", std::nullopt);
  const platform::ProgramLocation l =
      platform::locateProgram(t.Path("usr/bin"), platform::userDataDirectory());
  std::string message;
  // The folder's lock is the one in the folder of those bytes: held, nothing is placed.
  fs::create_directories(l.programDir);
  platform::ProgramDirLock other(platform::FilePath::fromBytes(l.programDir));
  ASSERT_EQ(other.tryLock(), platform::ProgramDirLock::Result::Acquired);
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_FALSE(t.Exists("jos\xe9/.local/share/numoria/simple.tab"));
  other.unlock();
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_EQ(t.Read("jos\xe9/.local/share/numoria/simple.tab"), "a=1\r\n");
  EXPECT_FALSE(t.Exists("jos\xef\xbf\xbd")) << "a folder named after the decoded HOME";
}

// The tester's steps: Table > Delete removes a sample, and the next start leaves it deleted.
TEST(ProgramLocation, DeletedSampleStaysDeleted) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("usr/bin"));
  fs::create_directories(t.Path("usr/share/numoria/samples"));
  t.Write("usr/share/numoria/samples/jewish.tab", "a=1\r\n");
  const platform::ProgramLocation l = platform::locateProgram(t.Path("usr/bin"), t.Path("data"));
  std::string message;
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  ASSERT_TRUE(t.Exists("data/jewish.tab"));
  fs::remove(t.Path("data/jewish.tab"));
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_FALSE(t.Exists("data/jewish.tab"));
}

// Installed to ~/.local, the installed folder is the data folder itself. The samples come
// from their own folder there, so the user's files beside them are neither samples to record
// nor files an install writes over.
TEST(ProgramLocation, InstalledIntoTheDataFolderItself) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("home/.local/bin"));
  fs::create_directories(t.Path("home/.local/share/numoria/samples"));
  t.Write("home/.local/share/numoria/samples/simple.tab", "a=1\r\n");
  t.Write("home/.local/share/numoria/NUMORIA.HLP", "help");
  t.Write("home/.local/share/numoria/mine.tab", "a=9\r\n");
  t.Write("home/.local/share/numoria/mine.wdb", "00009=a\r\n");
  const platform::ProgramLocation l =
      platform::locateProgram(t.Path("home/.local/bin"), t.Path("home/.local/share/numoria"));
  ASSERT_TRUE(l.installed);
  ASSERT_EQ(l.programDir, l.sharedDir);
  std::string message;
  ASSERT_TRUE(platform::prepareProgramDirectory(l, &message)) << message;
  EXPECT_EQ(t.Read("home/.local/share/numoria/.numoria-samples"), "simple.tab\r\n");
  EXPECT_FALSE(t.Exists("home/.local/share/numoria/simple.tab"))
      << "a folder with tables and no record is an older version's: nothing placed";
  EXPECT_EQ(t.Read("home/.local/share/numoria/mine.tab"), "a=9\r\n");
  EXPECT_EQ(platform::helpFilePath(l.programDir, l.sharedDir).bytes(),
            t.Path("home/.local/share/numoria/NUMORIA.HLP"));
}

// Help is program data: the installed copy wins over one an older version put in the data
// folder; without an installed folder the program directory's, in any letter case.
TEST(ProgramLocation, HelpFileInstalledCopyFirst) {
  testing_support::TempDir t;
  fs::create_directories(t.Path("shared"));
  fs::create_directories(t.Path("empty"));
  fs::create_directories(t.Path("data"));
  t.Write("shared/NUMORIA.HLP", "new");
  t.Write("data/numoria.hlp", "old");
  struct {
    std::string programDir, sharedDir, expected;
  } cases[] = {
      {t.Path("data"), t.Path("shared"), t.Path("shared/NUMORIA.HLP")},
      {t.Path("data"), t.Path("empty"), t.Path("data/numoria.hlp")},
      {t.Path("data"), "", t.Path("data/numoria.hlp")},
      {t.Path("empty"), t.Path("empty"), t.Path("empty/NUMORIA.HLP")},  // names where it belongs
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::helpFilePath(c.programDir, c.sharedDir).bytes(), c.expected)
        << c.programDir << " " << c.sharedDir;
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
