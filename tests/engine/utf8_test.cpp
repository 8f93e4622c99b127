// UTF-8 as tables and word lists hold it: which tables are UTF-8, cuts that keep
// characters whole, trimming that keeps letters, and UTF-8 keys surviving the load.
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/word_entry.h"

namespace engine {
namespace {

// The rules read plainly, one character at a time: what the fast check of long runs (sixteen
// bytes a step) must agree with.
bool PlainlyValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || (length == 4 && c > 0xF7) || i + length > s.size()) return false;
    char32_t code = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Texts of every kind of piece, mostly Hebrew and ASCII as tables hold them, cut at every
// length, so that each piece falls across each place of a sixteen-byte block.
TEST(Utf8, ValidityAgreesWithThePlainRules) {
  const std::string pieces[] = {"a", "=12\r\n", "        ", "\xD7\x90", "\xD7\xAA", "\xCE\xBB",
                                "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC",
                                "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
                                "\xF4\x8F\xBF\xBF",
                                // not UTF-8
                                "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xD7", "\xE0\x80\x80",
                                "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5", "\xFF", "\xE9"};
  std::mt19937 random(22);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const bool clean = round % 2 == 0;  // half the texts valid but for their last pieces
    while (text.size() < 70) {
      const std::size_t kinds = clean && text.size() < 60 ? 14 : std::size(pieces);
      // Hebrew and ASCII most of the time, as a Hebrew table is.
      const std::size_t k = random() % 4 != 0 ? random() % 4 : random() % kinds;
      text += pieces[k];
    }
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view prefix(text.data(), length);
      ASSERT_EQ(IsValidUtf8(prefix), PlainlyValid(prefix)) << ::testing::PrintToString(prefix);
    }
  }
}

TEST(Utf8, TableKind) {
  struct Row {
    const char* what;
    std::string bytes;
    bool valid;
    bool utf8Table;
  } rows[] = {
      {"ASCII only", "a=1\r\nb=2\r\n", true, false},
      {"Hebrew", "\xD7\x90=1\r\n", true, true},
      {"four-byte character", "\xF0\x9F\x98\x80=1", true, true},
      {"Latin-1 byte", "caf\xE9=1", false, false},
      {"overlong slash", "\xC0\xAF", false, false},
      {"overlong three bytes", "\xE0\x80\xAF", false, false},
      {"surrogate", "\xED\xA0\x80", false, false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, false},
      {"lead byte at the end", "ab\xD7", false, false},
      {"continuation alone", "a\x80", false, false},
      {"empty", "", true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(IsValidUtf8(r.bytes), r.valid);
    EXPECT_EQ(IsUtf8Table(r.bytes), r.utf8Table);
    EXPECT_EQ(IsUtf8Table(std::vector<std::string>{"x", r.bytes}), r.utf8Table);
  }
}

TEST(Utf8, CutNeverSplitsACharacter) {
  const std::string alef = "\xD7\x90";
  const std::string smile = "\xF0\x9F\x98\x80";
  struct Row {
    std::string text;
    std::size_t max;
    std::size_t kept;
  } rows[] = {
      {"abc", 2, 2},
      {alef + alef, 3, 2},  // inside the second letter
      {alef + alef, 4, 4},  // fits
      {"a" + smile, 2, 1},  // one byte into a four-byte character
      {"a" + smile, 4, 1},  // three bytes into it
      {"a" + smile, 5, 5},
      {"caf\xE9\xE9", 4, 4},         // Latin-1: cut where asked
      {"ab\x80\x80\x80\x80", 3, 3},  // no lead byte within reach
      {"caf\xE9\xA9x", 4, 4},        // Latin-1 "é©": no character to keep whole
      {"a\xE9\xA9\xA9", 2, 1},       // a whole three-byte character
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text + " at " + std::to_string(r.max));
    EXPECT_EQ(CutUtf8(r.text, r.max).size(), r.kept);
  }
}

