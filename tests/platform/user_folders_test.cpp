// The user's folders from the environment's bytes: by the rules of QStandardPaths, to the
// byte for UTF-8, and the very folder for other bytes.
#include "platform/user_folders.h"

#include "platform/program_location.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace {

using std::nullopt;

// Gives Qt's answer as UTF-8 bytes to compare with the platform functions. The result owns its
// copy, so it outlives the local QByteArray.
std::string Bytes(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Qt's test mode off for a scope, so QStandardPaths reads the environment.
class WithoutTestMode {
 public:
  WithoutTestMode() { QStandardPaths::setTestModeEnabled(false); }
  // Switches test mode on whatever it was before, so use this only where test mode is already on.
  ~WithoutTestMode() { QStandardPaths::setTestModeEnabled(true); }
  // A copy's destructor would turn test mode back on while the first object is still in scope.
  WithoutTestMode(const WithoutTestMode&) = delete;
  WithoutTestMode& operator=(const WithoutTestMode&) = delete;
};

// Works on environments filled in by hand, in the order HOME, data folder, config folder, password
// entry's home, so the process environment plays no part. An XDG value counts only when it is
// absolute: "d/data" is passed over like an empty one, and HOME "/home/u" gives
// "/home/u/.local/share".
TEST(UserFolders, FoundFromTheEnvironmentByTheBaseDirectoryRules) {
  // E9 followed by a slash is not valid UTF-8, so these rows pass only if the bytes never go
  // through a lossy decoding.
  const std::string latin1Home = "/home/jos\xe9";
  struct {
    const char* what;
    platform::UserEnvironment environment;
    std::string data;
    std::string config;
  } cases[] = {
      {"XDG unset",
       {"/home/u", nullopt, nullopt, nullopt},
       "/home/u/.local/share",
       "/home/u/.config"},
      {"XDG set", {"/home/u", "/d/data", "/d/conf", nullopt}, "/d/data", "/d/conf"},
      {"XDG empty", {"/home/u", "", "", nullopt}, "/home/u/.local/share", "/home/u/.config"},
      {"XDG relative",
       {"/home/u", "d/data", "conf", nullopt},
       "/home/u/.local/share",
       "/home/u/.config"},
      {"HOME spelled loosely",
       {"//home/./u/", nullopt, nullopt, nullopt},
       "/home/u/.local/share",
       "/home/u/.config"},
      {"HOME unset",
       {nullopt, nullopt, nullopt, "/var/u"},
       "/var/u/.local/share",
       "/var/u/.config"},
      {"HOME empty", {"", nullopt, nullopt, "/var/u"}, "/var/u/.local/share", "/var/u/.config"},
      {"HOME unset, no user entry",
       {nullopt, nullopt, nullopt, nullopt},
       "/.local/share",
       "/.config"},
      {"HOME set, user entry ignored",
       {"/home/u", nullopt, nullopt, "/var/u"},
       "/home/u/.local/share",
       "/home/u/.config"},
      {"Latin-1 HOME",
       {latin1Home, nullopt, nullopt, nullopt},
       latin1Home + "/.local/share",
       latin1Home + "/.config"},
      {"Latin-1 XDG",
       {"/home/u", latin1Home + "/d", latin1Home + "/c", nullopt},
       latin1Home + "/d",
       latin1Home + "/c"},
  };
  // Both folders are checked for each row, so a rule applied to one variable but not the other
  // shows up under the row's name.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::genericDataFolder(c.environment), c.data) << c.what;
    EXPECT_EQ(platform::configFolder(c.environment), c.config) << c.what;
  }
}

// Where Qt can read the environment (UTF-8, an absolute or no XDG folder, a HOME), the folders
// are Qt's to the byte, so no set-up finds its files moved.
TEST(UserFolders, AgreeWithQStandardPathsForUtf8) {
  testing_support::TempDir t;
  struct {
    std::optional<std::string> home, xdgData, xdgConfig;
  } cases[] = {
      {t.Path("h"), nullopt, nullopt},
      {t.Path("h\xc3\xa9/"), "", ""},
      {"/" + t.Path("a/./b/../h"), t.Path("data\xc3\xa9"), t.Path("conf")},
      {t.Path("h"), t.Path("d//x/"), t.Path("c/./y")},
  };
  // Has to live through the whole loop: in test mode Qt would answer with its test folders and
  // ignore the variables set below.
  const WithoutTestMode live;
  for (const auto& c : cases) {
    testing_support::ScopedEnvironment environment;
    // Each case sets all three variables, so nothing carries over from the one before. HOME is
    // present in each case, which the *c.home in the messages relies on.
    environment.Set("HOME", c.home);
    environment.Set("XDG_DATA_HOME", c.xdgData);
    environment.Set("XDG_CONFIG_HOME", c.xdgConfig);
    // Read after the variables are set, so that this snapshot and Qt's lookups see the same
    // values.
    const platform::UserEnvironment read = platform::currentUserEnvironment();
    EXPECT_EQ(platform::genericDataFolder(read),
              Bytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)))
        << *c.home;
    EXPECT_EQ(platform::configFolder(read),
              Bytes(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)))
        << *c.home;
  }
}

