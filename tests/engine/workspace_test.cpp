/*
 * Drives a Workspace through loading a table together with its word list, and through the saves
 * that write the list back. Tests put .tab and .wdb files into a temporary directory, point
 * activeTableFile at a table and call LoadEvalTable, which settles the word-list path, the entries
 * and whether they may be saved later. Most of the checks then look at both the result code and
 * the bytes on disk, because a refused or failed save must leave the file as it was. Failing
 * writes are produced through SetWriteFaultHook.
 */
#include "engine/workspace.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/word_entry.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class WorkspaceTest : public ::testing::Test {
 protected:
  // The hook is set through a free function and not kept in ws, so it has to be removed after each
  // test. One hook refers to a local counter, which would be gone by the next write.
  void TearDown() override { SetWriteFaultHook({}); }

  // Values the word with the loaded table, so a table has to be in ws first. With simple, love
  // gives 12 + 15 + 22 + 5 = 54 and the entry 00054=love.
  void AddWord(const std::string& text) { ws.wordList.Add(MakeWordEntry(ws.Evaluate(text), text)); }

  testing_support::TempDir dir;
  Workspace ws;
  const std::string simple = "a=1\r\nb=2\r\ne=5\r\nl=12\r\no=15\r\nv=22\r\n";
};

TEST_F(WorkspaceTest, FallsBackToFirstTableOfProgramDirectory) {
  dir.Write("b.tab", "b=2\r\n");
  dir.Write("A.tab", "a=7\r\n");
  dir.Write("A.WDB", "00007=a\r\n");
  // The named table does not exist, so the directory's first table by name takes over: A.tab,
  // though b.tab was written earlier. Its word list is found as A.WDB, and the path keeps the
  // spelling on disk.
  ws.activeTableFile = "missing.tab";
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_EQ(ws.activeTableFile, dir.Path("A.tab"));
  EXPECT_EQ(ws.activeWordListFile, dir.Path("A.WDB"));
  EXPECT_EQ(ws.WordListOwner(), dir.Path("A.WDB"));
  EXPECT_EQ(ws.Evaluate("a"), 7);
  EXPECT_EQ(ws.wordList.ItemStrings(), Lines{"00007=a"});
}

TEST_F(WorkspaceTest, NoTablesChangesNothing) {
  ws.activeTableFile = "simple.tab";
  ws.activeWordListFile = dir.Path("simple.wdb");
  ws.wordList.Add("00001=a");
  std::vector<double> progress;
  // An empty directory offers no fallback, so the names and entries set above must come through
  // untouched and no progress is reported.
  EXPECT_EQ(ws.LoadEvalTable(dir.Dir(), [&](double p) { progress.push_back(p); }),
            LoadResult::NoTables);
  EXPECT_EQ(ws.activeTableFile, "simple.tab");
  EXPECT_EQ(ws.activeWordListFile, dir.Path("simple.wdb"));
  EXPECT_EQ(ws.wordList.Count(), 1u);
  EXPECT_TRUE(ws.table.Empty());
  EXPECT_TRUE(progress.empty());
}

TEST_F(WorkspaceTest, SaveAfterAddsWritesSortedList) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  std::vector<double> progress;
  // No simple.wdb exists yet; that counts as a normal load with an empty, unsorted list, not as a
  // failure.
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir(), [&](double p) { progress.push_back(p); }),
            LoadResult::Loaded);
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(ws.wordList.Count(), 0u);
  for (const char* w : {"l", "e", "love"}) AddWord(w);
  EXPECT_FALSE(ws.wordList.Sorted());
  ASSERT_EQ(ws.SaveWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("simple.wdb"), "00005=e\r\n00012=l\r\n00054=love\r\n");
  EXPECT_TRUE(ws.wordList.Sorted());

  // Sorted from now on: a reload drops duplicates of the file.
  dir.Write("simple.wdb", "00054=love\r\n00005=e\r\n00054=LOVE\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_EQ(ws.wordList.ItemStrings(), (Lines{"00005=e", "00054=love"}));
}

TEST_F(WorkspaceTest, SwitchToTableWithoutWordListGivesEmptyList) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00054=love\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  ASSERT_EQ(ws.wordList.Count(), 1u);
  ws.activeTableFile = dir.Write("other.tab", "a=1\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_EQ(ws.wordList.Count(), 0u);
  // The table decides the owner even though other.wdb does not exist yet, so the next save cannot
  // reach simple.wdb.
  EXPECT_EQ(ws.WordListOwner(), dir.Path("other.wdb"));
  AddWord("a");
  // The save itself creates the file the list belongs to.
  EXPECT_EQ(ws.SaveWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("other.wdb"), "00001=a\r\n");
  EXPECT_EQ(dir.Read("simple.wdb"), "00054=love\r\n");
}

