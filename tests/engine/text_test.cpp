/*
 * Pins down the helpers that strip, split, trim, compare and read the text of tables and word
 * lists. The tests share no state, and most run a list of rows through one function, naming the
 * failing row and going on to the next. Two ways of reading numbers are kept apart: a strict one
 * for table values, which reports text that is not a number, and a lenient one, which turns it
 * into zero unless the wide form is asked.
 */
#include "engine/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace engine {
namespace {

// A quote opens a stretch in which blanks, tabs and high bytes survive, and the quotes themselves
// stay in the result. A backslash before a quote takes away its effect both outside and inside a
// stretch, and the backslash stays too. In "'a\\' b' c" the blank before b is kept because the
// escaped quote did not close the stretch, while the blank before c is dropped.
TEST(StripText, KeepsQuotedStretchesAndDropsOtherNonPrintables) {
  struct Row {
    const char* name;
    std::string in, out;
  } rows[] = {
      {"blanks_around_and_inside_a_number", " x = 2 5 ", "x=25"},
      {"quotes_protect_blanks_and_stay", "'o u'=6", "'o u'=6"},
      {"backslash_quote_opens_nothing", "\\'a b'=1", "\\'ab'=1"},
      {"quote_at_first_position_opens", "' a'", "' a'"},
      {"tab_and_high_bytes_dropped_unquoted", "a\tb\x80\xff c\x7f", "abc"},
      {"tab_and_high_bytes_kept_quoted", "'\t\xe9'", "'\t\xe9'"},
      {"unclosed_quote_keeps_the_rest", "a' b  c", "a' b  c"},
      {"escaped_quote_inside_stretch_does_not_close", "'a\\' b' c", "'a\\' b'c"},
      {"result_cut_to_255", std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const Row& r : rows) EXPECT_EQ(StripText(r.in), r.out) << r.name;
}

// When the delimiter is absent, the whole text counts as before it and nothing as after it. An
// empty result from TextAfter therefore does not tell a missing delimiter ("abc") from one at the
// very end ("ab:").
TEST(TextBeforeAfter, FirstExactOccurrence) {
  struct Row {
    const char* name;
    std::string s, d, before, after;
  } rows[] = {
      {"splits_at_first_of_several", "a=b=c", "=", "a", "b=c"},
      {"absent_delimiter", "abc", "=", "abc", ""},
      {"delimiter_search_is_case_sensitive", "aXb", "x", "aXb", ""},
      {"multi_byte_delimiter", "one::two", "::", "one", "two"},
      {"delimiter_at_end", "ab:", ":", "ab", ""},
      {"empty_delimiter_never_occurs", "ab", "", "ab", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TextBefore(r.s, r.d), r.before) << r.name;
    EXPECT_EQ(TextAfter(r.s, r.d), r.after) << r.name;
  }
}

// Latin-1 letters at either end are part of the word: "été" stored as "t" would change its
// value at the next recalculation under a table that values "é".
TEST(TrimText, DropsAsciiNonPrintablesAtBothEndsOnly) {
  EXPECT_EQ(TrimText("  love  "), "love");
  // Blanks inside the text stay, unlike in StripText, which would drop those around the colon.
  EXPECT_EQ(TrimText("\t love : the law \r"), "love : the law");
  EXPECT_EQ(TrimText(" \x01\x7f "), "");
  EXPECT_EQ(TrimText(" \x01\xff "), "\xff");
  EXPECT_EQ(TrimText("\xe9t\xe9"), "\xe9t\xe9");
  EXPECT_EQ(TrimText("caf\xe9 \x7f"), "caf\xe9");
}

TEST(LastPos, OneBasedAndLimitedToFirst255Bytes) {
  EXPECT_EQ(LastPos('/', "a/b/c"), 4);
  EXPECT_EQ(LastPos('/', "abc"), 0);
  EXPECT_EQ(LastPos('/', "/"), 1);
  // The slashes stand at positions 255 and 266. Only the first is within the limit, so it is the
  // one found although it is not the last in the text.
  std::string longText = std::string(254, 'a') + "/" + std::string(10, 'b') + "/";
  EXPECT_EQ(LastPos('/', longText), 255);
  // Here the only slash is at position 256, one past the limit, which reads the same as no slash.
  EXPECT_EQ(LastPos('/', std::string(255, 'a') + "/"), 0);
}

// The right delimiter is fixed first, then the nearest left one before it. In "1=a:b:c/t\\" the
// first slash follows c and the last colon before it precedes c, which leaves "c". A missing
// delimiter gives an empty text, just as two adjacent ones do.
TEST(TextBetween, LastLeftBeforeFirstRight) {
  const std::string row = "00042=love : grace/simple\\";
  struct Row {
    const char* name;
    std::string text;
    char left, right;
    std::string out;
  } rows[] = {
      {"word_and_description", row, '=', '/', "love : grace"},
      {"word_keeps_blank_before_colon", row, '=', ':', "love "},
      {"description_keeps_blank_after_colon", row, ':', '/', " grace"},
      {"table_name", row, '/', '\\', "simple"},
      {"description_with_colon_shows_part_after_last", "1=a:b:c/t\\", ':', '/', "c"},
      {"no_right_delimiter", "1=abc", '=', '/', ""},
      {"left_only_after_right", "1/abc=", '=', '/', ""},
      {"adjacent_delimiters", "1=/t", '=', '/', ""},
  };
  for (const Row& r : rows) EXPECT_EQ(TextBetween(r.text, r.left, r.right), r.out) << r.name;
}

TEST(AsciiCase, OnlyAsciiLettersChange) {
  // The brace, the at sign and the square bracket are direct neighbours of the letter ranges in
  // ASCII, so a range one too wide would change them.
  EXPECT_EQ(AsciiUpper("abz{\xe9}AZ1"), "ABZ{\xe9}AZ1");
  EXPECT_EQ(AsciiLower("ABZ@\xc9[az"), "abz@\xc9[az");
}

// "[" and "{" differ by 0x20, as do "@" and "`" and the two Latin-1 letters, exactly like the two
// cases of an ASCII letter. Folding by that bit alone would make these pairs equal.
TEST(AsciiCase, EqualIgnoringCaseFoldsOnlyAsciiLetters) {
  struct Row {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
  } rows[] = {
      {"letters_in_either_case", "Simple.TAB", "sIMPLE.tab", true},
      {"brackets_are_not_letters", "[@", "{`", false},
      {"latin1_letters_keep_their_case", "\xe9", "\xc9", false},
      {"a_prefix_is_not_equal", "abc", "ab", false},
      {"empty", "", "", true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AsciiEqualIgnoringCase(r.a, r.b), r.equal) << r.name;
    // Swapped arguments put the shorter text first as well, so a prefix must be told apart from
    // either side.
    EXPECT_EQ(AsciiEqualIgnoringCase(r.b, r.a), r.equal) << r.name;
  }
}

// A dollar sign starts hexadecimal, so "$1F" is 1 * 16 + 15 = 31, and no sign may stand on either
// side of it. "$80000000" is 2147483648 and is refused, not wrapped round to a negative number.
TEST(ParseTableValue, WholeTextMustBeANumberIn32Bits) {
  struct Row {
    const char* name;
    std::string in;
    std::optional<std::int32_t> out;
  } rows[] = {
      {"decimal", "54", 54},
      {"plus_sign", "+5", 5},
      {"minus_sign", "-7", -7},
      {"leading_zeros", "0007", 7},
      {"hex", "$1F", 31},
      {"hex_lower_case", "$ff", 255},
      {"int32_max", "2147483647", INT32_MAX},
      {"int32_min", "-2147483648", INT32_MIN},
      {"hex_max", "$7FFFFFFF", INT32_MAX},
      {"empty", "", std::nullopt},
      {"sign_only", "-", std::nullopt},
      {"dollar_only", "$", std::nullopt},
      {"leading_blank", " 1", std::nullopt},
      {"trailing_text", "1firstletter", std::nullopt},
      {"c_style_hex", "0x10", std::nullopt},
      {"sign_after_dollar", "$-1", std::nullopt},
      {"sign_before_dollar", "-$1", std::nullopt},
      {"just_above_max", "2147483648", std::nullopt},
      {"just_below_min", "-2147483649", std::nullopt},
      {"hex_above_max", "$80000000", std::nullopt},
      {"many_digits_overflow", "99999999999999999999999", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ParseTableValue(r.in), r.out) << r.name;
}

// Leading blanks, "0x" and a minus before the dollar sign are accepted here but not by
// ParseTableValue. Anything after the digits, even a blank, still spoils the number. A number
// beyond 32 bits gives zero, not the nearest limit, so a caller cannot tell it from a real zero.
TEST(ReadInteger, LenientReadingWithZeroForNonNumbers) {
  struct Row {
    const char* name;
    std::string in;
    std::int32_t out;
  } rows[] = {
      {"plain", "15", 15},
      {"leading_blanks", "  15", 15},
      {"negative", "-3", -3},
      {"dollar_hex", "$10", 16},
      {"c_hex", "0x10", 16},
      {"negative_hex", "-$10", -16},
      {"int32_min", "-2147483648", INT32_MIN},
      {"trailing_dash", "15-", 0},
      {"trailing_blank", "15 ", 0},
      {"word", "Value", 0},
      {"empty", "", 0},
      {"out_of_range", "2147483648", 0},
      {"hex_prefix_without_digits", "0x", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(ReadInteger(r.in), r.out) << r.name;
}

// The same reading past 32 bits: a large number is seen as large, a non-number as none.
TEST(ReadInteger, WideReadingSeesLargeNumbers) {
  // 2147483648, which ReadInteger turns into 0, comes back as it is. The 23-digit number does not
  // fit in 64 bits either and is held at minus 2 to the power 62, so it keeps its sign and stays
  // very large.
  const struct Row {
    const char* in;
    std::optional<std::int64_t> out;
  } rows[] = {
      {"  -15", -15},
      {"$10", 16},
      {"2147483648", 2147483648},
      {"-99999999999999999999999", -(std::int64_t{1} << 62)},
      {"15 ", std::nullopt},
      {"0x", std::nullopt},
      {"Value", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ReadWideInteger(r.in), r.out) << r.in;
}

}  // namespace
}  // namespace engine