// The tests' folders stay Qt's own under ~/.qttest, whatever the environment says.
TEST(UserFolders, TestModeKeepsQtsTestFolders) {
  testing_support::ScopedEnvironment environment;
  // An absolute folder that would win outside test mode; here it must have no effect.
  environment.Set("XDG_DATA_HOME", "/nowhere");
  const std::string data = platform::userDataDirectory();
  EXPECT_EQ(data, Bytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
                      "/numoria");
  // The comparison above would also hold if both sides followed the environment, so this shows
  // that the test folder was really used.
  EXPECT_NE(data.find("/.qttest/"), std::string::npos) << data;
}

TEST(UserFolders, HomeUnsetIsTheUsersEntryInThePasswordDatabase) {
  testing_support::ScopedEnvironment environment;
  environment.Set("HOME", nullopt);
  const platform::UserEnvironment unset = platform::currentUserEnvironment();
  // Stops the test here when there is no value, since the next line dereferences it.
  ASSERT_TRUE(unset.passwordHome.has_value());
  EXPECT_FALSE(unset.passwordHome->empty());
  // With HOME set the password entry is not looked up, so the field stays empty.
  environment.Set("HOME", "/home/u");
  EXPECT_FALSE(platform::currentUserEnvironment().passwordHome.has_value()) << "asked for nothing";
}

TEST(UserFolders, CleanPathIsQtsOnBytes) {
  // Covers doubled and trailing slashes, "." steps, ".." climbing past the root, and relative
  // paths that climb above their start: "a/../../b" becomes "../b".
  const char* const paths[] = {"/a/b",  "/a//b/", "//a/./b", "/a/b/../c", "/a/../..", "/..",
                               "/",     "a/b/",   "./a",     "a/..",      "../a",     "a/../../b",
                               "../..", ".",      "./",      "a/./b/.",   "/a/b/.."};
  for (const char* path : paths)
    EXPECT_EQ(platform::cleanPath(path), Bytes(QDir::cleanPath(QString::fromUtf8(path)))) << path;
  // Qt cannot supply this expectation, as fromUtf8 would replace the byte E9, so it is written out
  // by hand.
  EXPECT_EQ(platform::cleanPath("/home//jos\xe9/./"), "/home/jos\xe9");
}

TEST(UserFolders, CompleteBaseNameIsQFileInfosOnBytes) {
  // The cut is at the last dot: "numoria.tar.gz" gives "numoria.tar", and ".hidden" gives an empty
  // name.
  const char* const names[] = {
      "numoria", "numoria.bin", "numoria.tar.gz", ".hidden", "name.", "a..b", ".a.b", "..", ""};
  // The "/d/" in front makes even the empty name a path that QFileInfo can take apart.
  for (const char* name : names)
    EXPECT_EQ(platform::completeBaseName(name),
              Bytes(QFileInfo(QStringLiteral("/d/") + QString::fromUtf8(name)).completeBaseName()))
        << name;
  EXPECT_EQ(platform::completeBaseName("jos\xe9.x.y"), "jos\xe9.x");
}

// The folder sockets go in: QDir::tempPath's for UTF-8 (QLocalSocket looks there), the very
// folder for other bytes.
TEST(UserFolders, TemporaryFolderIsQtsOnBytes) {
  testing_support::TempDir t;
  namespace fs = std::filesystem;
  fs::create_directories(t.Path("real\xc3\xa9"));
  fs::create_directory_symlink(t.Path("real\xc3\xa9"), t.Path("link"));
  fs::create_directories(t.Path("jos\xe9"));
  // The temporary directory may itself be reached through a link. The results have links resolved,
  // so the expected paths must start from the resolved root.
  const std::string root = fs::canonical(t.Dir()).string();
  struct {
    std::optional<std::string> tmpdir;
    std::string expected;
  } cases[] = {
      {nullopt, fs::canonical("/tmp").string()},
      {"", fs::canonical("/tmp").string()},
      {t.Path("link/"), root + "/real\xc3\xa9"},
      {t.Path("real\xc3\xa9/./"), root + "/real\xc3\xa9"},
      {t.Path("missing"), ""},
  };
  // Unset and empty both fall back to /tmp, "link/" resolves to the folder it points at, and a
  // folder that does not exist gives an empty string.
  for (const auto& c : cases) {
    testing_support::ScopedEnvironment environment;
    // QDir::tempPath reads the variable while temporaryFolder takes its value as an argument, so
    // both must come from the same case.
    environment.Set("TMPDIR", c.tmpdir);
    // A null pointer stands for an unset variable, as getenv would return it.
    const std::string folder = platform::temporaryFolder(c.tmpdir ? c.tmpdir->c_str() : nullptr);
    EXPECT_EQ(folder, c.expected) << c.tmpdir.value_or("unset");
    EXPECT_EQ(folder, Bytes(QDir::tempPath())) << c.tmpdir.value_or("unset");
  }
  // Kept out of the table because the loop also compares with Qt, which cannot carry this byte
  // through a QString.
  EXPECT_EQ(platform::temporaryFolder(t.Path("jos\xe9").c_str()), root + "/jos\xe9");
}

}  // namespace