// The list is never written over a word-list file it was not loaded from in full.
TEST_F(WorkspaceTest, SaveRefusedUnlessListWasLoadedFromItsFile) {
  const std::string tooLongLine = std::string(kMaxLineBytes + 1, 'x') + "\r\n";
  struct Row {
    const char* name;
    std::function<void()> arrange;
    LoadResult load;  // of the last load the arrangement ran
  } rows[] = {
      {"no_table_at_start_up",
       [&] {
         ws.activeTableFile = "gone.tab";
         ws.activeWordListFile = dir.Write("last.wdb", "00001=a\r\n");
         ws.wordList.Add("00002=b");
       },
       LoadResult::NoTables},
      {"table_failed_to_load",
       [&] {
         ws.activeTableFile = dir.Write("simple.tab", simple);
         dir.Write("simple.wdb", "00054=love\r\n");
         // This load leaves the entries of simple.wdb in memory, and they must not end up in
         // broken.wdb once the next table fails. An ASSERT in a lambda returns from the lambda
         // alone, so the row would still go on to the checks below.
         ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
         ws.activeTableFile = dir.Write("broken.tab", "a=1\r\n" + tooLongLine);
         dir.Write("broken.wdb", "00001=a\r\n");
       },
       LoadResult::TableUnreadable},
      {"word_list_failed_part_way",
       [&] {
         ws.activeTableFile = dir.Write("simple.tab", simple);
         dir.Write("simple.wdb", "00001=a\r\n" + tooLongLine + "00002=b\r\n");
       },
       LoadResult::WordListOverflow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ws = Workspace();
    r.arrange();
    // The directory passed is new and empty, so no fallback table can hide the failure; the
    // temporary lives until the call has returned.
    EXPECT_EQ(ws.LoadEvalTable(testing_support::TempDir().Dir()), r.load);
    // The text for a missing file makes it comparable too, so a refused save that created the file
    // would show.
    const std::string before = ReadFileBytes(ws.activeWordListFile).value_or("(none)");
    EXPECT_EQ(ws.SaveWordList(), SaveResult::Refused);
    EXPECT_EQ(ReadFileBytes(ws.activeWordListFile).value_or("(none)"), before);
    EXPECT_FALSE(ws.wordList.Sorted());
  }
}

TEST_F(WorkspaceTest, FailedTableLoadKeepsTableInMemory) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  ws.activeTableFile = dir.Write("huge.tab", std::string(kMaxListEntries + 1, '\n'));
  EXPECT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::TableUnreadable);
  // The path already follows the table that failed, while the old table still gives 12 + 15 + 22 +
  // 5 for love. With such a mismatch, a save would put one table's words into another table's
  // file.
  EXPECT_EQ(ws.activeWordListFile, dir.Path("huge.wdb"));
  EXPECT_EQ(ws.Evaluate("love"), 54);
}

TEST_F(WorkspaceTest, WriteFailureLeavesOldFileWhole) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00001=a\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  AddWord("b");
  // Returning true makes the named step fail. At Rename the new bytes are in the temporary file
  // but simple.wdb has not been replaced, so its old content must still be whole.
  SetWriteFaultHook([](const std::string&, WriteStep s) { return s == WriteStep::Rename; });
  EXPECT_EQ(ws.SaveWordList(), SaveResult::WriteFailed);
  EXPECT_EQ(dir.Read("simple.wdb"), "00001=a\r\n");
  SetWriteFaultHook({});
  // The failed save kept the added entry in the list, so a retry can write it.
  EXPECT_EQ(ws.SaveWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("simple.wdb"), "00001=a\r\n00002=b\r\n");
}

