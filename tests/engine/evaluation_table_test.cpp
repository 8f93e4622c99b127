/*
 * Pins down how text lines become a table of number values and how a text is summed with it. Lines
 * go through EvaluationTable::FromLines, which orders the keys, extracts keys and values and sets
 * the case flag; the cases then look at these or evaluate a text. EvaluateText and
 * EvaluateTextLiteral must give the same sums and errors. Values stay strings until a key is
 * matched, so a bad number shows up at evaluation, not at loading.
 */
#include "engine/evaluation_table.h"

#include <gtest/gtest.h>

#include "engine/errors.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

Lines DefaultWith(std::initializer_list<std::string> extra) {
  Lines l = DefaultTableLines();
  l.insert(l.end(), extra);
  return l;
}

// The default table with its line for "y" changed.
Lines DefaultWithY(const std::string& line) {
  Lines l = DefaultTableLines();
  // Index 24 holds y, as the lines run from a=1 at index 0 to z=26 at index 25.
  l[24] = line;
  return l;
}

TEST(EvaluationTable, DefaultTable) {
  const Lines& d = DefaultTableLines();
  ASSERT_EQ(d.size(), 26u);
  EXPECT_EQ(d.front(), "a=1");
  EXPECT_EQ(d.back(), "z=26");
  EvaluationTable t = EvaluationTable::FromLines(d);
  EXPECT_EQ(t.CaseSensitive(), 0);
  EXPECT_EQ(t.TableKeys().size(), 26u);
}

// Longer keys come first and equal lengths keep their line order, so the first match in that order
// is the longest and, among equals, the earliest. The long line is cut before it is split: of 255
// bytes kept, k= takes two, which leaves 253.
TEST(EvaluationTable, KeyOrderLinesAndValues) {
  struct Row {
    const char* name;
    Lines lines;
    Lines keys, values;
  } rows[] = {
      {"longer_key_first", {"s=60", "sh=300"}, {"sh", "s"}, {"300", "60"}},
      {"equal_lengths_keep_file_order", {"b=2", "a=1", "c=3"}, {"b", "a", "c"}, {"2", "1", "3"}},
      {"duplicates_stay", {"a=1", "a=2"}, {"a", "a"}, {"1", "2"}},
      {"blanks_stripped", {" x = 2 5 "}, {"x"}, {"25"}},
      {"lines_without_equals_ignored", {"note without equals sign", "", "y=3"}, {"y"}, {"3"}},
      {"value_keeps_further_equals", {"e=1=2"}, {"e"}, {"1=2"}},
      {"trailing_text_joins_value", {"y=3 (third)"}, {"y"}, {"3(third)"}},
      {"quoted_key", {"'o u'=6"}, {"'o u'"}, {"6"}},
      {"escaped_quote_key", {"\\'a b'=1"}, {"\\'ab'"}, {"1"}},
      {"empty_key_dropped", {"=5", " = 6", "a=1"}, {"a"}, {"1"}},
      {"empty_value_kept", {"a="}, {"a"}, {""}},
      {"long_line_cut_to_255", {"k=" + std::string(300, '1')}, {"k"}, {std::string(253, '1')}},
  };
  for (const Row& r : rows) {
    EvaluationTable t = EvaluationTable::FromLines(r.lines);
    EXPECT_EQ(t.TableKeys(), r.keys) << r.name;
    EXPECT_EQ(t.TableValues(), r.values) << r.name;
  }
}

