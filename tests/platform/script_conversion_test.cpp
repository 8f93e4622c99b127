// Entry text to table bytes, under both kinds of table, checked against the sample tables:
// what the word list would store, and the value Calc would give.
#include "platform/script_conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "engine/word_entry.h"

namespace platform {
namespace {

std::string DataDir() {
  const char* env = std::getenv("NUMORIA_TEST_DATA");
  return env && *env ? env : NUMORIA_DATA_DIR;
}

engine::EvaluationTable Sample(const std::string& name) {
  std::string bytes;
  engine::EvaluationTable table;
  EXPECT_EQ(engine::ReadTextFile(DataDir() + "/" + name, bytes), engine::ReadStatus::Ok);
  EXPECT_EQ(engine::EvaluationTable::FromBytes(bytes, table), engine::ReadStatus::Ok);
  return table;
}

// Letters of other scripts whose marks are part of the letter, and Greek and Hebrew keys
// with marks that never match, since the marks of those two scripts do not count.
const char* const kLettersTable = "letters (built here)";
engine::EvaluationTable Letters() {
  engine::EvaluationTable table;
  EXPECT_EQ(engine::EvaluationTable::FromBytes("и=8\r\nй=10\r\nе=5\r\nё=7\r\ne=1\r\né=5\r\n"
                                               "한=5\r\nか=6\r\nが=9\r\nα=1\r\nά=50\r\n"
                                               "א=1\r\nאָ=50\r\nकु=20\r\nq\u0303=30\r\n"
                                               "กิ=40\r\n",
                                               table),
            engine::ReadStatus::Ok);
  return table;
}

// The spelled sample tables as a modern editor saves them: UTF-8 files, for a comment in
// UTF-8 or a byte-order mark, whose keys are still the pads' spellings.
const char* const kHebrewUtf8Comment = "hebrew.tab with a UTF-8 comment";
const char* const kGreekByteOrderMark = "greek.tab with a byte-order mark";
engine::EvaluationTable Resaved(const std::string& name, const std::string& before) {
  std::string bytes;
  EXPECT_EQ(engine::ReadTextFile(DataDir() + "/" + name, bytes), engine::ReadStatus::Ok);
  engine::EvaluationTable table;
  EXPECT_EQ(engine::EvaluationTable::FromBytes(before + bytes, table), engine::ReadStatus::Ok);
  EXPECT_TRUE(table.Utf8()) << name;
  EXPECT_FALSE(table.ValuesScriptLetters()) << name;
  return table;
}

engine::EvaluationTable TableNamed(const std::string& name) {
  if (name == kHebrewUtf8Comment) return Resaved("hebrew.tab", "Hebr\u00e4ische Buchstaben\r\n");
  if (name == kGreekByteOrderMark) return Resaved("greek.tab", "\xEF\xBB\xBF");
  return name == kLettersTable ? Letters() : Sample(name);
}

// Genesis 1:1 with points, cantillation and sof pasuq.
const char* const kVerse = "בְּרֵאשִׁ֖ית בָּרָ֣א אֱלֹהִ֑ים אֵ֥ת הַשָּׁמַ֖יִם וְאֵ֥ת הָאָֽרֶץ׃";

TEST(ScriptConversion, TableOfCases) {
  struct Row {
    const char* what;
    const char* text;
    const char* table;
    std::string bytes;
    int value;
    int dropped;
  } rows[] = {
      {"Hebrew word", "בראשית", "hebrew.tab", "BRAShYTh", 913, 0},
      {"Hebrew word, UTF-8", "בראשית", "hebrew-script.tab", "בראשית", 913, 0},
      {"Greek with breathing and circumflex", "Ἰησοῦς", "greek.tab",
       "iot eta sigma omicron upsilon sigma ", 888, 0},
      {"Greek, UTF-8", "Ἰησοῦς", "greek-script.tab", "Ιησους", 888, 0},
      {"pointed verse", kVerse, "hebrew.tab", "BRAShYTh BRA ALHYM. ATh HShMYM. VATh HARTz.", 2701,
       0},
      {"pointed verse, UTF-8", kVerse, "hebrew-script.tab", "בראשית ברא אלהים את השמים ואת הארץ׃",
       2701, 0},
      {"maqaf, geresh, gershayim", "כל־הארץ ג׳ ת״ת", "hebrew.tab", "KL HARTz. G ThTh", 1149, 0},
      {"presentation forms", "\uFB2A\uFB31\uFB21\uFB4F", "hebrew.tab", "ShBAAL", 334, 0},
      {"presentation forms, UTF-8", "\uFB2A\uFB31\uFB21\uFB4F", "hebrew-script.tab", "שבאאל", 334,
       0},
      {"mixed Latin and Hebrew", "Love אהבה", "hebrew.tab", "Love AHBH", 43, 0},
      {"mixed Latin and Hebrew, UTF-8", "Love אהבה", "hebrew-script.tab", "Love אהבה", 13, 0},
      {"capitals and numeral letters", "ΑΩϜϚϞϘϠ", "greek.tab",
       "alpha omega digamma stigma koppa koppa sampi ", 1893, 0},
      {"Latin-1 stays", "café", "simple.tab", "caf\xE9", 10, 0},
      {"a combining acute composes to Latin-1", "cafe\u0301", "simple.tab", "caf\xE9", 10, 0},
      {"a Latin letter keeps its accent under a UTF-8 table", "café", "hebrew-script.tab", "café",
       0, 0},
      {"Cyrillic letters with their marks", "йё иеё", kLettersTable, "йё иеё", 37, 0},
      {"Cyrillic marks typed apart compose", "и\u0306е\u0308", kLettersTable, "йё", 17, 0},
      {"a precomposed acute, and one typed apart", "ée\u0301e", kLettersTable, "éée", 11, 0},
      {"Hangul syllable", "한", kLettersTable, "한", 5, 0},
      {"Hangul typed as jamo composes", "\u1112\u1161\u11AB", kLettersTable, "한", 5, 0},
      {"kana with dakuten", "がか", kLettersTable, "がか", 15, 0},
      {"kana with dakuten typed apart", "か\u3099", kLettersTable, "が", 9, 0},
      {"a mark that follows no letter goes, other marks stay", "\u0301й\u0308q\u0303",
       kLettersTable, "й\u0308q\u0303", 40, 0},
      {"a Devanagari vowel sign is part of its letter", "कु", kLettersTable, "कु", 20, 0},
      {"a Thai vowel above is part of its letter", "กิ", kLettersTable, "กิ", 40, 0},
      {"a Greek accent goes though a key has it", "άα\u0301", kLettersTable, "αα", 2, 0},
      {"a Hebrew point goes though a key has it", "אָ", kLettersTable, "א", 1, 0},
      {"beyond Latin-1, accent dropped", "ő", "simple.tab", "o", 15, 0},
      {"outside every script", "a日😀b", "simple.tab", "ab", 3, 2},
      {"outside every script, UTF-8", "a日b", "hebrew-script.tab", "a日b", 0, 0},
      {"Hebrew word, spelled keys in a UTF-8 file", "בראשית", kHebrewUtf8Comment, "BRAShYTh", 913,
       0},
      {"pointed verse, spelled keys in a UTF-8 file", kVerse, kHebrewUtf8Comment,
       "BRAShYTh BRA ALHYM. ATh HShMYM. VATh HARTz.", 2701, 0},
      {"Greek, spelled keys after a byte-order mark", "Ἰησοῦς", kGreekByteOrderMark,
       "iot eta sigma omicron upsilon sigma ", 888, 0},
      {"a Latin-1 letter stays a UTF-8 letter there", "é", kHebrewUtf8Comment, "é", 0, 0},
      {"empty", "", "hebrew.tab", "", 0, 0},
      {"empty, UTF-8", "", "hebrew-script.tab", "", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const engine::EvaluationTable table = TableNamed(r.table);
    const TableBytes converted = toTableBytes(QString::fromUtf8(r.text), formOf(table));
    EXPECT_EQ(converted.bytes, r.bytes);
    EXPECT_EQ(converted.dropped, r.dropped);
    EXPECT_EQ(table.EvaluateText(converted.bytes), r.value);
  }
}

// Under a UTF-8 table a mark left after composing belongs to the letter before it (past any
// marks between): only a Hebrew or Greek letter's marks go. An 8-bit table drops every mark.
TEST(ScriptConversion, MarksGoWithTheirLetter) {
  struct Row {
    const char* what;
    const char* text;
    bool utf8;
    const char* bytes;
    int dropped;
  } rows[] = {
      {"Devanagari vowel sign", "कु", true, "कु", 0},
      {"Devanagari conjunct: virama and a spacing sign", "क्षि", true, "क्षि", 0},
      {"Thai vowel and tone mark above", "กิ่", true, "กิ่", 0},
      {"Latin letter and a mark with no precomposed form", "q\u0303", true, "q\u0303", 0},
      {"two marks below and above, neither composing", "x\u0323\u0301", true, "x\u0323\u0301", 0},
      {"a mark that composes", "e\u0301", true, "\u00E9", 0},
      {"Hebrew points", "שָׁלוֹם", true, "שלום", 0},
      {"Greek accents and breathings", "λόγος ᾧ", true, "λογος ω", 0},
      {"Greek letter and a mark that composes with nothing", "α\u0330", true, "α", 0},
      {"Greek letter, a mark that composes and one that does not", "α\u0330\u0301", true, "α", 0},
      {"a mark at the start", "\u0303q", true, "q", 0},
      {"8-bit: a Latin mark", "q\u0303", false, "q", 0},
      {"8-bit: a mark that composes to Latin-1", "e\u0301", false, "\xE9", 0},
      {"8-bit: Greek accents", "λόγος", false, "lambda omicron gamma omicron sigma ", 0},
      {"8-bit: Devanagari is not stored, its sign goes", "कु", false, "", 1},
      {"8-bit: a mark at the start", "\u0303q", false, "q", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TableBytes converted =
        toTableBytes(QString::fromUtf8(r.text), r.utf8 ? kUtf8LettersForm : kEightBitForm);
    EXPECT_EQ(converted.bytes, r.bytes);
    EXPECT_EQ(converted.dropped, r.dropped);
  }
}

// Every letter the issue lists, one by one, so a wrong spelling in the map shows by name.
TEST(ScriptConversion, EveryLetterSpelledAsThePadsSpellIt) {
  const std::pair<const char*, const char*> letters[] = {
      {"א", "A"},        {"ב", "B"},       {"ג", "G"},        {"ד", "D"},        {"ה", "H"},
      {"ו", "V"},        {"ז", "Z"},       {"ח", "Ch"},       {"ט", "T"},        {"י", "Y"},
      {"כ", "K"},        {"ל", "L"},       {"מ", "M"},        {"נ", "N"},        {"ס", "S"},
      {"ע", "O"},        {"פ", "P"},       {"צ", "Tz"},       {"ק", "Q"},        {"ר", "R"},
      {"ש", "Sh"},       {"ת", "Th"},      {"ך", "K."},       {"ם", "M."},       {"ן", "N."},
      {"ף", "P."},       {"ץ", "Tz."},     {"־", " "},        {"׃", ""},         {"׳", ""},
      {"״", ""},         {"α", "alpha "},  {"β", "beta "},    {"γ", "gamma "},   {"δ", "delta "},
      {"ε", "epsilon "}, {"ζ", "zeta "},   {"η", "eta "},     {"θ", "theta "},   {"ι", "iot "},
      {"κ", "kappa "},   {"λ", "lambda "}, {"μ", "mu "},      {"ν", "nu "},      {"ξ", "xisigma "},
      {"ο", "omicron "}, {"π", "pi "},     {"ρ", "rho "},     {"σ", "sigma "},   {"ς", "sigma "},
      {"ϲ", "sigma "},   {"τ", "tau "},    {"υ", "upsilon "}, {"φ", "phi "},     {"χ", "chi "},
      {"ψ", "psi "},     {"ω", "omega "},  {"ϝ", "digamma "}, {"ϛ", "stigma "},  {"ϟ", "koppa "},
      {"ϙ", "koppa "},   {"ϡ", "sampi "},  {"Σ", "sigma "},   {"Ξ", "xisigma "}, {"ά", "alpha "},
      {"ᾧ", "omega "},   {"ῥ", "rho "},
  };
  for (const auto& [letter, spelling] : letters) {
    SCOPED_TRACE(letter);
    const TableBytes converted = toTableBytes(QString::fromUtf8(letter), kEightBitForm);
    EXPECT_EQ(converted.bytes, spelling);
    EXPECT_EQ(converted.dropped, 0);
  }
}

// The cut at 255 bytes keeps whole characters: a letter's bytes or spelling go in whole or not
// at all, so no cut leaves a letter of another value.
TEST(ScriptConversion, CutKeepsWholeCharacters) {
  struct Row {
    const char* what;
    QString text;
    const char* table;
    std::size_t bytes;
    int value;
  } rows[] = {
      // 128 alefs are 256 bytes: the last one goes.
      {"UTF-8 letter at the cut", QString(128, QChar(0x05D0)), "hebrew-script.tab", 254, 127},
      // "Sh" would split into "S", samekh (60), at byte 255.
      {"spelling at the cut", QString(254, QChar(0x05D0)) + QChar(0x05E9), "hebrew.tab", 254, 254},
      {"spelling that fits", QString(253, QChar(0x05D0)) + QChar(0x05E9), "hebrew.tab", 255, 553},
      {"Latin-1 to the byte", QString(300, QChar(u'\xE9')), "simple.tab", 255, 0},
      {"Greek spellings", QString(60, QChar(0x03B1)), "greek.tab", 252, 42},
      // 128 two-byte letters é: the last one goes, whole.
      {"composed letter at the cut", QString(128, QChar(u'\xE9')), kLettersTable, 254, 635},
      {"Greek accents go before the cut", QString(200, QChar(0x03AC)), kLettersTable, 254, 127},
      // 43 letters of 6 bytes: the last letter's 3 bytes fit, its sign's do not; both go.
      {"a letter goes with its mark", QString::fromUtf8("कु").repeated(43), kLettersTable, 252, 840},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const engine::EvaluationTable table = TableNamed(r.table);
    const TableBytes converted = toTableBytes(r.text, formOf(table));
    EXPECT_EQ(converted.bytes.size(), r.bytes);
    EXPECT_TRUE(!table.Utf8() || engine::IsValidUtf8(converted.bytes));
    EXPECT_EQ(table.EvaluateText(converted.bytes), r.value);
  }
}

// Typed text as Add stores it: cut again with its value field after whole characters and
// spellings, with its own value, which a Recalc keeps.
TEST(ScriptConversion, StoredEntryEndsWholeAndKeepsItsValue) {
  struct Row {
    const char* what;
    QString text;
    const char* table;
    std::string field;  // the stored value field
    std::optional<int> kept;
  } rows[] = {
      {"plain ASCII", QString(300, u'a'), "simple.tab", "00249", 249},
      // 42 spellings "alpha " are valued; 41 fit beside "00041=".
      {"spelled Greek", QString(60, QChar(0x03B1)), "greek.tab", "00041", 41},
      {"Greek, UTF-8", QString(200, QChar(0x03B1)), "greek-script.tab", "00124", 124},
      // 124 "Sh" are worth 37200, -28336 in 16 bits: the longer field leaves 248 bytes.
      {"spelled Hebrew, negative", QString(200, QChar(0x05E9)), "hebrew.tab", "-28336", 124},
      // "Sh" would be cut to "S" (samekh) at byte 249.
      {"spelling at the cut", QString(248, QChar(0x05D0)) + QString(5, QChar(0x05E9)), "hebrew.tab",
       "00248", 248},
      {"Hebrew, UTF-8", QString(200, QChar(0x05D0)), "hebrew-script.tab", "00124", 124},
      {"cut in the description", QStringLiteral("love : ") + QString(300, u'x'), "simple.tab",
       "00054", 249},
      {"fits", QStringLiteral("  love  "), "simple.tab", "00054", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const engine::EvaluationTable table = TableNamed(r.table);
    const StoredTableEntry stored = storedEntry(table, r.text);
    const std::string& line = stored.entry.line;
    EXPECT_LE(line.size(), engine::kMaxText);
    EXPECT_EQ(line.substr(0, line.find('=')), r.field);
    EXPECT_EQ(stored.keptCharacters, r.kept);
    // The stored text is exactly the kept characters, converted: no spelling or letter broken.
    const int kept = stored.keptCharacters.value_or(static_cast<int>(r.text.size()));
    const std::string bytes = toTableBytes(r.text.left(kept), formOf(table)).bytes;
    EXPECT_EQ(line.substr(line.find('=') + 1),
              table.Utf8() ? engine::TrimUtf8Text(bytes) : engine::TrimText(bytes));
    std::int16_t value = 0;
    EXPECT_EQ(engine::RecalcEntry(table, line, value), line);
    EXPECT_EQ(value, stored.entry.value);
  }
}

TEST(ScriptConversion, DisplayDecodesByTableKind) {
  EXPECT_EQ(fromTableBytes("\xD7\x90", true), QString(QChar(0x05D0)));
  EXPECT_EQ(fromTableBytes("caf\xE9", false), QString::fromUtf8("café"));
  EXPECT_EQ(fromTableBytes("", true), QString());
  const QString verse = QString::fromUtf8("בראשית ברא");
  EXPECT_EQ(fromTableBytes(toTableBytes(verse, kUtf8LettersForm).bytes, true), verse);
}

}  // namespace
}  // namespace platform
