/*
 * Runs the calculator's commands without a window: FakeView stands in for the controls and records
 * history, status lines, error boxes and busy calls, while the workspace and its files are real. A
 * test puts text in the entry, calls a command and then checks the view, the word list in memory
 * or the disk. Two byte limits run through the cases: Calc values the first 255 bytes of the
 * entry, and a stored line holds 255 bytes with its value field included.
 */
#include "shell/calc_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/word_entry.h"
#include "platform/latin1.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

// The controls as plain fields, with a record of the busy state and the error boxes.
class FakeView : public CalcView {
 public:
  std::string entry, number = "0", total = "0";
  std::vector<std::string> history;  // as Latin-1 bytes
  std::vector<QString> historyText;
  std::vector<std::string> errors;
  bool autoAddShown = false;
  bool addButtonVisible = true;
  int busyDepth = 0;  // not nested in the window; counted here to see every exit
  int enables = 0;
  bool focused = false;

  std::optional<QString> typed;  // text beyond Latin-1; entry's bytes otherwise
  std::vector<int> dropped;
  std::vector<std::string> statuses;

  std::string entryText() const override { return entry; }
  QString typedText() const override { return typed ? *typed : platform::toQt(entry); }
  void reportDroppedCharacters(int count) override { dropped.push_back(count); }
  void showStatus(const std::string& text) override { statuses.push_back(text); }
  void setEntryText(const std::string& t) override { entry = t; }
  std::string numberText() const override { return number; }
  void setNumberText(const std::string& t) override { number = t; }
  std::string totalText() const override { return total; }
  void setTotalText(const std::string& t) override { total = t; }
  void appendHistory(const QString& e) override {
    // Latin-1 cannot hold Greek or Hebrew, so the text itself is kept as well for the script
    // tests.
    history.push_back(platform::fromQt(e));
    historyText.push_back(e);
  }
  void clearHistory() override {
    history.clear();
    historyText.clear();
  }
  void focusEntry() override { focused = true; }
  void showAutoAdd(bool on) override {
    autoAddShown = on;
    addButtonVisible = !on;
  }
  void enterBusy() override { ++busyDepth; }
  void leaveBusy() override {
    --busyDepth;
    ++enables;
  }
  void showError(const std::string& m) override {
    EXPECT_EQ(busyDepth, 0) << "the error box shows after the busy state ended";
    errors.push_back(m);
  }
};

class CalcCommandsTest : public ::testing::Test {
 protected:
  void UseTable(const std::vector<std::string>& lines) {
    ws.table = engine::EvaluationTable::FromLines(lines);
  }
  void SetUp() override {
    UseTable(engine::DefaultTableLines());
    ws.activeTableFile = dir.Path("simple.tab");
    ws.activeWordListFile = dir.Path("simple.wdb");
    ws.SetWordListOwner(ws.activeWordListFile);  // as a load of a list not there yet
  }
  void Type(const std::string& text) { view.entry = text; }

  testing_support::TempDir dir;
  engine::Workspace ws;
  FakeView view;
  // Works on ws and view themselves, so it is declared after them. A test may replace ws.table and
  // the next command uses the new one.
  CalcCommands calc{ws, view};
};

TEST_F(CalcCommandsTest, CalcShowsValueAddsToTotalAndKeepsHistory) {
  struct Step {
    const char* entry;
    const char* number;
    const char* total;
  };
  // The total is a running sum: 6, 12, 18, then a1b gives 1 + 2 = 3 and love 12 + 15 + 22 + 5 =
  // 54, making 75. A text worth 0 still goes into the history.
  const Step steps[] = {
      {"abc", "6", "6"},
      {"abc", "6", "12"},
      {"ABC", "6", "18"},
      {"a1b", "3", "21"},
      {"love : the law", "54", "75"},  // only the part before ":" counts
      {"123 !?", "0", "75"},
  };
  std::vector<std::string> history;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.entry);
    Type(s.entry);
    calc.calculate();
    history.push_back(s.entry);
    EXPECT_EQ(view.number, s.number);
    EXPECT_EQ(view.total, s.total);
  }
  EXPECT_EQ(view.history, history);
  EXPECT_EQ(ws.wordList.Count(), 0u);  // Auto Add off: nothing stored
  EXPECT_FALSE(engine::FileExists(ws.activeWordListFile));
  EXPECT_EQ(view.busyDepth, 0);
}