// The flag is 1 as soon as one key has no lower-case letter, as with digits and punctuation. Ab
// does not set it because of its b.
TEST(EvaluationTable, CaseFlag) {
  struct Row {
    const char* name;
    Lines lines;
    int flag;
  } rows[] = {
      {"lower_case_keys", DefaultTableLines(), 0},
      {"capital_key", DefaultWith({"A=100"}), 1},
      {"digit_key", DefaultWith({"1=5"}), 1},
      {"punctuation_key", DefaultWith({"-=1"}), 1},
      {"mixed_case_key_has_a_lower_letter", {"Ab=1", "c=3"}, 0},
      {"empty_table", {}, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(EvaluationTable::FromLines(r.lines).CaseSensitive(), r.flag) << r.name;
}

// The key a leaves the case flag at 0 and A sets it to 1, which selects folding or exact
// comparison. The pairs C9/E9 and [/{ are 0x20 apart just like A and a, so folding by that bit
// alone would wrongly join them.
TEST(EvaluationTable, KeysMatchFoldsOnlyAsciiLetters) {
  EvaluationTable folding = EvaluationTable::FromLines({"a=1"});
  EvaluationTable exact = EvaluationTable::FromLines({"A=1"});
  EXPECT_TRUE(folding.KeysMatch("ShH", "shh"));
  EXPECT_FALSE(folding.KeysMatch("sh", "shh"));
  EXPECT_FALSE(folding.KeysMatch("\xc9", "\xe9"));
  EXPECT_FALSE(folding.KeysMatch("[", "{"));
  EXPECT_FALSE(exact.KeysMatch("Sh", "sh"));
  EXPECT_TRUE(exact.KeysMatch("Sh", "Sh"));
}

// At each position the longest matching key is taken and its bytes are used up; a byte that starts
// no key is skipped. For abcxabcd that gives ab=10, c=1, x skipped, then abcd=1000, in all 1011.
// The sum is a signed 16-bit number: 20000 + 20000 = 40000 comes out as 40000 - 65536 = -25536.
TEST(EvaluationTable, Evaluate) {
  struct Row {
    const char* name;
    Lines lines;
    std::string text;
    int value;
  } rows[] = {
      {"sum_of_letters", DefaultTableLines(), "abc", 6},
      {"capitals_fold_in_lower_case_table", DefaultTableLines(), "ABC", 6},
      {"unknown_bytes_skipped", DefaultTableLines(), "a1b", 3},
      {"word_and_blank", DefaultTableLines(), "love ", 54},
      {"longest_key_wins", {"s=60", "h=8", "sh=300"}, "shh", 308},
      {"no_overlapping_pieces", {"s=60", "h=8", "sh=300"}, "hs", 68},
      {"case_sensitive_keys", {"A=100", "a=1"}, "Aa", 101},
      {"folding_counts_both_cases", {"a=1"}, "Aa", 2},
      {"case_sensitive_skips_other_case", {"A=100", "b=2"}, "aB", 0},
      {"earlier_duplicate_wins", {"a=1", "a=2"}, "aa", 2},
      {"earlier_spelling_wins_when_folding", {"ab=1", "Ab=7"}, "AB", 1},
      {"quoted_key_matches_with_quotes", {"'o u'=6", "o=1"}, "'o u'o u", 7},
      {"key_cut_at_text_end", {"abc=100", "a=1", "b=2"}, "ab", 3},
      {"deep_key_backs_off_to_shorter", {"abcd=1000", "ab=10", "c=1"}, "abcxabcd", 1011},
      {"hex_value", {"a=$10"}, "a", 16},
      {"negative_value", {"a=-7"}, "a", -7},
      {"wraps_at_16_bits", {"a=20000"}, "aa", -25536},
      {"large_key_value_keeps_low_bits", {"a=65537"}, "a", 1},
      {"only_first_255_bytes", {"a=1"}, std::string(300, 'a'), 255},
      {"empty_table", {}, "abc", 0},
      {"empty_text", DefaultTableLines(), "", 0},
  };
  for (const Row& r : rows) {
    EvaluationTable t = EvaluationTable::FromLines(r.lines);
    EXPECT_EQ(t.EvaluateText(r.text), r.value) << r.name;
    EXPECT_EQ(t.EvaluateTextLiteral(r.text), r.value) << r.name;
  }
}

// The text abc never matches y, so y=oops does no harm there. The message quotes the value as
// stored, without blanks: 3 (third) appears as 3(third).
TEST(EvaluationTable, InvalidValueFailsOnlyWhenMatched) {
  struct Row {
    const char* name;
    Lines lines;
    std::string text;
    std::string message;  // empty: no failure
  } rows[] = {
      {"trailing_text", DefaultWithY("y=3 (third)"), "xyz",
       "''3(third)'' is not a valid integer value"},
      {"unmatched_bad_value_is_harmless", {"y=oops", "a=1"}, "abc", ""},
      {"empty_value", {"a="}, "a", "'''' is not a valid integer value"},
      {"shadowed_duplicate_never_checked", {"a=1", "a=bad"}, "a", ""},
      {"bad_longer_key", {"ab=x1", "a=1"}, "cab", "''x1'' is not a valid integer value"},
  };
  for (const Row& r : rows) {
    EvaluationTable t = EvaluationTable::FromLines(r.lines);
    for (bool literal : {false, true}) {
      auto eval = [&] { return literal ? t.EvaluateTextLiteral(r.text) : t.EvaluateText(r.text); };
      if (r.message.empty()) {
        EXPECT_NO_THROW(eval()) << r.name;
        continue;
      }
      try {
        eval();
        ADD_FAILURE() << r.name << ": no error";
      } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), r.message) << r.name;
      }
    }
  }
}

TEST(EvaluationTable, ProgressOfTheLoad) {
  std::vector<double> seen;
  auto record = [&](double p) { seen.push_back(p); };
  // 4 lines: 4 ordering steps, 3 extracted lines, 3 keys in the case pass.
  EvaluationTable::FromLines({"a=1", "comment", "b=2", "c=3"}, record);
  ASSERT_EQ(seen.size(), 10u);
  // The ordering pass ends at 100 with its fourth report and the later passes go on to 250, so the
  // figure is no percentage of the whole load.
  EXPECT_DOUBLE_EQ(seen[3], 100.0);
  EXPECT_DOUBLE_EQ(seen.back(), 250.0);

  // The case pass ends at the first key without a lower-case letter.
  seen.clear();
  EvaluationTable::FromLines({"ab=1", "B=2", "c=3"}, record);
  // Ordered by length the keys are ab, B, c: ab reports one step, B ends the pass without a
  // report, and c is not reached.
  EXPECT_EQ(seen.size(), 3u + 3u + 1u);

  seen.clear();
  EvaluationTable::FromLines({}, record);
  EXPECT_TRUE(seen.empty());
}

// A copy must not depend on its source: a is loaded anew after b and c were made from it, and c
// still gives 60 + 300 = 360 for ssh.
TEST(EvaluationTable, CopiesEvaluateAlike) {
  EvaluationTable a = EvaluationTable::FromLines({"s=60", "sh=300"});
  EvaluationTable b;
  EXPECT_EQ(b.EvaluateText("sh"), 0);
  b = a;
  EvaluationTable c(a);
  a = EvaluationTable::FromLines({"s=1"});
  EXPECT_EQ(b.EvaluateText("sh"), 300);
  EXPECT_EQ(c.EvaluateText("ssh"), 360);
  EXPECT_EQ(a.EvaluateText("sh"), 1);
}

}  // namespace
}  // namespace engine