TEST(Utf8, TrimKeepsLettersAndEntriesStayWhole) {
  EXPECT_EQ(TrimUtf8Text(" \t\xD7\x90\xD7\x91 \r\n"), "\xD7\x90\xD7\x91");
  EXPECT_EQ(TrimUtf8Text("  "), "");

  // 249 bytes of text after "00127=": the last letter would be split and is left out.
  std::string text;
  for (int i = 0; i < 130; ++i) text += "\xD7\x90";
  const std::string entry = MakeTableWordEntry(127, text, true);
  EXPECT_EQ(entry.size(), 254u);
  EXPECT_EQ(entry.substr(0, 6), "00127=");
  EXPECT_TRUE(IsValidUtf8(entry));
  // Inner control bytes become spaces under both kinds, so a line end cannot split the line.
  EXPECT_EQ(MakeTableWordEntry(3, "\xD7\x90\n\xD7\x91\x1A\x7F\xD7\x92", true),
            "00003=\xD7\x90 \xD7\x91  \xD7\x92");
  EXPECT_EQ(MakeTableWordEntry(3, "a\nb", false), "00003=a b");
  // An 8-bit table's entry is made exactly as Add makes it.
  EXPECT_EQ(MakeTableWordEntry(54, " love ", false), "00054=love");
}

TEST(Utf8, RecalcKeepsTheLastLetterWhole) {
  // "1=" and 126 alefs; the value field "00126" makes the line 258 bytes, and a cut at 255
  // would split the 125th alef.
  const EvaluationTable table = EvaluationTable::FromLines({"\xD7\x90=1", "\xD7\x91=2"});
  ASSERT_TRUE(table.Utf8());
  std::string word;
  for (int i = 0; i < 126; ++i) word += "\xD7\x90";
  std::int16_t value = 0;
  const std::string entry = RecalcEntry(table, "1=" + word, value);
  EXPECT_EQ(value, 124);  // the 124 alefs kept
  EXPECT_TRUE(IsValidUtf8(entry));
  EXPECT_EQ(entry, "00124=" + word.substr(0, 248));
}

TEST(Utf8, KeysOfAUtf8TableSurviveTheLoad) {
  // The same bytes under an 8-bit table (one Latin-1 byte makes the file invalid UTF-8)
  // lose their letters to the stripping, as always.
  const std::string utf8 = "Hebrew\r\n\xD7\x90=1\r\n' \xD7\x91'=2\r\n\xD7\xAA = 400\r\n";
  EvaluationTable table;
  ASSERT_EQ(EvaluationTable::FromBytes(utf8, table), ReadStatus::Ok);
  EXPECT_TRUE(table.Utf8());
  EXPECT_EQ(table.TableKeys(), (std::vector<std::string>{"' \xD7\x91'", "\xD7\x90", "\xD7\xAA"}));
  EXPECT_EQ(table.EvaluateText("\xD7\x90\xD7\xAA"), 401);
  EXPECT_EQ(EvaluationTable::FromLines({"\xD7\x90=1", "x=2"}).EvaluateText("\xD7\x90x"), 3);

  EvaluationTable eightBit;
  ASSERT_EQ(EvaluationTable::FromBytes(utf8 + "\xE9=5\r\n", eightBit), ReadStatus::Ok);
  EXPECT_FALSE(eightBit.Utf8());
  // Only the quoted key is left: the others stripped to "=1", "=400" and "=5".
  EXPECT_EQ(eightBit.TableKeys(), (std::vector<std::string>{"' \xD7\x91'"}));
}

