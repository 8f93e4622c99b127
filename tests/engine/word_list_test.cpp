/*
 * Checks how a word list travels between memory and disk: what a load takes in and records, what a
 * copy keeps, when the list counts as changed, which bytes a save writes and how a second set of
 * entries is merged in. The larger load test builds its expected list from SplitLines and Assign,
 * so the loader is measured against a plain route over the same bytes. After loads and saves,
 * DiskIdentity is compared with IdentityOf for the file concerned.
 */
#include "engine/word_list.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

WordList ListOf(const Lines& entries, bool sorted) {
  WordList list;
  list.SetSorted(sorted);
  list.Assign(entries);
  return list;
}

// The cut flag means that bytes follow the Ctrl-Z (0x1A); a mark that ends the file loses nothing
// and leaves the flag false. The literals in the rows are split right after \x1A because a hex
// escape takes in all hex digits that follow, here the zeros of 00002 or the b.
TEST(WordList, LoadRecordsTheFileAndACutAtCtrlZ) {
  testing_support::TempDir dir;
  struct Row {
    const char* name;
    std::string bytes;
    Lines entries;
    bool cut;
  } rows[] = {
      {"whole", "00002=b\r\n00001=a\r\n", {"00002=b", "00001=a"}, false},
      {"end_mark_last", "00001=a\r\n\x1A", {"00001=a"}, false},
      {"stopped_before_the_end",
       "00001=a\r\n\x1A"
       "00002=b\r\n",
       {"00001=a"},
       true},
      {"stopped_mid_entry",
       "00001=a\x1A"
       "b\r\n",
       {"00001=a"},
       true},
  };
  for (const Row& r : rows) {
    const std::string path = dir.Write("w.wdb", r.bytes);
    WordList list;
    // This entry must be gone after the load, and the change it made must not survive in Changed()
    // either.
    list.Add("00009=left from before");
    EXPECT_EQ(LoadWordList(path, list), ReadStatus::Ok) << r.name;
    EXPECT_EQ(list.ItemStrings(), r.entries) << r.name;
    EXPECT_EQ(list.CutAtCtrlZ(), r.cut) << r.name;
    EXPECT_FALSE(list.Changed()) << r.name;
    EXPECT_EQ(list.DiskIdentity(), IdentityOf(path)) << r.name;
  }
  WordList missing;
  EXPECT_EQ(LoadWordList(dir.Path("none.wdb"), missing), ReadStatus::Missing);
  EXPECT_EQ(missing.DiskIdentity(), std::nullopt);
  EXPECT_FALSE(missing.CutAtCtrlZ());
}

// A load keeps the file as one block its entries point into: what the list then holds,
// counts and reports is what assigning the file's lines at once gives (a sorted list drops
// a line equal to the one before and sorts lines out of order), whether it is read first,
// changed first or loaded over before either.
TEST(WordList, EntriesLoadedAsOneBlockAreTheFilesLines) {
  testing_support::TempDir dir;
  std::string tooMany;
  // The <= makes one line more than a list may hold. The numbers keep the lines distinct, so a
  // sorted list cannot shrink them by dropping duplicates.
  for (std::size_t i = 0; i <= kMaxListEntries; ++i)
    tooMany += "00001=a" + std::to_string(i) + "\n";
  const struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"mixed_line_ends", "00002=b\r\n00001=a\n00003=c\r00004=d"},
      {"in_order", "00001=a\r\n00002=b\r\n00003=c\r\n"},
      {"equal_neighbours", "00001=a\r\n00001=A\r\n00002=b\r\n00002=b\r\n00003=c"},
      {"out_of_order_with_equals", "00002=b\r\n00001=a\r\n00001=a\r\n"},
      {"empty_lines", "\r\n\r\n00001=a\r\n\r\n"},
      {"long_entry_cut", "00001=" + std::string(300, 'x') + "\r\n00002=b\r\n"},
      {"ctrl_z_stops",
       "00001=a\r\n\x1A"
       "00002=b\r\n"},
      {"line_too_long", "00001=a\r\n" + std::string(kMaxLineBytes + 1, 'y') + "\r\n00002=b"},
      {"too_many_lines", tooMany},
      {"empty_file", ""},
  };
  for (const bool sorted : {false, true})
    for (const Row& r : rows) {
      const std::string path = dir.Write("w.wdb", r.bytes);
      const LinesResult split = SplitLines(r.bytes);
      for (const char* first : {"read", "add", "count", "load_again", "clear"}) {
        const std::string what =
            std::string(r.name) + "/" + first + (sorted ? "/sorted" : "/unsorted");
        WordList list;
        list.SetSorted(sorted);
        list.Add("00009=left from before");
        // A row that breaks a limit goes on too: the status must match, and the lines SplitLines
        // gave back are still what the list has to hold.
        ASSERT_EQ(LoadWordList(path, list), split.status) << what;
        WordList expected = ListOf(split.lines, sorted);
        EXPECT_EQ(list.Count(), expected.Count()) << what;
        EXPECT_FALSE(list.Changed()) << what;
        // A full list has to refuse the entry with an exception and stay unchanged. The
        // std::string around the name makes == compare text; two const char pointers would compare
        // addresses.
        if (first == std::string("add") && expected.Count() == kMaxListEntries) {
          EXPECT_THROW(list.Add("00007=new"), EngineError) << what;
          EXPECT_FALSE(list.Changed()) << what;
        } else if (first == std::string("add")) {
          EXPECT_TRUE(list.Add("00007=new")) << what;
          expected.Add("00007=new");
          EXPECT_TRUE(list.Changed()) << what;
        } else if (first == std::string("load_again")) {
          const std::string other = dir.Write("other.wdb", "00005=e\r\n");
          ASSERT_EQ(LoadWordList(other, list), ReadStatus::Ok) << what;
          // The second load replaces the first one whole, so none of the row's lines are expected
          // any more, even if they had hit a limit.
          expected = ListOf({"00005=e"}, sorted);
        } else if (first == std::string("clear")) {
          list.Clear();
          expected.Clear();
        } else if (first == std::string("count")) {
          EXPECT_EQ(list.Count(), expected.Count()) << what;
        }
        EXPECT_EQ(list.ItemStrings(), expected.ItemStrings()) << what;
        EXPECT_EQ(list.Count(), expected.Count()) << what;
        if (first == std::string("read") || first == std::string("count")) {
          EXPECT_FALSE(list.Changed()) << what;
        }
        // An empty list has no last entry to index, as with the empty file or after the clear
        // step.
        if (expected.Count() > 0) {
          EXPECT_EQ(list[expected.Count() - 1], expected.ItemStrings().back()) << what;
        }
      }
    }
}

