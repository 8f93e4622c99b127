/*
 * Runs RecalculateWordList on small tables and lists and compares the entries, the sorted flag and
 * the reported percentages with what is expected. The parameterized test covers runs that succeed,
 * with one row of kCases for each. A separate test covers a table value that is not an integer,
 * where the error must leave the list unchanged.
 */
#include "tables/recalculation.h"

#include <gtest/gtest.h>

#include "engine/errors.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  Lines table;  // empty: the default table a=1 .. z=26
  Lines entries;
  bool sortedBefore;
  Lines expected;
  // One percentage per entry with a nonzero value, measured against all entries: one such entry
  // among four gives just 25.
  std::vector<double> meter;
};

// GoogleTest finds this by its name and prints the case name in place of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

engine::EvaluationTable TableOf(const Lines& lines) {
  return engine::EvaluationTable::FromLines(lines.empty() ? engine::DefaultTableLines() : lines);
}

// Sorting is switched on after the entries are in, so a sorted list still starts with its
// case-equal entries.
engine::WordList ListOf(const Lines& entries, bool sorted) {
  engine::WordList list;
  for (const std::string& e : entries) list.Add(e);
  list.SetSorted(sorted);
  return list;
}

// With the six characters of "00250=" this would make 256; the case using it expects 249 letters,
// 255 characters in all.
const std::string k250(250, 'a');

// The number before the first "=" is the old value, and text after the first colon adds nothing:
// "00009=a=b:c" counts a and b, 1 + 2 = 3. Values wrap at 16 bits, so "aa" with a=20000 gives
// 40000 - 65536 = -25536.
const Case kCases[] = {
    {"EntryWithoutValueGetsOne",
     {},
     {"abc : first letters"},
     false,
     {"00006=abc : first letters"},
     {100}},
    {"StaleValueReplaced", {}, {"00010=abc"}, false, {"00006=abc"}, {100}},
    {"OnlyFirstEqualsAndColonSplit",
     {},
     {"00001=ab : x=y : z", "00009=a=b:c"},
     false,
     {"00003=a=b:c", "00003=ab : x=y : z"},
     {50, 100}},
    {"BlanksBeforeColonKept", {}, {"ab  : d"}, false, {"00003=ab  : d"}, {100}},
    {"ZeroValueDropped", {}, {"00005=123", "", "   ", "00001=a"}, false, {"00001=a"}, {25}},
    {"AllZeroGivesEmptyList", {}, {"123", "00004=!?"}, false, {}, {}},
    {"NegativeValue", {"a=-5"}, {"a"}, false, {"-00005=a"}, {100}},
    {"WrappedValue", {"a=20000"}, {"aa"}, false, {"-25536=aa"}, {100}},
    // Cut to fit with its field, and worth what it keeps: a second Recalc keeps it so.
    {"CutToFitWithItsValue", {}, {k250}, false, {"00249=" + std::string(249, 'a')}, {100}},
    {"UnsortedKeepsCaseEqualEntries",
     {},
     {"00009=ABC", "00001=abc"},
     false,
     {"00006=ABC", "00006=abc"},
     {50, 100}},
    {"SortedKeepsFirstOfCaseEqualEntries",
     {},
     {"00001=abc", "00009=ABC", "00002=zz"},
     true,
     {"00006=abc", "00052=zz"},
     {100.0 / 3, 200.0 / 3, 100}},
    {"ResultSorted",
     {},
     {"00001=c", "00001=a", "00001=b"},
     false,
     {"00001=a", "00002=b", "00003=c"},
     {100.0 / 3, 200.0 / 3, 100}},
    {"EmptyListUntouched", {}, {}, false, {}, {}},
};

class RecalculationTest : public testing::TestWithParam<Case> {};

TEST_P(RecalculationTest, RecalculatesList) {
  const Case& c = GetParam();
  engine::WordList list = ListOf(c.entries, c.sortedBefore);
  std::vector<double> meter;
  tables::RecalculateWordList(TableOf(c.table), list, [&](double p) { meter.push_back(p); });
  EXPECT_EQ(list.ItemStrings(), c.expected);
  // A list that had entries ends up sorted even when all of them were dropped.
  EXPECT_EQ(list.Sorted(), !c.entries.empty());
  // Stops here on a mismatch, as the loop below indexes both vectors by the same i.
  ASSERT_EQ(meter.size(), c.meter.size());
  for (std::size_t i = 0; i < meter.size(); ++i) EXPECT_NEAR(meter[i], c.meter[i], 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Entries, RecalculationTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(RecalculationErrors, InvalidValueLeavesListAsItWas) {
  // The bad value belongs to y, so "a" can be valued and "xyz" cannot.
  const engine::EvaluationTable table =
      engine::EvaluationTable::FromLines({"a=1", "y=3 (third)", "z=26"});
  engine::WordList list = ListOf({"00009=a", "xyz : bad", "00001=zz"}, false);
  const Lines before = list.ItemStrings();
  std::vector<double> meter;
  try {
    tables::RecalculateWordList(table, list, [&](double p) { meter.push_back(p); });
    FAIL() << "no error";
  } catch (const engine::EngineError& e) {
    EXPECT_STREQ(e.what(), "''3(third)'' is not a valid integer value");
  }
  EXPECT_EQ(list.ItemStrings(), before);
  EXPECT_FALSE(list.Sorted());
  // The single step is for "a"; the error came before a second one.
  EXPECT_EQ(meter.size(), 1u);
}

}  // namespace