TEST_F(CalcCommandsTest, ScriptIsValuedAndStoredInTheTablesBytes) {
  const char* env = std::getenv("NUMORIA_TEST_DATA");
  // The environment variable overrides the data directory compiled into the test; an empty value
  // counts as unset.
  if (!env || !*env) env = NUMORIA_DATA_DIR;
  struct Case {
    const char* table;
    const char* typed;  // UTF-8
    const char* number;
    const char* stored;  // the table's bytes; nullptr: nothing stored
    int dropped;
  };
  // The points are left out and the letters valued: 2 + 200 + 1 + 300 + 10 + 400 = 913, and in
  // Greek 10 + 8 + 200 + 70 + 400 + 200 = 888. The table decides the stored form. The table of
  // Latin spellings drops the two Japanese characters; the script table drops nothing from café,
  // but finds no value in it, so nothing is stored.
  const Case cases[] = {
      {"hebrew.tab", "בְּרֵאשִׁית", "913", "00913=BRAShYTh", 0},
      {"hebrew-script.tab", "בְּרֵאשִׁית", "913", "00913=בראשית", 0},
      {"greek-script.tab", "Ἰησοῦς", "888", "00888=Ιησους", 0},
      // Under a UTF-8 table nothing is trimmed to nothing, and line ends become spaces.
      {"hebrew-script.tab", " אב\nג ", "6", "00006=אב ג", 0},
      {"hebrew.tab", "אב 日本", "3", "00003=AB", 2},
      {"hebrew-script.tab", "café", "0", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.typed);
    std::string bytes;
    ASSERT_EQ(engine::ReadTextFile(engine::JoinPath(env, c.table), bytes), engine::ReadStatus::Ok);
    ASSERT_EQ(engine::EvaluationTable::FromBytes(bytes, ws.table), engine::ReadStatus::Ok);
    ws.wordList.Clear();
    view.dropped.clear();
    view.typed = QString::fromUtf8(c.typed);
    calc.addWord();
    EXPECT_EQ(view.number, c.number);
    EXPECT_EQ(view.dropped, c.dropped ? std::vector<int>{c.dropped} : std::vector<int>{});
    // The history keeps what was typed, to be converted again for whichever table is active.
    ASSERT_FALSE(view.historyText.empty());
    EXPECT_EQ(view.historyText.back(), QString::fromUtf8(c.typed));
    if (c.stored)
      EXPECT_EQ(ws.wordList.ItemStrings(), std::vector<std::string>{c.stored});
    else
      EXPECT_EQ(ws.wordList.Count(), 0u);
  }
  view.typed.reset();
}

TEST_F(CalcCommandsTest, ValueWrapsAtSixteenBitsAndTotalAtThirtyTwo) {
  // 40000 does not fit in 16 signed bits and becomes 40000 - 65536 = -25536. The total is wider
  // and wraps at 2147483647 + 1.
  UseTable({"a=40000", "b=1"});
  Type("a");
  calc.calculate();
  EXPECT_EQ(view.number, "-25536");
  EXPECT_EQ(view.total, "-25536");

  view.total = "2147483647";
  Type("b");
  calc.calculate();
  EXPECT_EQ(view.total, "-2147483648");
}

TEST_F(CalcCommandsTest, EntryIsCutTo255Bytes) {
  Type(std::string(300, 'a'));
  calc.addWord();
  EXPECT_EQ(view.number, "255");
  ASSERT_EQ(view.history.size(), 1u);
  EXPECT_EQ(view.history[0].size(), 255u);
  ASSERT_EQ(ws.wordList.Count(), 1u);
  // The whole line keeps 255 bytes, and its value is that of the 249 letters stored.
  EXPECT_EQ(ws.wordList[0], "00249=" + std::string(249, 'a'));
}

