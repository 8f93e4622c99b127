/*
 * Checks how the engine splits and joins paths, derives the name of a table's word list, matches
 * file masks and lists a directory. Only the mask test is pure text; the others also depend on
 * which files are present, so they run against temporary directories made for them. Several cases
 * place names side by side that differ only in letter case, which needs a file system that tells
 * case apart.
 */
#include "engine/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FileNames, PartsAndDerivedNames) {
  struct Row {
    const char* name;
    std::string path, dir, file, wordList;
  } rows[] = {
      {"full_path", "/t/HEBREW.TAB", "/t/", "HEBREW.TAB", "/t/HEBREW.wdb"},
      {"bare_name", "simple.tab", "", "simple.tab", "simple.wdb"},
      {"no_extension", "/t/simple", "/t/", "simple", "/t/simple.wdb"},
      {"dot_in_directory_only", "/a.b/c", "/a.b/", "c", "/a.b/c.wdb"},
      {"last_dot_of_name", "x.tar.tab", "", "x.tar.tab", "x.tar.wdb"},
      {"colon_is_ordinary", "c:x.tab", "", "c:x.tab", "c:x.wdb"},
  };
  // Bare names such as simple.tab are looked up in the current directory, so it has to be empty: a
  // stray SIMPLE.WDB there could change the derived name.
  testing_support::TempDir empty;
  testing_support::CurrentDir here(empty.Dir());
  for (const Row& r : rows) {
    EXPECT_EQ(DirPart(r.path), r.dir) << r.name;
    EXPECT_EQ(NamePart(r.path), r.file) << r.name;
    EXPECT_EQ(DeriveWordListName(r.path), r.wordList) << r.name;
  }
  // The slash is added only where it is missing, and an empty directory adds none, as "/x.tab"
  // would point at the root.
  EXPECT_EQ(JoinPath("/d/", "x.tab"), "/d/x.tab");
  EXPECT_EQ(JoinPath("/d", "x.tab"), "/d/x.tab");
  EXPECT_EQ(JoinPath("", "x.tab"), "x.tab");
  EXPECT_EQ(ReplaceExtension("/d/a.tab", ".rpt"), "/d/a.rpt");
}

TEST(FileNames, DerivedNameFindsExistingFileOfOtherCase) {
  testing_support::TempDir dir;
  dir.Write("HEBREW.WDB", "");
  EXPECT_EQ(DeriveWordListName(dir.Path("hebrew.tab")), dir.Path("HEBREW.WDB"));

  // Two files now fit hebrew.wdb apart from case. They tie when case is ignored, and by bytes 'E'
  // (0x45) comes before 'e' (0x65), so HEBREW.WDB still wins.
  dir.Write("Hebrew.wdb", "");
  EXPECT_EQ(DeriveWordListName(dir.Path("hebrew.tab")), dir.Path("HEBREW.WDB"))
      << "first in alphabetical order, ties by bytes";
  dir.Write("hebrew.wdb", "");
  EXPECT_EQ(DeriveWordListName(dir.Path("hebrew.tab")), dir.Path("hebrew.wdb"))
      << "exact name first";
  // With no match, or no such directory, the path comes back as it was asked for instead of an
  // error.
  EXPECT_EQ(ResolveCase(dir.Path("other.wdb")), dir.Path("other.wdb"));
  EXPECT_EQ(ResolveCase(dir.Path("no/such/x.wdb")), dir.Path("no/such/x.wdb"));

  testing_support::CurrentDir here(dir.Dir());
  dir.Write("GREEK.WDB", "");
  EXPECT_EQ(DeriveWordListName("greek.tab"), "GREEK.WDB");
}