// A loaded list's entries point into the file's bytes; a copy keeps them, and its own
// saved state, whatever the list does next.
TEST(WordList, CopyOfALoadedListOutlivesTheListsNextSteps) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("w.wdb", "00001=a\r\n00002=b\r\n00003=c\r\n");
  const std::string other = dir.Write("other.wdb", "00009=z\r\n");
  // The lines are already in order and distinct, so one expectation fits both modes, and the
  // 00004=d added later lands at index 3 in either.
  const Lines loaded{"00001=a", "00002=b", "00003=c"};
  const struct Row {
    const char* name;
    void (*next)(WordList& list, const std::string& other);
  } rows[] = {
      {"load_another", [](WordList& l, const std::string& o) { LoadWordList(o, l); }},
      {"clear", [](WordList& l, const std::string&) { l.Clear(); }},
      {"add", [](WordList& l, const std::string&) { l.Add("00000=first"); }},
      {"assign", [](WordList& l, const std::string&) { l.Assign({"00007=g"}); }},
      {"save", [](WordList& l, const std::string& o) { SaveWordList(o, l); }},
      {"gone", [](WordList& l, const std::string&) { l = WordList(); }},
  };
  for (const bool sorted : {false, true})
    for (const Row& r : rows) {
      WordList list;
      list.SetSorted(sorted);
      ASSERT_EQ(LoadWordList(path, list), ReadStatus::Ok) << r.name;
      WordList copy = list;
      // The step changes, saves or drops the source list. The copy needs its own hold on the
      // file's bytes, or its entries would point at freed memory.
      r.next(list, other);
      EXPECT_EQ(copy.ItemStrings(), loaded) << r.name << sorted;
      EXPECT_FALSE(copy.Changed()) << r.name << sorted;
      EXPECT_TRUE(copy.Add("00004=d")) << r.name << sorted;
      EXPECT_TRUE(copy.Changed()) << r.name << sorted;
      EXPECT_EQ(copy[3], "00004=d") << r.name << sorted;
      EXPECT_EQ(copy.ItemStrings().front(), "00001=a") << r.name << sorted;
    }
}

// Changed means other entries than the file's, never the order a save gives them.
TEST(WordList, ChangedSinceLoadOrSave) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("w.wdb", "00002=b\r\n00001=a\r\n");
  WordList list;
  ASSERT_EQ(LoadWordList(path, list), ReadStatus::Ok);
  list.Add("00003=c");
  EXPECT_TRUE(list.Changed());
  // The save sorts the list in memory as well, from b, a, c to a, b, c, and leaves it in sorted
  // mode, which is why the Add below can refuse 00001=A.
  ASSERT_TRUE(SaveWordList(path, list));
  EXPECT_FALSE(list.Changed());
  EXPECT_EQ(list.DiskIdentity(), IdentityOf(path));
  EXPECT_FALSE(list.Add("00001=A")) << "sorted now: a duplicate is ignored";
  EXPECT_FALSE(list.Changed());
  // Still three entries, with only the last one different, so comparing counts would miss this
  // change.
  list.Assign({"00001=a", "00002=b", "00004=d"});
  EXPECT_TRUE(list.Changed());
}

