/*
 * Checks how a word-list line, a value field, an equals sign and a text, is written, split and
 * valued again. MakeWordEntry writes a value it is given, MakeStoredEntry takes the value from a
 * table, and RecalcEntry replaces the field of an existing line with what the table makes of its
 * word. The cases turn on the 255-byte limit for the whole line: a cut can change the value, and
 * the value can change the width of the field and so the cut.
 */
#include "engine/word_entry.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/errors.h"

namespace engine {
namespace {

// The digits are padded to five and the minus comes on top, so -7 takes six bytes. Longer numbers
// are written in full, not cut. The magnitude of INT32_MIN does not fit in 32 bits, so it cannot
// simply be negated to get its digits.
TEST(WordEntry, ValueField) {
  struct Row {
    std::int32_t value;
    const char* field;
  } rows[] = {{54, "00054"},
              {-7, "-00007"},
              {0, "00000"},
              {32767, "32767"},
              {-32768, "-32768"},
              {123456, "123456"},
              {INT32_MIN, "-2147483648"}};
  for (const Row& r : rows) EXPECT_EQ(FormatValueField(r.value), r.field) << r.value;
}

TEST(WordEntry, MakeTrimsTextAndCutsTo255) {
  EXPECT_EQ(MakeWordEntry(54, "  love  "), "00054=love");
  EXPECT_EQ(MakeWordEntry(54, "love : the law"), "00054=love : the law");
  EXPECT_EQ(MakeWordEntry(-7, "\tx\r"), "-00007=x");
  // The field and the equals sign take six bytes, which leaves 249 of the 255 for text.
  EXPECT_EQ(MakeWordEntry(1, std::string(300, 'a')), "00001=" + std::string(249, 'a'));
  // The text is cut to 255 before trimming, so what lies beyond the cut never comes in.
  EXPECT_EQ(MakeWordEntry(1, std::string(200, ' ') + "ab" + std::string(100, ' ') + "cd"),
            "00001=ab");
}

// No caller can store a byte that would split the entry's line or end the file's text.
TEST(WordEntry, ControlBytesBecomeSpaces) {
  // Each control byte becomes one space, so CR LF gives two. Those at the ends then go with the
  // trimming.
  struct Row {
    const char* name;
    std::string text, entry;
  } rows[] = {
      {"pasted_lf_makes_no_second_entry", "love\n99999=evil", "00054=love 99999=evil"},
      {"cr_lf", "a\r\nb", "00054=a  b"},
      {"nul", std::string("a\0b", 3), "00054=a b"},
      {"ctrl_z",
       "a\x1A"
       "b",
       "00054=a b"},
      {"del_and_unit_separator",
       "a\x7F\x1F"
       "b",
       "00054=a  b"},
      {"tab", "a\tb", "00054=a b"},
      {"controls_at_the_ends_trimmed", "\x1A\nlove\r\n\x7F", "00054=love"},
      {"latin1_letters_stay", "caf\xE9 b\xE4r", "00054=caf\xE9 b\xE4r"},
  };
  for (const Row& r : rows) {
    const std::string entry = MakeWordEntry(54, r.text);
    EXPECT_EQ(entry, r.entry) << r.name;
    // The cast matters where char is signed: \xE9 would be negative there and count as below 0x20.
    for (char c : entry) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << r.name;
  }
  EXPECT_EQ(ControlsToSpaces(std::string("\x01x\x7F\x80", 4)), " x \x80");
}

TEST(WordEntry, RecalcReformsEntries) {
  EvaluationTable t = EvaluationTable::FromLines(DefaultTableLines());
  // Whatever stands before the first equals sign is dropped, number or not, and only the part up
  // to the first colon is valued. "00001=a=b : c=d:e" is thus worth a + b = 3, and its later
  // equals sign and colon pass through unchanged. With 250 letters one does not fit after the
  // field, so the value is 249, not 250.
  struct Row {
    const char* name;
    std::string entry, result;
    int value;
  } rows[] = {
      {"entry_without_value", "abc : first letters", "00006=abc : first letters", 6},
      {"stale_value", "00010=abc", "00006=abc", 6},
      {"first_equals_and_first_colon", "00001=a=b : c=d:e", "00003=a=b : c=d:e", 3},
      {"blanks_before_colon_carried", "x=ab  : d", "00003=ab  : d", 3},
      {"worth_nothing", "00007=123 : digits", "00000=123 : digits", 0},
      {"empty_line", "", "00000=", 0},
      // Too long with its field: cut to fit, worth what it keeps, as Add stores it.
      {"cut_to_fit_with_its_value", std::string(250, 'a'), "00249=" + std::string(249, 'a'), 249},
      {"typed_in_without_a_field", std::string(300, 'b'), "00498=" + std::string(249, 'b'), 498},
  };
  for (const Row& r : rows) {
    // No row expects -1, so a call that leaves the value unset fails even where the result is
    // zero.
    std::int16_t value = -1;
    EXPECT_EQ(RecalcEntry(t, r.entry, value), r.result) << r.name;
    EXPECT_EQ(value, r.value) << r.name;
  }

  EvaluationTable negative = EvaluationTable::FromLines({"a=-5"});
  std::int16_t value = 0;
  EXPECT_EQ(RecalcEntry(negative, "00001=a : x", value), "-00005=a : x");
  EXPECT_EQ(value, -5);
}

// The stored line fits in 255 bytes with its value field and carries its own text's value,
// so a Recalc gives it back unchanged.
TEST(WordEntry, StoredEntryCarriesItsOwnValue) {
  std::string alefs;
  std::string latin1;  // "a\xE9" 150 times: no UTF-8 in it
  for (int i = 0; i < 130; ++i) alefs += "\xD7\x90";
  for (int i = 0; i < 150; ++i) latin1 += "a\xE9";
  // The room for text is 255 less the field and its equals sign: 249 bytes after "00249=", 248
  // after "-00248=". 124 alefs take 248 bytes, and the one byte left over cannot hold another. In
  // the Latin-1 row the 249 bytes kept hold 125 times "a". Where the field shrinks, the "b" stays
  // out although "00248=" has room for it, because with it the value would be -52 again.
  struct Row {
    const char* name;
    std::vector<std::string> table;
    std::string text, line;
  } rows[] = {
      {"ascii_cut_with_its_field",
       {"a=1"},
       std::string(300, 'a'),
       "00249=" + std::string(249, 'a')},
      {"negative_field_is_a_byte_longer",
       {"a=-1"},
       std::string(300, 'a'),
       "-00248=" + std::string(248, 'a')},
      {"utf8_letters_stay_whole", {"\xD7\x90=1"}, alefs, "00124=" + alefs.substr(0, 248)},
      {"latin1_bytes_cut_where_the_count_falls", {"a=1"}, latin1, "00125=" + latin1.substr(0, 249)},
      {"cut_in_the_description_keeps_the_value",
       {"a=1", "b=2", "c=3"},
       "abc : " + std::string(300, 'z'),
       "00006=abc : " + std::string(243, 'z')},
      // With its "b" the text is worth -52, whose six-byte field leaves no room for the "b".
      {"field_shrinks_with_the_new_value",
       {"a=1", "b=-300"},
       std::string(248, 'a') + "b",
       "00248=" + std::string(248, 'a')},
      {"short_entry_trimmed_as_before", {"a=1"}, "  a\tb  ", "00001=a b"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const EvaluationTable table = EvaluationTable::FromLines(r.table);
    const StoredEntry stored = MakeStoredEntry(table, r.text);
    EXPECT_EQ(stored.line, r.line);
    std::int16_t value = 0;
    EXPECT_EQ(RecalcEntry(table, stored.line, value), stored.line);
    EXPECT_EQ(value, stored.value);
  }
}

TEST(WordEntry, SplitAndRecalcFailure) {
  // The word runs up to the colon and keeps the blank before it. Without an equals sign or a colon
  // both parts are the whole line.
  EntryParts p = SplitEntry("00054=love : the law");
  EXPECT_EQ(p.entryText, "love : the law");
  EXPECT_EQ(p.word, "love ");
  p = SplitEntry("word only");
  EXPECT_EQ(p.entryText, "word only");
  EXPECT_EQ(p.word, "word only");

  // Loading accepts a value that is not a number; the error comes only when a text is valued with
  // it.
  EvaluationTable bad = EvaluationTable::FromLines({"a=one"});
  std::int16_t value = 9;
  EXPECT_THROW(RecalcEntry(bad, "00001=a", value), EngineError);
}

}  // namespace
}  // namespace engine
