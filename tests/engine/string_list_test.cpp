/*
 * Checks a size-limited list of strings that can keep itself sorted, first with direct cases and
 * then with random steps against a simple model. The comparison sets the order and also decides
 * which entries count as equal: an unsorted list keeps them all, while adding to a sorted one
 * ignores an equal entry. In the random test two lists and their models take the same steps, and
 * both pairs are compared after each step carried out.
 */
#include "engine/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "engine/errors.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Reduces a comparison result to -1, 0 or 1, because its size carries no meaning: 32 gives 1 - 0 =
// 1.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

// Raw 'B' (0x42) is below 'a' (0x61), but folded it comes after. Byte 0x80 must count as 128,
// above 'z' (122), though a signed char would make it negative. Numbers padded to equal width sort
// by value as plain text.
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
    // Swapping the arguments must flip the sign, or sorting would depend on which entry is handed
    // in first.
    EXPECT_EQ(Sign(AsciiCaseInsensitiveCompare(r.b, r.a)), -r.sign) << r.name;
  }
}

TEST(StringList, UnsortedKeepsOrderAndDuplicates) {
  StringList list;
  EXPECT_TRUE(list.Add("b"));
  EXPECT_TRUE(list.Add("a"));
  EXPECT_TRUE(list.Add("b"));
  // An overlong entry is cut to 255 bytes and still reported as added.
  EXPECT_TRUE(list.Add(std::string(300, 'x')));
  EXPECT_EQ(list.ItemStrings(), (Lines{"b", "a", "b", std::string(255, 'x')}));
}

// Switching sorting on drops nothing: "A" and "a" both stay, in the order they were assigned, as
// do "b" and "B".
TEST(StringList, SortingIsStableAndKeepsDuplicatesPresent) {
  StringList list;
  list.Assign({"b", "A", "c", "a", "B"});
  list.SetSorted(true);
  EXPECT_EQ(list.ItemStrings(), (Lines{"A", "a", "b", "B", "c"}));
}

TEST(StringList, SortedAddInsertsInPlaceAndIgnoresEqualEntries) {
  StringList list;
  list.SetSorted(true);
  for (const char* e : {"00054=love", "00005=e", "00012=l"}) EXPECT_TRUE(list.Add(e));
  // Equal apart from case, so the entry already present stays as it is and Add returns false. The
  // longer entry below is not equal, and sorts after its own prefix.
  EXPECT_FALSE(list.Add("00054=Love"));
  EXPECT_FALSE(list.Add("00005=e"));
  EXPECT_TRUE(list.Add("00054=love : the law"));
  EXPECT_EQ(list.ItemStrings(),
            (Lines{"00005=e", "00012=l", "00054=love", "00054=love : the law"}));
}

TEST(StringList, SortedAssignKeepsTheFirstOfEqualEntries) {
  StringList list;
  list.SetSorted(true);
  list.Assign({"b", "B", "c", "a", "A", "b"});
  EXPECT_EQ(list.ItemStrings(), (Lines{"a", "b", "c"}));
  list.Assign({"x", "y"});  // in order: the fast path
  EXPECT_EQ(list.ItemStrings(), (Lines{"x", "y"}));
  list.Assign({"a", "A", "b", "c", "C"});  // in order but for equal neighbours
  EXPECT_EQ(list.ItemStrings(), (Lines{"a", "b", "c"}));
  const Lines kept = {"a", "A", "b"};  // copied in, not moved
  list.Assign(kept);
  EXPECT_EQ(list.ItemStrings(), (Lines{"a", "b"}));
}

TEST(StringList, HoldsAtMost16368Entries) {
  Lines full;
  // All numbers have six digits, from 100000 to 116367, so their order as text is their order by
  // value and the list is already sorted.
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
  // The search for an equal entry has to come before the check for room, otherwise a full list
  // would throw here.
  EXPECT_FALSE(sorted.Add(full[7]));  // an ignored duplicate is no overflow
  EXPECT_THROW(sorted.Add("000"), EngineError);
  EXPECT_EQ(sorted.Count(), kMaxListEntries);

  // One entry over the limit makes the whole Assign throw, sorted or not, instead of dropping the
  // surplus.
  Lines tooMany = full;
  tooMany.push_back("999999");
  StringList assigned;
  EXPECT_THROW(assigned.Assign(tooMany), EngineError);
  assigned.SetSorted(true);
  EXPECT_THROW(assigned.Assign(tooMany), EngineError);
}

TEST(StringList, UsesTheComparisonHandedIn) {
  // With its arguments swapped the comparison sorts downwards by bytes, so 'A' (0x41) ends up
  // after 'a' (0x61).
  StringList list([](std::string_view a, std::string_view b) { return b.compare(a); });
  list.SetSorted(true);
  list.Add("a");
  list.Add("c");
  list.Add("b");
  EXPECT_TRUE(list.Add("A"));  // this comparison tells case
  EXPECT_EQ(list.ItemStrings(), (Lines{"c", "b", "a", "A"}));
}

// The list as first described: strings of their own, an Add at a time, nothing shared.
struct PlainList {
  Lines items;
  bool sorted = false;
  void Add(std::string e) {
    // The cut comes before the search, so two entries that differ only after byte 255 count as
    // equal.
    if (e.size() > kMaxText) e.resize(kMaxText);
    auto at = items.begin();
    if (sorted) {
      // Finds the first entry not below the new one, which is both where it belongs and where an
      // equal one would stand.
      at = std::find_if(items.begin(), items.end(), [&](const std::string& x) {
        return AsciiCaseInsensitiveCompare(x, e) >= 0;
      });
      if (at != items.end() && AsciiCaseInsensitiveCompare(*at, e) == 0) return;
    } else {
      at = items.end();
    }
    items.insert(at, std::move(e));
  }
  void Assign(const Lines& lines) {
    items.clear();
    // Adding one at a time gives the sorted rule by itself: the first of equal entries stays and
    // later ones are ignored.
    for (const std::string& l : lines) Add(l);
  }
  void SetSorted(bool on) {
    // Only the change from unsorted to sorted reorders, and equal entries already present survive
    // it.
    if (on && !sorted)
      std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return AsciiCaseInsensitiveCompare(a, b) < 0;
      });
    sorted = on;
  }
};