// A list of another letter case is taken only when no other table's name claims it.
TEST(FileNames, CaseTwinTablesKeepTheirOwnWordLists) {
  // In first_unclaimed_in_order there is no ab.wdb, so the other cases are tried in order: AB.wdb
  // belongs to AB.tab and is passed over, which leaves aB.wdb.
  struct Row {
    const char* name;
    std::vector<std::string> files;
    // wordList may name a file that does not exist: in the first row x.tab claims x.wdb, so X.tab
    // gets X.wdb, and own is empty because there is nothing of its own to remove.
    std::string table, wordList, own;  // own: what a delete of the table removes
  } rows[] = {
      {"twin_owns_the_lower_case_list", {"X.tab", "x.tab", "x.wdb"}, "X.tab", "X.wdb", ""},
      {"twin_finds_its_own", {"X.tab", "x.tab", "x.wdb"}, "x.tab", "x.wdb", "x.wdb"},
      {"both_lists_present", {"X.tab", "x.tab", "x.wdb", "X.wdb"}, "X.tab", "X.wdb", "X.wdb"},
      {"twin_of_other_extension_case", {"X.tab", "x.TAB", "x.wdb"}, "X.tab", "X.wdb", ""},
      {"no_twin_other_case_is_taken", {"X.tab", "x.WDB"}, "X.tab", "x.WDB", "x.WDB"},
      {"first_unclaimed_in_order",
       {"ab.tab", "AB.tab", "AB.wdb", "aB.wdb"},
       "ab.tab",
       "aB.wdb",
       "aB.wdb"},
      {"a_non_table_does_not_claim", {"X.tab", "x.txt", "x.wdb"}, "X.tab", "x.wdb", "x.wdb"},
      {"no_list_at_all", {"X.tab", "x.tab"}, "X.tab", "X.wdb", ""},
  };
  for (const Row& r : rows) {
    // Each row needs a fresh directory, since files left from one row could claim or match a list
    // in the next.
    testing_support::TempDir dir;
    for (const std::string& f : r.files) dir.Write(f, "");
    EXPECT_EQ(DeriveWordListName(dir.Path(r.table)), dir.Path(r.wordList)) << r.name;
    EXPECT_EQ(OwnWordListFile(dir.Path(r.table)), r.own.empty() ? "" : dir.Path(r.own)) << r.name;
  }
}

TEST(FileNames, ExactNameOfADanglingLinkIsTheList) {
  testing_support::TempDir dir;
  dir.Write("x.tab", "");
  dir.Write("X.WDB", "");
  // The link's target is never created. A lookup that followed links would miss x.wdb and fall
  // back to X.WDB.
  fs::create_symlink(dir.Path("gone.wdb"), dir.Path("x.wdb"));
  EXPECT_EQ(DeriveWordListName(dir.Path("x.tab")), dir.Path("x.wdb"));
}

// A mask has to cover the whole name. For "ab.tab.tab" against "a*.tab", a star that takes only
// "b" leaves ".tab" over, so it must grow to "b.tab".
TEST(FileNames, MasksIgnoreCase) {
  struct Row {
    const char* name;
    std::string file, mask;
    bool match;
  } rows[] = {
      {"other_case", "HEBREW.TAB", "*.tab", true},
      {"two_dots", "a.b.tab", "*.tab", true},
      {"extension_longer", "a.tabx", "*.tab", false},
      {"no_dot", "tab", "*.tab", false},
      {"question_mark_one_byte", "a1.pad", "a?.pad", true},
      {"question_mark_not_empty", "a.pad", "a?.pad", false},
      {"star_in_middle_backtracks", "ab.tab.tab", "a*.tab", true},
  };
  for (const Row& r : rows) EXPECT_EQ(MatchesMask(r.file, r.mask), r.match) << r.name;
}

TEST(FileNames, ListFilesRegularOnlyInAlphabeticalOrder) {
  testing_support::TempDir dir;
  for (const char* f : {"b.TAB", "a.tab", "C.Tab", "B.tab", "notes.txt"}) dir.Write(f, "");
  // Of these three, only z.tab is listed, because it leads to a regular file; the directory x.tab
  // and the link y.tab without a target are left out.
  fs::create_directory(dir.Path("x.tab"));
  fs::create_symlink(dir.Path("gone.tab"), dir.Path("y.tab"));
  fs::create_symlink(dir.Path("a.tab"), dir.Path("z.tab"));
  EXPECT_EQ(ListFiles(dir.Dir(), "*.tab"),
            (std::vector<std::string>{"a.tab", "B.tab", "b.TAB", "C.Tab", "z.tab"}));
  // A missing directory gives an empty list, not an error, and below an empty directory name means
  // the current one.
  EXPECT_TRUE(ListFiles(dir.Path("missing"), "*.tab").empty());

  testing_support::CurrentDir here(dir.Dir());
  EXPECT_EQ(ListFiles("", "*.txt"), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace engine
