// Import Text: entries from UTF-8 and Latin-1 files into the word list as Add stores them,
// all or nothing, up to the list's limit.
#include "tables/text_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <random>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/word_entry.h"
#include "support/temp_dir.h"
#include "tables/import_command.h"

namespace tables {
namespace {

using Lines = std::vector<std::string>;

// A small table under its script heading, with UTF-8 letters as keys: alef is 1, bet 2 and resh
// 200. Gimel has no key here, so a word made of it alone has nothing to store.
const char* const kHebrewScript = "Hebrew\r\n\xD7\x90=1\r\n\xD7\x91=2\r\n\xD7\xA8=200\r\n";

// A read failure is reported with EXPECT_EQ because ASSERT_EQ needs a function returning void. The
// test is then marked failed but runs on with whatever the table holds.
engine::EvaluationTable TableOf(const std::string& bytes) {
  engine::EvaluationTable table;
  EXPECT_EQ(engine::EvaluationTable::FromBytes(bytes, table), engine::ReadStatus::Ok);
  return table;
}

engine::EvaluationTable DefaultTable() {
  return engine::EvaluationTable::FromLines(engine::DefaultTableLines());
}

// Each row writes its bytes to a file, imports it into a list of its own and compares entries and
// counts. In the first row bet, resh, alef gives 2 + 200 + 1 = 203. Its second occurrence counts
// as already listed, and the lone gimel as nothing to store.
TEST(TextImport, FilesAndModes) {
  struct Row {
    const char* what;
    std::string file;
    SplitMode mode;
    std::string table;  // empty: a=1 .. z=26
    Lines before;
    Lines after;  // the list, unsorted, in import order
    // The first three count words or lines, while dropped counts characters. The lone CJK
    // character in the 8-bit row raises two of them: one character dropped, and one word left with
    // nothing to store. Blank lines and dropped Hebrew points raise none.
    int added, alreadyListed, nothingToStore, dropped;
  } rows[] = {
      {"words, UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF\xD7\x91\xD7\xA8\xD7\x90 \xD7\x90\n\t\xD7\x91\xD7\xA8\xD7\x90  \xD7\x92",
       SplitMode::Words,
       kHebrewScript,
       {},
       {"00203=\xD7\x91\xD7\xA8\xD7\x90", "00001=\xD7\x90"},
       2,
       1,
       1,
       0},
      {"lines, UTF-8 points dropped",
       "\xD7\x91\xD6\xB0\xD7\xA8\xD7\x90 \xD7\x90\r\n\r\n \xD7\x90 \n",
       SplitMode::Lines,
       kHebrewScript,
       {},
       {"00204=\xD7\x91\xD7\xA8\xD7\x90 \xD7\x90", "00001=\xD7\x90"},
       2,
       0,
       0,
       0},
      {"words, Latin-1 file",
       "na\xEFve caf\xE9s\r\n123 love",
       SplitMode::Words,
       "",
       {},
       {"00042=na\xEFve", "00029=caf\xE9s", "00054=love"},
       3,
       0,
       1,
       0},
      {"Hebrew under an 8-bit table, other script left out",
       "\xD7\x90\xD7\x91 \xE6\x97\xA5 love",
       SplitMode::Words,
       "A=1\r\nB=2\r\nl=3\r\n",
       {},
       {"00003=AB", "00003=love"},
       2,
       0,
       1,
       1},
      {"entries already listed, list unsorted",
       "love hate love",
       SplitMode::Words,
       "",
       {"00054=love"},
       {"00054=love", "00034=hate"},
       1,
       2,
       0,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testing_support::TempDir dir;
    const std::string path = dir.Write("text.txt", r.file);
    const engine::EvaluationTable table = r.table.empty() ? DefaultTable() : TableOf(r.table);
    engine::WordList list;
    // Added as ready-made strings with their value field, so the import has to recognise its own
    // result for "love" (12 + 15 + 22 + 5 = 54) as the same entry.
    for (const std::string& e : r.before) list.Add(e);
    const ImportResult result = importTextFile(path, r.mode, table, list);
    EXPECT_EQ(result.status, ImportResult::Status::Done) << result.error;
    // Compares order as well as content: new entries follow the ones already there, in the order
    // the file gives them.
    EXPECT_EQ(list.ItemStrings(), r.after);
    EXPECT_EQ(result.added, r.added);
    EXPECT_EQ(result.alreadyListed, r.alreadyListed);
    EXPECT_EQ(result.nothingToStore, r.nothingToStore);
    EXPECT_EQ(result.droppedCharacters, r.dropped);
    EXPECT_FALSE(result.limitReached);
  }
}

// A line too long to store whole is stored as Add stores it: cut with its value field after
// whole characters and spellings, with its own value, counted when that value is another.
TEST(TextImport, LongLinesStoredWithTheirOwnValue) {
  // The expected strings follow from an entry of at most 255 bytes, value field included. 41
  // spellings of "alpha" with blanks between take 245 bytes, 251 with "00041="; one more would
  // make 257. 124 alefs take 248 bytes, 254 with their field; one more would make 256. Both
  // therefore stop short of the limit instead of splitting a spelling or a character.
  std::string alphas, alefs;
  for (int i = 0; i < 41; ++i) alphas += "alpha ";
  alphas.pop_back();
  for (int i = 0; i < 124; ++i) alefs += "\xD7\x90";
  struct Row {
    const char* what;
    QString line;
    std::string table;  // empty: a=1 .. z=26
    std::string stored;
    // 1 where the cut changes the value: 254 b's are worth 508, but the 249 kept are worth 498. It
    // is 0 where the whole text fits, and where the cut falls after " : ", since the x's there add
    // nothing to the 54 of "love". The negative row keeps one letter fewer than the b's because
    // the minus sign takes a byte of the field.
    int storedCut;
  } rows[] = {
      {"ASCII", QString(254, u'b'), "", "00498=" + std::string(249, 'b'), 1},
      {"fits beside any field", QString(248, u'b'), "", "00496=" + std::string(248, 'b'), 0},
      {"spelled Greek", QString(60, QChar(0x03B1)), "Greek\r\nalpha=1\r\n", "00041=" + alphas, 1},
      {"Hebrew, UTF-8", QString(200, QChar(0x05D0)), kHebrewScript, "00124=" + alefs, 1},
      {"negative", QString(300, u'a'), "Less\r\na=-1\r\n", "-00248=" + std::string(248, 'a'), 1},
      {"cut in the description", QStringLiteral("love : ") + QString(300, u'x'), "",
       "00054=love : " + std::string(242, 'x'), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const engine::EvaluationTable table = r.table.empty() ? DefaultTable() : TableOf(r.table);
    engine::WordList list;
    const ImportResult result = importText(r.line, SplitMode::Lines, table, list);
    EXPECT_EQ(result.status, ImportResult::Status::Done) << result.error;
    EXPECT_EQ(list.ItemStrings(), Lines{r.stored});
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.storedCut, r.storedCut);
    std::int16_t value = 0;
    // Recalculating the stored entry must give the same string back, which shows that its field
    // belongs to the text kept and not to the longer line. The number itself is not compared here.
    EXPECT_EQ(engine::RecalcEntry(table, r.stored, value), r.stored);
  }
}

TEST(TextImport, SortedListKeepsItsOrder) {
  engine::WordList list;
  list.SetSorted(true);
  list.Add("00054=love");
  const ImportResult result =
      importText(QStringLiteral("zeta love alpha"), SplitMode::Words, DefaultTable(), list);
  // The new entries go to their sorted places, not to the end: alpha is 1 + 12 + 16 + 8 + 1 = 38
  // and zeta 26 + 5 + 20 + 1 = 52. The extra parentheses keep the macro from splitting the braced
  // list at its commas.
  EXPECT_EQ(list.ItemStrings(), (Lines{"00038=alpha", "00052=zeta", "00054=love"}));
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(result.alreadyListed, 1);
}

// One import of a whole text stores what importing its words one at a time stores: the same
// entries in the same places, sorted list or not, case twins and repeats taken once.
TEST(TextImport, WholeTextAsWordByWord) {
  // A fixed seed, and plain remainders in place of library distributions, give the same 300 words
  // on every run and platform, so a failure can be repeated.
  std::mt19937 rng(7);
  // Besides the case twins, the pool holds words of equal value but different text, such as dog
  // and god (4 + 15 + 7 = 26). They test where ties are placed in the sorted list.
  const char* const pool[] = {"love", "Love", "hate", "zeta", "alpha", "dog", "god", "ab", "ba"};
  QString text;
  std::vector<QString> words;
  for (int i = 0; i < 300; ++i) {
    QString w = QString::fromLatin1(pool[rng() % std::size(pool)]);
    if (rng() % 3 == 0) w += QString::number(rng() % 40);
    words.push_back(w);
    text += w + QLatin1Char(' ');
  }
  for (const bool sorted : {false, true}) {
    engine::WordList whole;
    whole.SetSorted(sorted);
    // The starting entries need not agree with the table (bad would be 2 + 1 + 4 = 7), and one is
    // offered twice, so the import meets a list that it could not have built itself.
    for (const char* e : {"00054=love", "00011=bad", "00011=bad", "00099=zz"}) whole.Add(e);
    // Copied after the sort setting and the starting entries are in place, so both ways of
    // importing begin from the same state.
    engine::WordList oneByOne = whole;
    const ImportResult result = importText(text, SplitMode::Words, DefaultTable(), whole);
    int added = 0;
    for (const QString& w : words)
      added += importText(w, SplitMode::Words, DefaultTable(), oneByOne).added;
    EXPECT_EQ(whole.ItemStrings(), oneByOne.ItemStrings()) << sorted;
    EXPECT_EQ(result.added, added) << sorted;
  }
}

TEST(TextImport, StopsAtTheLimitAndKeepsWhatFitted) {
  engine::WordList list;
  // Leaves two places free. Writing the test as i + 2 < limit avoids a subtraction on unsigned
  // numbers. The import then adds love, finds the second love listed, adds hate in the last place
  // and leaves bad and dog beyond the limit.
  for (std::size_t i = 0; i + 2 < engine::kMaxListEntries; ++i)
    list.Add("99999=filler" + std::to_string(i));
  const ImportResult result =
      importText(QStringLiteral("love love hate bad dog"), SplitMode::Words, DefaultTable(), list);
  EXPECT_EQ(result.status, ImportResult::Status::Done);
  EXPECT_TRUE(result.limitReached);
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(result.alreadyListed, 1);
  EXPECT_EQ(result.beyondLimit, 2);
  EXPECT_EQ(result.leftOut(), 2);
  EXPECT_EQ(list.Count(), engine::kMaxListEntries);
  EXPECT_EQ(list[list.Count() - 1], "00034=hate");
}

// Past the limit the rest is still told apart: what the list holds, or this import added,
// is "already in the list", what is worth nothing is left out as before, and only entries
// that would have been new are left out for the limit, a broken value among them too.
TEST(TextImport, AFullListStillCountsWhatItHolds) {
  const engine::EvaluationTable table = engine::EvaluationTable::FromLines(
      {"a=1", "b=2", "h=8", "e=5", "l=12", "o=15", "q=17", "x=ten"});
  struct Row {
    const char* text;
    int room;  // free entries before the import
    // Third row, one place free: ab takes it, both later ab's and hello are already listed (3),
    // each ba is refused anew (2), and zz has no value under this table (1). In the last row xa
    // needs the unreadable value "ten", yet it counts as beyond the limit and does not fail the
    // import.
    int added, alreadyListed, nothingToStore, beyondLimit;
  } rows[] = {
      {"qqqqqqqqqqq hello", 0, 0, 1, 0, 1},
      {"qqqqqqqqqqq hello qqqqqqqqqqq", 0, 0, 1, 0, 2},
      {"ab ba ab hello ba zz ab", 1, 1, 3, 1, 2},
      {"ab ba xa hello", 1, 1, 1, 0, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    engine::WordList list;
    // Fills all but room + 1 places. The extra one is for hello, added next, so exactly room
    // places stay free.
    for (std::size_t i = 0; i + static_cast<std::size_t>(r.room) + 1 < engine::kMaxListEntries; ++i)
      list.Add("99999=filler" + std::to_string(i));
    list.Add("00052=hello");
    const ImportResult result =
        importText(QString::fromLatin1(r.text), SplitMode::Words, table, list);
    EXPECT_EQ(result.status, ImportResult::Status::Done);
    EXPECT_TRUE(result.limitReached);
    EXPECT_EQ(result.added, r.added);
    EXPECT_EQ(result.alreadyListed, r.alreadyListed);
    EXPECT_EQ(result.nothingToStore, r.nothingToStore);
    EXPECT_EQ(result.beyondLimit, r.beyondLimit);
    EXPECT_EQ(list.Count(), engine::kMaxListEntries);
  }
}

TEST(TextImport, SummarySaysOneCharacterOrMany) {
  struct Row {
    int dropped;
    bool full;
    int storedCut;
    QString text;
  } rows[] = {
      {0, false, 0, QStringLiteral("2 added, 1 already in the list, 3 left out.")},
      {1, false, 0,
       QStringLiteral("2 added, 1 already in the list, 3 left out.\n"
                      "1 character could not be stored under this table.")},
      {2, true, 0,
       QStringLiteral("2 added, 1 already in the list, 3 left out.\n"
                      "The word list is full (16368 entries): the import stopped there.\n"
                      "2 characters could not be stored under this table.")},
      {0, false, 1,
       QStringLiteral("2 added, 1 already in the list, 3 left out.\n"
                      "Only the first characters of 1 entry are stored in the word list.")},
      {1, false, 2,
       QStringLiteral("2 added, 1 already in the list, 3 left out.\n"
                      "1 character could not be stored under this table.\n"
                      "Only the first characters of 2 entries are stored in the word list.")},
  };
  for (const Row& r : rows) {
    ImportResult result;
    // The counts are set by hand, without an import. "3 left out" is nothingToStore plus
    // beyondLimit, 1 + 2, and is the same whether or not the list is marked full.
    result.added = 2;
    result.alreadyListed = 1;
    result.nothingToStore = 1;
    result.beyondLimit = 2;
    result.limitReached = r.full;
    result.droppedCharacters = r.dropped;
    result.storedCut = r.storedCut;
    EXPECT_EQ(ImportSummary(result), r.text) << r.dropped;
  }
}

TEST(TextImport, CancelOrFailureLeavesTheListAsItWas) {
  QString text;
  for (int i = 0; i < 1000; ++i)
    text += QStringLiteral("word") + QString::number(i) + QStringLiteral(" ");
  engine::WordList list;
  list.Add("00054=love");
  std::atomic<bool> cancel{false};
  std::vector<double> seen;
  ImportControl control;
  control.cancel = &cancel;
  control.progress = [&](double percent) {
    seen.push_back(percent);
    // Cancels from inside the progress call, halfway through. The last value seen must then be 50,
    // so no further progress is reported once the flag is set.
    if (percent >= 50) cancel = true;
  };
  const ImportResult cancelled = importText(text, SplitMode::Words, DefaultTable(), list, control);
  EXPECT_EQ(cancelled.status, ImportResult::Status::Cancelled);
  // The words read before the cancel are not in the list either: an import that does not finish
  // adds nothing.
  EXPECT_EQ(list.ItemStrings(), Lines{"00054=love"});
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 50);

  // A table value that is not a number fails the import with Calc's message.
  const engine::EvaluationTable broken = engine::EvaluationTable::FromLines({"a=1", "x=ten"});
  // aaa comes first and is worth 3, but the failure at xa keeps it out too.
  const ImportResult failed = importText(QStringLiteral("aaa xa"), SplitMode::Words, broken, list);
  EXPECT_EQ(failed.status, ImportResult::Status::Failed);
  EXPECT_EQ(failed.error, engine::InvalidIntegerMessage("ten"));
  EXPECT_EQ(list.ItemStrings(), Lines{"00054=love"});
}

TEST(TextImport, FilesThatCannotBeImported) {
  testing_support::TempDir dir;
  // The length is given because the literal holds NULs, at which a plain conversion to std::string
  // would stop.
  const std::string binary = dir.Write("image.txt", std::string("GIF89a\0\0\x01", 9));
  const std::string large = dir.Path("large.txt");
  dir.Write("large.txt", "");
  // Extends the empty file to 1 MB past the limit without writing 65 MB of data from the test.
  std::filesystem::resize_file(large, static_cast<std::uintmax_t>(kMaxImportBytes) + 1024 * 1024);
  // UTF-16 text, as an editor saves it "Unicode": every other byte of Latin letters is NUL.
  const std::string utf16 = dir.Write("utf16.txt", std::string("\xFF\xFE"
                                                               "a\0b\0\n\0",
                                                               8));
  const std::string fifo = dir.Path("fifo.txt");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the import
  // has to refuse it without hanging. ASSERT_EQ ends the test if the FIFO cannot be made, as its
  // row depends on it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto nul = [](const std::string& path) {
    return "Cannot import " + path + ": the file holds NUL bytes, as UTF-16 and binary files do";
  };
  struct Row {
    std::string path;
    std::string message;
  } rows[] = {
      {dir.Path("missing.txt"),
       engine::CannotOpenMessage(dir.Path("missing.txt")) + "\nNo such file or directory"},
      {dir.Dir(), engine::CannotOpenMessage(dir.Dir()) + "\nIs a directory"},
      {binary + "/x.txt", engine::CannotOpenMessage(binary + "/x.txt") + "\nNot a directory"},
      {fifo, engine::CannotOpenMessage(fifo) + "\nNot a regular file"},
      {binary, nul(binary)},
      {utf16, nul(utf16)},
      {large, "Cannot import " + large + ": the file is 65.0 MB, more than 64 MB"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    engine::WordList list;
    list.Add("00054=love");
    const ImportResult result = importTextFile(r.path, SplitMode::Words, DefaultTable(), list);
    EXPECT_EQ(result.status, ImportResult::Status::Failed);
    EXPECT_EQ(result.error, r.message);
    // The entry added beforehand is still the single one, whatever the reason for the refusal.
    EXPECT_EQ(list.Count(), 1u);
  }
}

}  // namespace
}  // namespace tables