// A list whose load stopped at a Ctrl-Z before the end would drop the rest of its file.
TEST_F(WorkspaceTest, ListCutAtCtrlZIsNeverWrittenBackOver) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  const std::string cut = std::string("00001=a\r\n\x1A") + "00002=b\r\n";
  dir.Write("simple.wdb", cut);
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_TRUE(ws.WordListLoadedPartly());
  EXPECT_EQ(ws.wordList.ItemStrings(), Lines{"00001=a"});
  AddWord("b");
  // All three ways of saving have to refuse, since the list in memory lacks what stands behind the
  // Ctrl-Z.
  EXPECT_EQ(ws.SaveWordList(), SaveResult::Refused);
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Refused);
  EXPECT_EQ(ws.AutosaveWordList(), SaveResult::Refused);
  EXPECT_EQ(dir.Read("simple.wdb"), cut);

  dir.Write("simple.wdb", "00001=a\r\n\x1A");  // only the old end mark
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_FALSE(ws.WordListLoadedPartly());
  AddWord("b");
  EXPECT_EQ(ws.SaveWordList(), SaveResult::Saved);

  // The cut belongs to that file: a table without a word list after it gets one at the save.
  dir.Write("simple.wdb", cut);
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  ASSERT_TRUE(ws.WordListLoadedPartly());
  ws.activeTableFile = dir.Write("other.tab", simple);
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_FALSE(ws.WordListLoadedPartly());
  AddWord("e");
  EXPECT_EQ(ws.SaveWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("other.wdb"), "00005=e\r\n");
}

TEST_F(WorkspaceTest, PartlyLoadedAfterAnOverflowUntilTheNextFullLoad) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00001=a\r\n" + std::string(kMaxLineBytes + 1, 'x'));
  // An overflow counts as a partial load just as a Ctrl-Z cut does; the good file loaded
  // afterwards ends that state.
  EXPECT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::WordListOverflow);
  EXPECT_TRUE(ws.WordListLoadedPartly());
  dir.Write("simple.wdb", "00001=a\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_FALSE(ws.WordListLoadedPartly());
}

// A close with nothing changed writes nothing, though the list turns sorted as at a save.
TEST_F(WorkspaceTest, UnchangedListIsNotWritten) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  // Out of order and with one bare \n, so even a rewrite of the same entries would change the
  // bytes.
  const std::string unsorted = "00054=love\r\n00005=e\n";
  dir.Write("simple.wdb", unsorted);
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  const std::optional<FileIdentity> loaded = IdentityOf(dir.Path("simple.wdb"));
  int writes = 0;
  SetWriteFaultHook([&](const std::string&, WriteStep s) {
    // CreateTemp comes once per write, and returning false lets each step go on. The single write
    // expected at the end is the save after AddWord.
    writes += s == WriteStep::CreateTemp;
    return false;
  });
  EXPECT_FALSE(ws.WordListChanged());
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Unchanged);
  EXPECT_EQ(ws.AutosaveWordList(), SaveResult::Unchanged);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(dir.Read("simple.wdb"), unsorted);
  EXPECT_EQ(IdentityOf(dir.Path("simple.wdb")), loaded);
  EXPECT_TRUE(ws.wordList.Sorted());
  EXPECT_EQ(ws.wordList.ItemStrings(), (Lines{"00005=e", "00054=love"}));
  EXPECT_FALSE(ws.WordListChanged()) << "the sort of a save is no change";

  AddWord("l");
  EXPECT_TRUE(ws.WordListChanged());
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("simple.wdb"), "00005=e\r\n00012=l\r\n00054=love\r\n");
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Unchanged);
  EXPECT_EQ(writes, 1);
}

// The save while the program runs: the file gets what the close would write, the list in
// memory stays unsorted with its duplicates, and the close then has nothing to write.
TEST_F(WorkspaceTest, AutosaveWritesTheClosesBytesAndLeavesTheList) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00054=love\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  // love is in the file already, and the unsorted list takes it again. The autosave sorts just
  // what it writes: the file gets a, e, love, love while memory keeps love, e, love, a.
  for (const char* w : {"e", "love", "a"}) AddWord(w);
  const Lines inMemory = ws.wordList.ItemStrings();
  ASSERT_EQ(ws.AutosaveWordList(), SaveResult::Saved);
  const std::string closeBytes = "00001=a\r\n00005=e\r\n00054=love\r\n00054=love\r\n";
  EXPECT_EQ(dir.Read("simple.wdb"), closeBytes);
  EXPECT_EQ(ws.wordList.ItemStrings(), inMemory);
  EXPECT_FALSE(ws.wordList.Sorted());
  EXPECT_TRUE(ws.wordList.Add("00054=love")) << "duplicates still kept";
  EXPECT_EQ(ws.AutosaveWordList(), SaveResult::Saved);
  EXPECT_FALSE(ws.WordListChangedOnDisk()) << "our own save is no other program's";
  // The autosave has marked the list as saved, so the close finds nothing to write even though the
  // list is still unsorted.
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Unchanged);
  EXPECT_EQ(dir.Read("simple.wdb"), closeBytes + "00054=love\r\n");

  SetWriteFaultHook([](const std::string&, WriteStep s) { return s == WriteStep::Write; });
  AddWord("b");
  WriteError error;
  EXPECT_EQ(ws.AutosaveWordList(&error), SaveResult::WriteFailed);
  EXPECT_EQ(error.code, EIO);
  EXPECT_TRUE(ws.WordListChanged()) << "still to be saved";
}