// Calc values the entry's first 255 bytes; the word list stores what fits beside the value
// field, with that part's value, and the status line says so when the values differ.
TEST_F(CalcCommandsTest, AddStoresTheCutEntryWithItsOwnValue) {
  std::string alphas;
  // Greek alpha is spelled "alpha " in six bytes, so 42 fit in 255 for Calc. The list has 255 - 6
  // = 249 bytes beside "00041=", room for 41 whole spellings; the last blank is trimmed off.
  for (int i = 0; i < 41; ++i) alphas += "alpha ";
  alphas.pop_back();
  // A stored line has 255 bytes in all: the field "00249=" takes 6 and leaves 249, while "-00248="
  // takes 7 and leaves 248. In the description case 6 + 7 + 242 = 255, and as the word itself is
  // whole the value stays 54.
  struct Case {
    const char* what;
    std::vector<std::string> table;
    QString typed;
    const char* number;
    std::string stored;
    std::vector<std::string> statuses;
  } cases[] = {
      {"ASCII",
       engine::DefaultTableLines(),
       QString(300, u'a'),
       "255",
       "00249=" + std::string(249, 'a'),
       {"Only the first 255 characters of the entry fit under this table",
        "Only the first 249 characters of the entry are stored in the word list"}},
      {"spelled Greek",
       {"alpha=1"},
       QString(60, QChar(0x03B1)),
       "42",
       "00041=" + alphas,
       {"Only the first 42 characters of the entry fit under this table",
        "Only the first 41 characters of the entry are stored in the word list"}},
      {"negative",
       {"a=-1"},
       QString(300, u'a'),
       "-255",
       "-00248=" + std::string(248, 'a'),
       {"Only the first 255 characters of the entry fit under this table",
        "Only the first 248 characters of the entry are stored in the word list"}},
      // The cut falls in the description: the value stays and nothing more is said.
      {"description",
       engine::DefaultTableLines(),
       QStringLiteral("love : ") + QString(300, u'x'),
       "54",
       "00054=love : " + std::string(242, 'x'),
       {"Only the first 255 characters of the entry fit under this table"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseTable(c.table);
    ws.wordList.Clear();
    view.statuses.clear();
    view.typed = c.typed;
    calc.addWord();
    EXPECT_EQ(view.number, c.number);
    EXPECT_EQ(ws.wordList.ItemStrings(), std::vector<std::string>{c.stored});
    EXPECT_EQ(view.statuses, c.statuses);
    std::int16_t value = 0;
    // Valuing the stored line again must give the same line, which proves that the value field
    // belongs to the cut text and not to the longer entry.
    EXPECT_EQ(engine::RecalcEntry(ws.table, c.stored, value), c.stored);
  }
  view.typed.reset();
}

// The cut is said on the status line when it leaves out more than blanks: spelled under an
// 8-bit table, a Greek or Hebrew text fits in fewer characters than it has.
TEST_F(CalcCommandsTest, ACutThatLeavesOutTextIsSaid) {
  struct Case {
    const char* what;
    QString typed;
    std::vector<std::string> statuses;
  } cases[] = {
      {"fits", QString(255, u'a'), {}},
      {"only blanks beyond", QString(255, u'a') + QStringLiteral("   "), {}},
      {"letters beyond",
       QString(300, u'a'),
       {"Only the first 255 characters of the entry fit under this table"}},
      // "alpha " is six bytes: 42 letters fit in 255.
      {"spelled Greek",
       QString(60, QChar(0x03B1)),
       {"Only the first 42 characters of the entry fit under this table"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.statuses.clear();
    view.typed = c.typed;
    // calculate() stores nothing with Auto Add off, so the second message, about the word list, is
    // not expected here.
    calc.calculate();
    EXPECT_EQ(view.statuses, c.statuses);
  }
  view.typed.reset();
}

TEST_F(CalcCommandsTest, AddEvaluatesAgainAndStoresTheTrimmedEntry) {
  Type("  love  ");
  calc.calculate();
  // The entry is worth 54 and is valued by both calls, so the total is 108 and the history has it
  // twice, blanks included; the stored line is trimmed.
  calc.addWord();  // Auto Add off: Add runs Calc again
  EXPECT_EQ(view.total, "108");
  EXPECT_EQ(view.history, (std::vector<std::string>{"  love  ", "  love  "}));
  ASSERT_EQ(ws.wordList.Count(), 1u);
  EXPECT_EQ(ws.wordList[0], "00054=love");
  // The empty file is made so that later saves reach it.
  EXPECT_TRUE(dir.Exists("simple.wdb"));
  EXPECT_EQ(dir.Read("simple.wdb"), "");

  Type("love : the law");
  calc.addWord();
  EXPECT_EQ(ws.wordList[1], "00054=love : the law");
}

TEST_F(CalcCommandsTest, AddStoresByValue) {
  // With these values ma is -8 + 1 = -7, and the minus sign comes on top of the five digits.
  UseTable({"a=1", "m=-8"});
  struct Case {
    const char* name;
    const char* entry;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"negative_value_keeps_its_sign", "ma", {"-00007=ma"}},
      {"zero_value_stores_nothing", "123", {}},
      {"unsorted_list_takes_a_duplicate", "a", {"00001=a", "00001=a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ws.wordList.Clear();
    // The file of an earlier case is removed, so the check below proves that this add made it,
    // even for an entry worth 0.
    std::remove(ws.activeWordListFile.c_str());
    Type(c.entry);
    calc.addWord();
    if (c.stored.size() > 1) calc.addWord();
    EXPECT_EQ(ws.wordList.ItemStrings(), c.stored);
    EXPECT_TRUE(engine::FileExists(ws.activeWordListFile)) << "made even when nothing stored";
  }
}

TEST_F(CalcCommandsTest, SortedListDropsADuplicateIgnoringCase) {
  ws.wordList.SetSorted(true);
  Type("love");
  calc.addWord();
  // Both words are worth 54 and differ in case alone, so the sorted list keeps the first;
  // AddStoresByValue shows an unsorted list taking the duplicate.
  Type("Love");
  calc.addWord();
  EXPECT_EQ(ws.wordList.ItemStrings(), (std::vector<std::string>{"00054=love"}));
}

TEST_F(CalcCommandsTest, AutoAddStoresOnCalcAndHidesTheButton) {
  calc.toggleAutoAdd();
  EXPECT_TRUE(view.autoAddShown);
  EXPECT_FALSE(view.addButtonVisible);
  Type("abc");
  calc.calculate();
  EXPECT_EQ(view.total, "6");  // evaluated once
  EXPECT_EQ(view.history.size(), 1u);
  EXPECT_EQ(ws.wordList.ItemStrings(), (std::vector<std::string>{"00006=abc"}));

  calc.toggleAutoAdd();
  EXPECT_TRUE(view.addButtonVisible);
  // The same entry is valued again. An unsorted list would take the duplicate, so a count still at
  // 1 shows that nothing was added.
  calc.calculate();
  EXPECT_EQ(ws.wordList.Count(), 1u);
}

TEST_F(CalcCommandsTest, InvalidValueLeavesEverythingAsItWas) {
  std::vector<std::string> lines = engine::DefaultTableLines();
  // The bad value sits in the line for y and does no harm until a text uses that letter: abc is
  // still 6, xyz fails.
  lines[24] = "y=3 (third)";
  UseTable(lines);
  Type("abc");
  calc.calculate();
  for (bool autoAdd : {false, true}) {
    SCOPED_TRACE(autoAdd ? "calc with auto add" : "add");
    calc.setAutoAdd(autoAdd);
    view.errors.clear();
    Type("xyz");
    autoAdd ? calc.calculate() : calc.addWord();
    // The message quotes the value with its blanks removed. The failure comes before anything is
    // changed: number, total and history keep the state left by abc, no entry is stored and the
    // word list's file is not made.
    EXPECT_EQ(view.errors, (std::vector<std::string>{"''3(third)'' is not a valid integer value"}));
    EXPECT_EQ(view.number, "6");
    EXPECT_EQ(view.total, "6");
    EXPECT_EQ(view.history, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(ws.wordList.Count(), 0u);
    EXPECT_FALSE(engine::FileExists(ws.activeWordListFile));
    EXPECT_EQ(view.busyDepth, 0);
  }
}

TEST_F(CalcCommandsTest, FullWordListReportsListIndexOutOfBounds) {
  std::vector<std::string> lines;
  // Filling to the limit leaves no room, so the next add has to fail with the error box and leave
  // the count as it was.
  for (std::size_t i = 0; i < engine::kMaxListEntries; ++i)
    lines.push_back("00001=a" + std::to_string(i));
  ws.wordList.Assign(lines);
  Type("abc");
  calc.addWord();
  EXPECT_EQ(view.errors, (std::vector<std::string>{"List index out of bounds"}));
  EXPECT_EQ(ws.wordList.Count(), engine::kMaxListEntries);
  EXPECT_EQ(view.busyDepth, 0);
}

TEST_F(CalcCommandsTest, ClearResetsLabelsEntryAndHistoryButNotTheWords) {
  calc.setAutoAdd(true);
  Type("abc");
  calc.calculate();
  Type("def");
  calc.calculate();
  calc.clear();
  EXPECT_EQ(view.number, "0");
  EXPECT_EQ(view.total, "0");
  EXPECT_EQ(view.entry, "");
  EXPECT_TRUE(view.history.empty());
  EXPECT_TRUE(view.focused);
  EXPECT_EQ(ws.wordList.Count(), 2u);
  // Two calculations with Auto Add on account for all four, since valuing and adding both enter
  // and leave the busy state.
  EXPECT_EQ(view.enables, 4);  // Clear itself does not enter the busy state
}

TEST_F(CalcCommandsTest, NoTableEvaluatesToZero) {
  // A table made by default holds no letters, so abc is worth 0, and an entry worth 0 is not
  // stored.
  ws.table = engine::EvaluationTable();
  Type("abc");
  calc.addWord();
  EXPECT_EQ(view.number, "0");
  EXPECT_EQ(ws.wordList.Count(), 0u);
}

}  // namespace
}  // namespace shell
