#include "engine/string_list.h"

#include <gtest/gtest.h>

#include "engine/errors.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

int Sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(AsciiCaseInsensitiveCompare, FoldsLettersComparesBytesUnsigned) {
  struct Row {
    const char* name;
    std::string a, b;
    int sign;
  } rows[] = {
      {"letters_fold", "Love", "lOVE", 0},
      {"plain_order", "a", "b", -1},
      {"fold_before_order", "B", "a", 1},
      {"prefix_first", "ab", "abc", -1},
      {"high_bytes_after_ascii", "\x80", "z", 1},
      {"high_bytes_do_not_fold", "\xe9", "\xc9", 1},
      {"value_fields_in_numeric_order", "00012=l", "00054=love", -1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Sign(AsciiCaseInsensitiveCompare(r.a, r.b)), r.sign) << r.name;
    EXPECT_EQ(Sign(AsciiCaseInsensitiveCompare(r.b, r.a)), -r.sign) << r.name;
  }
}

TEST(StringList, UnsortedKeepsOrderAndDuplicates) {
  StringList list;
  EXPECT_TRUE(list.Add("b"));
  EXPECT_TRUE(list.Add("a"));
  EXPECT_TRUE(list.Add("b"));
  EXPECT_TRUE(list.Add(std::string(300, 'x')));
  EXPECT_EQ(list.Items(), (Lines{"b", "a", "b", std::string(255, 'x')}));
}

TEST(StringList, SortingIsStableAndKeepsDuplicatesPresent) {
  StringList list;
  list.Assign({"b", "A", "c", "a", "B"});
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), (Lines{"A", "a", "b", "B", "c"}));
}

TEST(StringList, SortedAddInsertsInPlaceAndIgnoresEqualEntries) {
  StringList list;
  list.SetSorted(true);
  for (const char* e : {"00054=love", "00005=e", "00012=l"}) EXPECT_TRUE(list.Add(e));
  EXPECT_FALSE(list.Add("00054=Love"));
  EXPECT_FALSE(list.Add("00005=e"));
  EXPECT_TRUE(list.Add("00054=love : the law"));
  EXPECT_EQ(list.Items(), (Lines{"00005=e", "00012=l", "00054=love", "00054=love : the law"}));
}

TEST(StringList, SortedAssignKeepsTheFirstOfEqualEntries) {
  StringList list;
  list.SetSorted(true);
  list.Assign({"b", "B", "c", "a", "A", "b"});
  EXPECT_EQ(list.Items(), (Lines{"a", "b", "c"}));
  list.Assign({"x", "y"});  // in order: the fast path
  EXPECT_EQ(list.Items(), (Lines{"x", "y"}));
  list.Assign({"a", "A", "b", "c", "C"});  // in order but for equal neighbours
  EXPECT_EQ(list.Items(), (Lines{"a", "b", "c"}));
  const Lines kept = {"a", "A", "b"};  // copied in, not moved
  list.Assign(kept);
  EXPECT_EQ(list.Items(), (Lines{"a", "b"}));
}

TEST(StringList, HoldsAtMost16368Entries) {
  Lines full;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) full.push_back(std::to_string(100000 + i));

  StringList unsorted;
  unsorted.Assign(full);
  EXPECT_EQ(unsorted.Count(), kMaxListEntries);
  EXPECT_THROW(unsorted.Add("again"), EngineError);
  try {
    unsorted.Add("again");
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), kListIndexOutOfBounds);
  }

  StringList sorted;
  sorted.SetSorted(true);
  sorted.Assign(full);
  EXPECT_FALSE(sorted.Add(full[7]));  // an ignored duplicate is no overflow
  EXPECT_THROW(sorted.Add("000"), EngineError);
  EXPECT_EQ(sorted.Count(), kMaxListEntries);

  Lines tooMany = full;
  tooMany.push_back("999999");
  StringList assigned;
  EXPECT_THROW(assigned.Assign(tooMany), EngineError);
  assigned.SetSorted(true);
  EXPECT_THROW(assigned.Assign(tooMany), EngineError);
}

TEST(StringList, UsesTheComparisonHandedIn) {
  StringList list([](std::string_view a, std::string_view b) { return b.compare(a); });
  list.SetSorted(true);
  list.Add("a");
  list.Add("c");
  list.Add("b");
  EXPECT_TRUE(list.Add("A"));  // this comparison tells case
  EXPECT_EQ(list.Items(), (Lines{"c", "b", "a", "A"}));
}

}  // namespace
}  // namespace engine