TEST_F(WorkspaceTest, ChangeByAnotherProgramIsNoticedAndBothSetsCanBeKept) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00001=a\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_FALSE(ws.WordListChangedOnDisk());
  AddWord("e");
  // The other copy saved its own word meanwhile.
  ASSERT_TRUE(WriteFileAtomic(dir.Path("simple.wdb"), "00001=a\r\n00022=v\r\n"));
  // The file was written without going through ws, so its identity no longer matches the one noted
  // at the load.
  EXPECT_TRUE(ws.WordListChangedOnDisk());
  ASSERT_EQ(ws.MergeWordListFromDisk(), ReadStatus::Ok);
  // The merge takes over the identity of the file it read, or the same foreign change would be
  // reported again. The list still counts as changed, so the save below writes all three words.
  EXPECT_FALSE(ws.WordListChangedOnDisk());
  EXPECT_EQ(ws.wordList.ItemStrings(), (Lines{"00001=a", "00005=e", "00022=v"}));
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("simple.wdb"), "00001=a\r\n00005=e\r\n00022=v\r\n");
  EXPECT_FALSE(ws.WordListChangedOnDisk());

  // A file made meanwhile where there was none is another program's too; one removed
  // meanwhile holds no words to lose.
  ws.activeTableFile = dir.Write("other.tab", "a=1\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  EXPECT_FALSE(ws.WordListChangedOnDisk());
  dir.Write("other.wdb", "00001=a\r\n");
  EXPECT_TRUE(ws.WordListChangedOnDisk());
  std::filesystem::remove(dir.Path("other.wdb"));
  EXPECT_FALSE(ws.WordListChangedOnDisk());
  EXPECT_EQ(ws.MergeWordListFromDisk(), ReadStatus::Missing);
}

TEST_F(WorkspaceTest, SaveFailureCarriesTheReason) {
  ws.activeTableFile = dir.Write("simple.tab", simple);
  dir.Write("simple.wdb", "00001=a\r\n");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  // Without a change SaveChangedWordList would return Unchanged and not try to write.
  AddWord("b");
  ::chmod(dir.Path("simple.wdb").c_str(), 0444);
  WriteError error;
  // A rename needs write permission on the directory, not on the file it replaces, so the rename
  // alone would not stop this save; the read-only mode of the file has to be respected before it.
  EXPECT_EQ(ws.SaveChangedWordList(&error), SaveResult::WriteFailed);
  EXPECT_EQ(error.Reason(), "Permission denied");
  EXPECT_EQ(dir.Read("simple.wdb"), "00001=a\r\n");
  EXPECT_EQ(CannotCreateMessage("simple.wdb", error.Reason()),
            "Cannot create file simple.wdb\nPermission denied");
}

TEST_F(WorkspaceTest, CaseTwinTablesLoadTheirOwnLists) {
  dir.Write("X.tab", simple);
  // The two names differ in case alone, so the test needs a file system that tells upper and lower
  // case apart.
  dir.Write("x.tab", simple);
  dir.Write("x.wdb", "00001=a\r\n");
  ws.activeTableFile = dir.Path("X.tab");
  ASSERT_EQ(ws.LoadEvalTable(dir.Dir()), LoadResult::Loaded);
  // X.tab has no list yet, and x.wdb belongs to x.tab. The load therefore names X.wdb and starts
  // empty, and the save creates that file without touching its twin.
  EXPECT_EQ(ws.activeWordListFile, dir.Path("X.wdb"));
  EXPECT_EQ(ws.wordList.Count(), 0u);
  AddWord("b");
  EXPECT_EQ(ws.SaveChangedWordList(), SaveResult::Saved);
  EXPECT_EQ(dir.Read("x.wdb"), "00001=a\r\n");
  EXPECT_EQ(dir.Read("X.wdb"), "00002=b\r\n");
}

}  // namespace
}  // namespace engine