// Notepad begins a UTF-8 file with a byte-order mark; it is no part of the first key, and the
// table is UTF-8 as its bytes say.
TEST(Utf8, ByteOrderMarkIsNotPartOfTheFirstKey) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Row {
    const char* what;
    std::string bytes;
    std::string text;
    bool utf8;
    int value;
  } rows[] = {
      {"mark and ASCII keys", bom + "a=1\r\nb=2\r\n", "ab", true, 3},
      {"mark and Hebrew keys", bom + "\xD7\x90=1\r\n\xD7\x91=2\r\n", "\xD7\x90\xD7\x91", true, 3},
      {"mark before a quoted key", bom + "' a'=1\r\nb=2", "' a'b", true, 3},
      {"mark before a line without a key", bom + "Letters\r\na=1\r\nb=2", "ab", true, 3},
      {"no mark", "a=1\r\nb=2\r\n", "ab", false, 3},
      {"no mark, Hebrew keys", "\xD7\x90=1\r\n\xD7\x91=2\r\n", "\xD7\x90\xD7\x91", true, 3},
      // Only a mark that begins the file is one; later it is a character of the key.
      {"mark on a later line", "a=1\r\n" + bom + "b=2\r\n", "ab", true, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EvaluationTable fromBytes;
    ASSERT_EQ(EvaluationTable::FromBytes(r.bytes, fromBytes), ReadStatus::Ok);
    const LinesResult split = SplitLines(r.bytes);
    for (const EvaluationTable& table : {fromBytes, EvaluationTable::FromLines(split.lines)}) {
      EXPECT_EQ(table.Utf8(), r.utf8);
      EXPECT_EQ(table.EvaluateText(r.text), r.value);
    }
  }
}

// A file that looks like UTF-8 (a well-formed character of two bytes or more) but holds bytes
// that are not is still an 8-bit table; the first line with such bytes is what the user is told.
TEST(Utf8, FirstLineThatIsNotUtf8) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string hebrew = "\xD7\x90=1\r\n\xD7\x91=2\r\n\xD7\x92=3\r\n";
  struct Row {
    const char* what;
    std::string bytes;
    std::size_t line;
  } rows[] = {
      {"ASCII only", "a=1\r\nb=2\r\n", 0},
      {"valid UTF-8", hebrew + "# caf\xC3\xA9\r\n", 0},
      {"Latin-1 only", "caf\xE9=5\r\n\xE8=3\r\n", 0},
      {"UTF-8 with a stray Latin-1 byte on line 7", hebrew + hebrew + "# caf\xE9\r\nz=9\r\n", 7},
      {"the stray byte before any UTF-8 character", "\xE9=5\r\n" + hebrew, 1},
      {"a UTF-8 character cut at the end of a line", "\xD7\x90=1\r\n\xD7\r\n\xD7\x91=2", 2},
      {"a cut character on the last line", hebrew + "\xD7\x92=3\xD7", 4},
      {"a surrogate is no UTF-8", "\xD7\x90=1\r\n\xED\xA0\x80=2\r\n", 2},
      {"byte-order mark and ASCII", bom + "a=1\r\n", 0},
      {"byte-order mark and a Latin-1 line", bom + "a=1\r\n\xE9=5\r\n", 2},
      {"lone CR and lone LF end lines too", "\xD7\x90=1\n\xD7\x91=2\r\rx\r\n\xE9=5", 5},
      {"Latin-1 that spells a UTF-8 character", "\xC3\xA9=5\r\n\xE9=6\r\n", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(FirstNonUtf8Line(r.bytes), r.line);
    EvaluationTable fromBytes;
    ASSERT_EQ(EvaluationTable::FromBytes(r.bytes, fromBytes), ReadStatus::Ok);
    const LinesResult split = SplitLines(r.bytes);
    for (const EvaluationTable& table : {fromBytes, EvaluationTable::FromLines(split.lines)}) {
      EXPECT_EQ(table.NonUtf8Line(), r.line);
      EXPECT_TRUE(r.line == 0 || !table.Utf8());  // still read as 8-bit
    }
  }
  EXPECT_EQ(NonUtf8TableMessage("hebrew-mine.tab", 7),
            "hebrew-mine.tab is read as an 8-bit table: line 7 is not UTF-8, so its letters "
            "beyond ASCII are read as Latin-1.");
}

}  // namespace
}  // namespace engine