// The entries live in blocks shared between copies, views into the list's own bytes are
// handed back to it, and lists are copied and moved between steps: at every step each list
// holds what the plain list does.
TEST(StringList, SharedBlocksGiveWhatPlainStringsGive) {
  // A fixed seed repeats the same steps on each run, so the round and step in a failure message
  // can be found again.
  std::mt19937 rng(7);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  // Few words in mixed case make equal entries frequent. One in twenty is 256 to 295 bytes of a
  // single letter, which exercises the cut to 255.
  auto entry = [&] {
    static const char* const kWords[] = {"a", "A", "ab", "aB", "b", "00054=love", "00054=LOVE", ""};
    if (pick(20) == 0) return std::string(256 + pick(40), static_cast<char>('a' + pick(3)));
    return std::string(kWords[pick(std::size(kWords))]) + std::string(pick(3), 'x');
  };
  for (int round = 0; round < 200; ++round) {
    StringList lists[2];
    PlainList plain[2];
    for (int step = 0; step < 40; ++step) {
      const std::size_t k = pick(2), other = 1 - k;
      StringList& list = lists[k];
      PlainList& model = plain[k];
      std::string what;
      switch (pick(12)) {
        case 0:
        case 1: {
          const std::string e = entry();
          what = "add " + e.substr(0, 12);
          list.Add(e);
          model.Add(e);
          break;
        }
        case 2:  // an entry of the list itself, whose bytes may move as the list grows
          // Nothing to pick from, so this step ends without a comparison; neither list has
          // changed.
          if (list.Count() == 0) continue;
          what = "add own";
          {
            const std::size_t i = pick(list.Count());
            // The model takes its entry by value, so it has its own copy before its vector can
            // grow.
            model.Add(model.items[i]);
            list.Add(list[i]);
          }
          break;
        case 3: {
          Lines lines(pick(6));
          for (std::string& l : lines) l = entry();
          what = "assign";
          list.Assign(lines);
          model.Assign(lines);
          break;
        }
        case 4:
          what = "assign own views";
          {
            std::vector<std::string_view> views = list.Items();
            std::reverse(views.begin(), views.end());
            // The model clears itself before adding, so it needs this copy. Order matters when
            // sorted: {"A", "a"} reversed keeps "a", not "A".
            Lines reversed = model.items;
            std::reverse(reversed.begin(), reversed.end());
            list.AssignViews(views);
            model.Assign(reversed);
          }
          break;
        case 5:
          what = "copy";
          lists[other] = list;
          plain[other] = model;
          break;
        case 6:
          what = "move";
          lists[other] = std::move(list);
          plain[other] = model;
          // The test relies on nothing left in a list that was moved from, so both it and its
          // model start again empty and unsorted.
          list = StringList();
          model = PlainList();
          break;
        case 7:
          what = "sorted";
          list.SetSorted(true);
          model.SetSorted(true);
          break;
        case 8:
          what = "unsorted";
          list.SetSorted(false);
          model.SetSorted(false);
          break;
        case 9: {  // a file's lines, kept as its block until wanted
          // A plain list with the same sorted flag prepares the lines, so what is loaded is
          // already cut, in order and free of equal entries when the list is sorted.
          PlainList lines;
          lines.sorted = model.sorted;
          for (std::size_t n = pick(6); n > 0; --n) lines.Add(entry());
          auto text = std::make_shared<std::string>();
          LineSpans spans;
          for (const std::string& l : lines.items) {
            // The span is taken before the text is appended, while its size is still the start of
            // the line. Lines "ab" and "b" give (0, 2) and (4, 1), leaving out the CR LF.
            spans.Add(text->size(), l.size());
            *text += l + "\r\n";
          }
          what = "lines";
          list.AssignLines(std::move(text), std::move(spans));
          model.items = lines.items;
          break;
        }
        default:
          what = "clear";
          // Clearing empties the entries but leaves the sorted flag alone, as the check of
          // Sorted() below confirms.
          list.Clear();
          model.items.clear();
          break;
      }
      // Read entry by entry now and then, which leaves loaded lines as their block.
      const bool byIndex = pick(2) == 0;
      // Both lists are compared although a step may change only one, because copies share blocks
      // and a change must not show through in the other.
      for (std::size_t j = 0; j < 2; ++j) {
        const std::string where =
            "round " + std::to_string(round) + " step " + std::to_string(step) + " " + what;
        // The counts must agree first, since the loop below uses the list's count to index the
        // model.
        ASSERT_EQ(lists[j].Count(), plain[j].items.size()) << where << " list " << j;
        if (byIndex) {
          for (std::size_t i = 0; i < lists[j].Count(); ++i)
            ASSERT_EQ(lists[j][i], plain[j].items[i]) << where << " list " << j;
        } else {
          ASSERT_EQ(lists[j].ItemStrings(), plain[j].items) << where << " list " << j;
        }
        ASSERT_EQ(lists[j].Sorted(), plain[j].sorted);
      }
    }
  }
}

}  // namespace
}  // namespace engine