// The save made while the program runs writes what a save would and leaves the list as
// it was: its order, its duplicates and its mode.
TEST(WordList, CopySaveWritesTheSavesBytesAndLeavesTheList) {
  const Lines unsorted{"00054=love", "00005=e", "00054=LOVE", "00001=a"};
  for (bool sorted : {false, true}) {
    testing_support::TempDir dir;
    WordList saved = ListOf(unsorted, sorted);
    WordList copied = ListOf(unsorted, sorted);
    const Lines before = copied.ItemStrings();
    ASSERT_TRUE(SaveWordList(dir.Path("saved.wdb"), saved));
    ASSERT_TRUE(SaveWordListCopy(dir.Path("copied.wdb"), copied));
    EXPECT_EQ(dir.Read("copied.wdb"), dir.Read("saved.wdb")) << sorted;
    EXPECT_EQ(WordListBytes(copied), dir.Read("saved.wdb"));
    EXPECT_EQ(copied.ItemStrings(), before);
    EXPECT_EQ(copied.Sorted(), sorted);
    // A copy save counts as a save: the list is no longer changed and carries the new file's
    // identity, although its own entries were not reordered.
    EXPECT_FALSE(copied.Changed());
    EXPECT_EQ(copied.DiskIdentity(), IdentityOf(dir.Path("copied.wdb")));
  }
  // Equal entries keep the order they were added in, so love stays ahead of LOVE, and an unsorted
  // list writes both.
  EXPECT_EQ(WordListBytes(ListOf(unsorted, false)),
            "00001=a\r\n00005=e\r\n00054=love\r\n00054=LOVE\r\n");
}

TEST(WordList, MergeKeepsBothSetsOfWords) {
  struct Row {
    const char* name;
    Lines ours;
    bool sorted;
    Lines theirs, merged;
  } rows[] = {
      {"union_sorted",
       {"00003=c", "00001=a"},
       false,
       {"00002=b", "00001=a"},
       {"00001=a", "00002=b", "00003=c"}},
      {"equal_by_the_lists_comparison",
       {"00054=love"},
       true,
       {"00054=LOVE", "00005=e"},
       {"00005=e", "00054=love"}},
      {"our_duplicates_stay_as_a_save_keeps_them",
       {"00001=a", "00001=a"},
       false,
       {"00001=a", "00002=b", "00002=B"},
       {"00001=a", "00001=a", "00002=b"}},
      {"theirs_empty", {"00002=b", "00001=a"}, false, {}, {"00001=a", "00002=b"}},
      {"ours_empty", {}, false, {"00002=b", "00001=a"}, {"00001=a", "00002=b"}},
  };
  for (const Row& r : rows) {
    WordList list = ListOf(r.ours, r.sorted);
    // MarkSaved clears the changed state left by ListOf, so the check below sees the merge's own
    // effect.
    list.MarkSaved(std::nullopt);
    // Their entries that equal one of ours are left out, and ours keeps its spelling. In the
    // duplicates row our two 00001=a both stay, their 00001=a adds nothing, and of 00002=b and
    // 00002=B just the first gets in, giving three entries.
    MergeWordLists(list, r.theirs);
    EXPECT_EQ(list.ItemStrings(), r.merged) << r.name;
    EXPECT_TRUE(list.Sorted()) << r.name;
    EXPECT_TRUE(list.Changed()) << r.name << ": a merge is always written";
  }
}

TEST(WordList, MergeThatWouldNotFitChangesNothing) {
  Lines ours, theirs;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) {
    ours.push_back("a" + std::to_string(i));
    theirs.push_back("b" + std::to_string(i));
  }
  WordList list = ListOf(ours, false);
  list.MarkSaved(std::nullopt);
  MergeWordLists(list, Lines(ours.begin(), ours.begin() + 10));  // all already there
  // Room is judged by what would really be added: these ten bring nothing new, so a full list
  // accepts the merge.
  EXPECT_EQ(list.Count(), kMaxListEntries);

  WordList full = ListOf(ours, false);
  full.MarkSaved(std::nullopt);
  EXPECT_THROW(MergeWordLists(full, {"new one"}), EngineError);
  // The entries run a0 to a9, then a10, and a10 sorts before a2, so a sort made ahead of the size
  // check would show up here.
  EXPECT_EQ(full.ItemStrings(), ours);
  EXPECT_FALSE(full.Sorted());
  EXPECT_FALSE(full.Changed());
}

}  // namespace
}  // namespace engine
