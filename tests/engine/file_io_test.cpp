#include "engine/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/text.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, LineEndsCtrlZAndFinalLine) {
  struct Row {
    const char* name;
    std::string bytes;
    Lines lines;
  } rows[] = {
      {"crlf_lone_cr_lone_lf", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"final_line_end_opens_no_line", "a\r\n", {"a"}},
      {"empty_text", "", {}},
      {"empty_lines_kept", "\r\n\r\n", {"", ""}},
      {"lf_then_cr_are_two_ends", "a\n\rb", {"a", "", "b"}},
      {"cr_cr_lf", "a\r\r\nb", {"a", "", "b"}},
      {"ctrl_z_ends_text_mid_line",
       std::string("ab\x1A"
                   "cd\r\nef"),
       {"ab"}},
      {"ctrl_z_at_start",
       std::string("\x1A"
                   "abc"),
       {}},
      {"other_controls_stay", "a\tb\x01", {"a\tb\x01"}},
  };
  for (const Row& r : rows) {
    LinesResult got = SplitLines(r.bytes);
    EXPECT_TRUE(got.ok()) << r.name;
    EXPECT_EQ(got.lines, r.lines) << r.name;
  }
}

TEST(SplitLines, LongLinesAreCutThenRefused) {
  LinesResult cut = SplitLines(std::string(300, 'x') + "\r\nnext");
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(cut.lines, (Lines{std::string(kMaxText, 'x'), "next"}));

  EXPECT_TRUE(SplitLines(std::string(kMaxLineBytes, 'x')).ok());
  LinesResult tooLong = SplitLines("first\n" + std::string(kMaxLineBytes + 1, 'x') + "\nlast");
  EXPECT_EQ(tooLong.status, ReadStatus::LineTooLong);
  EXPECT_EQ(tooLong.lines, Lines{"first"});
}

TEST(SplitLines, LineCountLimit) {
  std::string full;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) full += "l\r\n";
  LinesResult atLimit = SplitLines(full);
  EXPECT_TRUE(atLimit.ok());
  EXPECT_EQ(atLimit.lines.size(), kMaxListEntries);

  LinesResult over = SplitLines(full + "one more");
  EXPECT_EQ(over.status, ReadStatus::TooManyLines);
  EXPECT_EQ(over.lines.size(), kMaxListEntries);

  EXPECT_EQ(SplitLines("a\nb\nc", 2).status, ReadStatus::TooManyLines);
}

TEST(ReadLines, MissingAndDirectory) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.Path("sub.tab"));
  EXPECT_EQ(ReadLines(dir.Path("none.tab")).status, ReadStatus::Missing);
  EXPECT_EQ(ReadLines(dir.Path("sub.tab")).status, ReadStatus::Unreadable);
  EXPECT_EQ(ReadFileBytes(dir.Path("sub.tab")), std::nullopt);
  // A pipe without a writer would block the read for ever.
  ASSERT_EQ(::mkfifo(dir.Path("pipe.tab").c_str(), 0600), 0);
  EXPECT_EQ(ReadLines(dir.Path("pipe.tab")).status, ReadStatus::Unreadable);
}

TEST(ReadLines, FileWithoutReadPermission) {
  testing_support::TempDir dir;
  dir.Write("locked.tab", "a=1\r\n");
  ::chmod(dir.Path("locked.tab").c_str(), 0);
  if (::access(dir.Path("locked.tab").c_str(), R_OK) == 0) GTEST_SKIP() << "runs with root rights";
  EXPECT_EQ(ReadLines(dir.Path("locked.tab")).status, ReadStatus::Unreadable);
}

TEST(WriteLines, CrLfAfterEveryLineAndReadsBack) {
  testing_support::TempDir dir;
  const Lines lines{"00005=e", "", "a\tb"};
  ASSERT_TRUE(WriteLines(dir.Path("w.wdb"), lines));
  EXPECT_EQ(dir.Read("w.wdb"), "00005=e\r\n\r\na\tb\r\n");
  EXPECT_EQ(ReadLines(dir.Path("w.wdb")).lines, lines);

  ASSERT_TRUE(WriteLines(dir.Path("w.wdb"), {}));
  EXPECT_EQ(dir.Read("w.wdb"), "");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

class AtomicWrite : public ::testing::Test {
 protected:
  void TearDown() override { SetWriteFaultHook({}); }
  testing_support::TempDir dir;
};

TEST_F(AtomicWrite, FailureAtAnyStepLeavesOldFileWholeAndNoTemporary) {
  const std::string path = dir.Write("list.wdb", "old\r\n");
  for (WriteStep failing :
       {WriteStep::CreateTemp, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    std::vector<WriteStep> seen;
    SetWriteFaultHook([&](const std::string& p, WriteStep step) {
      EXPECT_EQ(p, path);
      seen.push_back(step);
      return step == failing;
    });
    EXPECT_FALSE(WriteFileAtomic(path, "new contents\r\n")) << static_cast<int>(failing);
    EXPECT_EQ(dir.Read("list.wdb"), "old\r\n") << static_cast<int>(failing);
    EXPECT_EQ(dir.EntryCount(), 1u)
        << "temporary left behind at step " << static_cast<int>(failing);
    EXPECT_EQ(seen.back(), failing);
  }
  SetWriteFaultHook({});
  EXPECT_TRUE(WriteFileAtomic(path, "new\r\n"));
  EXPECT_EQ(dir.Read("list.wdb"), "new\r\n");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST_F(AtomicWrite, KeepsPermissionsAndFailsWithoutDirectory) {
  const std::string path = dir.Write("t.tab", "a=1\r\n");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(path, "a=2\r\n"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_FALSE(WriteFileAtomic(dir.Path("no/such/dir.tab"), "x"));
  std::filesystem::create_directory(dir.Path("d.wdb"));
  EXPECT_FALSE(WriteFileAtomic(dir.Path("d.wdb"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("d.wdb")));
  EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST_F(AtomicWrite, ThroughALinkReplacesTheFileItPointsTo) {
  const std::string real = dir.Write("real.wdb", "old\r\n");
  std::filesystem::create_symlink(real, dir.Path("link.wdb"));
  ASSERT_TRUE(WriteFileAtomic(dir.Path("link.wdb"), "new\r\n"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.wdb")));
  EXPECT_EQ(dir.Read("real.wdb"), "new\r\n");
}

TEST(FileExists, RegularFilesAndLinksToThemOnly) {
  testing_support::TempDir dir;
  const std::string file = dir.Write("a.tab", "");
  std::filesystem::create_directory(dir.Path("d.tab"));
  std::filesystem::create_symlink(file, dir.Path("l.tab"));
  std::filesystem::create_symlink(dir.Path("gone"), dir.Path("dangling.tab"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(dir.Path("l.tab")));
  EXPECT_FALSE(FileExists(dir.Path("d.tab")));
  EXPECT_FALSE(FileExists(dir.Path("dangling.tab")));
  EXPECT_FALSE(FileExists(dir.Path("none.tab")));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace engine
