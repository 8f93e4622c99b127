#include "platform/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

int Sign(int v) {
  return (v > 0) - (v < 0);
}

// The tests run under LC_ALL=C.UTF-8, where Qt's own collator compares plain code points;
// the rows with accents fail unless the comparison uses the rules of a real language.
TEST(LocaleCompare, OrdersAndEqualsAsTheWordListNeeds) {
  const engine::CompareFn compare = platform::localeCompare();
  const struct {
    const char* name;
    std::string a;
    std::string b;
    int expected;
  } cases[] = {
      {"zero_padded_values_ascend", "00005=e", "00012=l", -1},
      {"zero_padded_values_ascend_2", "00012=l", "00054=love", -1},
      {"same_value_by_word", "00054=love", "00054=Lover", -1},
      {"letter_case_is_ignored", "love", "LOVE", 0},
      {"latin1_case_is_ignored", "\xE9t\xE9", "\xC9T\xC9", 0},
      {"capital_not_before_small", "apple", "Banana", -1},
      {"accented_letter_beside_its_base", "\xE4pfel", "birne", -1},
      {"prefix_first", "love", "love : the law", -1},
      {"ignorable_byte_still_distinct",
       "a\x01"
       "b",
       "ab", -1},
      {"empty_first", "", "a", -1},
      {"both_empty", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sign(compare(c.a, c.b)), c.expected);
    EXPECT_EQ(Sign(compare(c.b, c.a)), -c.expected);
  }
}

TEST(LocaleCompare, SortsAWordListIntoValueOrder) {
  const engine::CompareFn compare = platform::localeCompare();
  std::vector<std::string> words = {"00054=love : the law", "00012=l",    "00005=E", "00005=e",
                                    "00100=Zebra",          "00100=apple"};
  std::stable_sort(words.begin(), words.end(),
                   [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  const std::vector<std::string> expected = {
      "00005=E", "00005=e", "00012=l", "00054=love : the law", "00100=apple", "00100=Zebra"};
  EXPECT_EQ(words, expected);
}

// The value-field path skips the collator; over generated entries and near-entries it
// must give the collator's order for every pair.
TEST(LocaleCompare, ValueFieldPathAgreesWithTheCollator) {
  const engine::CompareFn compare = platform::localeCompare();
  const engine::CompareFn collator = platform::collatorCompare();
  std::mt19937 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string tails[] = {"=love", "=Love : a note", "=\xE4pfel", "=",   "", "x",
                               "5=a",   " : x",           "=-1",       "\x01"};
  std::vector<std::string> entries;
  for (int i = 0; i < 400; ++i) {
    char field[16];
    // Values close together share long prefixes; a few far apart, a few negative.
    const int value = i % 5 == 0 ? pick(-32768, 32767) : pick(-60, 140);
    std::snprintf(field, sizeof field, "%.5d", value);
    std::string e = field + tails[static_cast<std::size_t>(pick(0, 9))];
    if (i % 23 == 0) e = e.substr(0, static_cast<std::size_t>(pick(0, 5)));  // a cut field
    if (i % 29 == 0) e[static_cast<std::size_t>(pick(0, 3))] = "a-=:"[pick(0, 3)];
    entries.push_back(e);
  }
  int decided = 0;
  for (const std::string& a : entries)
    for (const std::string& b : entries) {
      const int fast = Sign(compare(a, b));
      ASSERT_EQ(fast, Sign(collator(a, b))) << "[" << a << "] against [" << b << "]";
      decided += a.substr(0, 6) != b.substr(0, 6);
    }
  EXPECT_GT(decided, 100000);  // most pairs went the value-field way
}

// Entries of the same value, or none, go by the weights of their plain bytes; over texts
// of those bytes with shared starts, and bytes the plain path must leave to the collator
// (an accent, a control byte, other signs), it must give the collator's order.
TEST(LocaleCompare, PlainPathAgreesWithTheCollator) {
  // Below 0x80 UTF-8 and Latin-1 read the same letters, so the collator alone is the
  // reference for both.
  const struct {
    engine::CompareFn compare, collator;
    bool ascii;
  } pairs[] = {
      {platform::localeCompare(), platform::collatorCompare(), false},
      {platform::utf8LocaleCompare(), platform::collatorCompare(), true},
  };
  std::mt19937 rng(11);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const std::string plain = " -:=0123456789abcxyzABCXYZ";
  const std::string other = "\x01._'\xE9+";
  const std::string starts[] = {"", "00054=", "00054=love", "00054=love : ", "-00012=a", "ab"};
  std::vector<std::string> texts;
  for (int i = 0; i < 500; ++i) {
    std::string t = starts[pick(std::size(starts))];
    for (std::size_t n = pick(7); n > 0; --n) t += plain[pick(plain.size())];
    if (i % 7 == 0) t.insert(pick(t.size() + 1), 1, other[pick(other.size())]);
    texts.push_back(t);
  }
  auto ascii = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  for (const auto& p : pairs)
    for (const std::string& a : texts)
      for (const std::string& b : texts) {
        if (p.ascii && !(ascii(a) && ascii(b))) continue;
        ASSERT_EQ(Sign(p.compare(a, b)), Sign(p.collator(a, b)))
            << "[" << a << "] against [" << b << "]";
      }
}

TEST(Utf8LocaleCompare, WeighsTheLettersNotTheirBytes) {
  const engine::CompareFn compare = platform::utf8LocaleCompare();
  // "ö" after "b" as a letter; its two bytes read as Latin-1 would put it first.
  EXPECT_GT(compare("00001=\xC3\xB6", "00001=b"), 0);
  EXPECT_LT(platform::localeCompare()("00001=\xC3\xB6", "00001=b"), 0);
  // Capital and small Greek letters are the same entry, as "A" and "a" are.
  EXPECT_EQ(compare("00001=\xCE\x91", "00001=\xCE\xB1"), 0);
  EXPECT_LT(compare("00001=\xCE\xB1", "00001=\xCE\xB2"), 0);
  // The value field still comes first.
  EXPECT_LT(compare("00002=\xD7\xAA", "00010=\xD7\x90"), 0);
  EXPECT_LT(compare("-00002=\xD7\x90", "00001=\xD7\x90"), 0);
}

}  // namespace
