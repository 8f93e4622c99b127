#include "platform/file_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "support/temp_dir.h"

namespace {

using platform::FilePath;

// A path must never turn into text, or text into a path, without saying so.
static_assert(!std::is_convertible_v<QString, FilePath>);
static_assert(!std::is_convertible_v<FilePath, QString>);
static_assert(!std::is_convertible_v<std::string, FilePath>);
static_assert(!std::is_convertible_v<FilePath, std::string>);
static_assert(!std::is_convertible_v<const char*, FilePath>);

struct NameCase {
  const char* label;
  std::string bytes;  // as the file system holds them
  QString shown;      // as the user sees them
  bool survivesQt;
};

const NameCase kNames[] = {
    {"ascii", "simple.pad", QStringLiteral("simple.pad"), true},
    {"latin_in_utf8", "caf\xC3\xA9.pad", QString::fromUtf8("caf\u00E9.pad"), true},
    {"greek_in_utf8", "\xCF\x88\xCF\x85\xCF\x87\xCE\xAE.pad", QString::fromUtf8("ψυχή.pad"), true},
    // A Latin-1 byte left by another program: shown with a replacement mark, still opened.
    {"raw_invalid_byte", "n\xE9.pad", QString::fromUtf8("n\uFFFD.pad"), false},
};

class FilePathNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FilePathNames, BytesReachTheFileAndTheNameIsShownDecoded) {
  const NameCase& c = GetParam();
  testing_support::TempDir dir;
  const FilePath path = FilePath::fromBytes(dir.Dir()) / FilePath::fromBytes(c.bytes);
  { std::ofstream(path.toStd(), std::ios::binary) << "x"; }

  // The one entry of the directory is exactly this name, byte for byte.
  const auto entry = *std::filesystem::directory_iterator(dir.Dir());
  const FilePath listed = FilePath::fromStd(entry.path());
  EXPECT_EQ(listed, path);
  EXPECT_EQ(listed.fileName().bytes(), c.bytes);
  EXPECT_EQ(listed.fileName().displayName(), c.shown);
  EXPECT_EQ(listed.survivesQt(), c.survivesQt);
  if (c.survivesQt) {
    // What the user sees, typed back, names the same file; Qt's classes reach it too.
    EXPECT_EQ(FilePath::fromUserText(c.shown), listed.fileName());
    EXPECT_TRUE(QFile::exists(listed.displayName()));
  } else {
    EXPECT_NE(FilePath::fromUserText(c.shown), listed.fileName());
    EXPECT_TRUE(std::filesystem::exists(listed.toStd()));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FilePathNames, ::testing::ValuesIn(kNames),
                         [](const auto& name) { return std::string(name.param.label); });

TEST(FilePath, TypedTextIsEncodedAsUtf8NotLatin1) {
  EXPECT_EQ(FilePath::fromUserText(QString::fromUtf8("n\u00E9")).bytes(), "n\xC3\xA9");
  EXPECT_EQ(FilePath::fromUserText(QString::fromUtf8("\u03B1\u03B2")).bytes(),
            "\xCE\xB1\xCE\xB2");  // never "??"
  EXPECT_NE(FilePath::fromUserText(QString::fromUtf8("\u03B1\u03B2")),
            FilePath::fromUserText(QString::fromUtf8("\u03B3\u03B4")));
}

TEST(FilePath, PartsOfAPath) {
  struct Case {
    std::string path, fileName, directory, asWordList;
  };
  const Case cases[] = {
      {"/prog/caf\xC3\xA9.tab", "caf\xC3\xA9.tab", "/prog", "/prog/caf\xC3\xA9.wdl"},
      {"simple.tab", "simple.tab", "", "simple.wdl"},
      {"/a.b/noext", "noext", "/a.b", "/a.b/noext.wdl"},  // a dot in a folder is no extension
      {"/.hidden", ".hidden", "/", "/.hidden.wdl"},
      {"two.dots.tab", "two.dots.tab", "", "two.dots.wdl"},
      {"", "", "", ".wdl"},
  };
  for (const Case& c : cases) {
    const FilePath p = FilePath::fromBytes(c.path);
    EXPECT_EQ(p.fileName().bytes(), c.fileName) << c.path;
    EXPECT_EQ(p.directory().bytes(), c.directory) << c.path;
    EXPECT_EQ(p.withExtension(".wdl").bytes(), c.asWordList) << c.path;
  }
  EXPECT_EQ(FilePath::fromBytes("x.tab").withExtension("").bytes(), "x");
}

TEST(FilePath, JoiningPutsOneSlashBetween) {
  const FilePath name = FilePath::fromBytes("a.pad");
  EXPECT_EQ((FilePath::fromBytes("/dir") / name).bytes(), "/dir/a.pad");
  EXPECT_EQ((FilePath::fromBytes("/dir/") / name).bytes(), "/dir/a.pad");
  EXPECT_EQ((FilePath::fromBytes("/") / name).bytes(), "/a.pad");
  EXPECT_EQ((FilePath() / name).bytes(), "a.pad");
}

// The engine's messages carry the name's bytes; shown, the name reads as it is stored.
TEST(FilePath, MessagesShowTheNameAsStored) {
  EXPECT_EQ(platform::fileMessageText("Cannot create file /prog/caf\xC3\xA9.tab"),
            QString::fromUtf8("Cannot create file /prog/caf\u00E9.tab"));
  EXPECT_EQ(platform::fileMessageText("Cannot open file \xCF\x88.pad"),
            QString::fromUtf8("Cannot open file \u03C8.pad"));
}

}  // namespace
