/*
 * Checks how word list entries are picked by value, word or description, cut into grid cells,
 * captioned, held to a row limit and shown or reported. The inquiry tests write lists into a
 * temporary directory of their own, run an Inquiry over names ending in .tab and read the rows
 * back by column: 0 value, 1 word, 2 description, 3 table. Those names lead to .wdb files of the
 * same base name; the table file itself is written just where its keys or letter case matter. Rows
 * are expected in order of value, then word, then table, whatever the order of the lists.
 */
#include "reports/inquiry.h"
#include "reports/report_file.h"
#include "reports/results_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script_conversion.h"
#include "support/temp_dir.h"

namespace {
using reports::GridRow;
using reports::Inquiry;
using reports::InquiryResult;
using Status = reports::InquiryResult::Status;

// A program directory of word-list files, removed afterwards.
class ProgramDir : public testing_support::TempDir {
 public:
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Write(name, bytes);
  }
};

InquiryResult RunInquiry(const ProgramDir& dir, const std::vector<std::string>& items,
                         const std::string& value, const std::string& word, const std::string& desc,
                         std::vector<double>* meter = nullptr) {
  // The meter is optional; the pointer is captured by value, so with null the callback still runs
  // and records nothing.
  Inquiry inquiry(engine::AsciiCaseInsensitiveCompare, [meter](double p) {
    if (meter) meter->push_back(p);
  });
  return inquiry.Run(dir.Dir(), items, value, word, desc);
}

std::vector<std::string> Column(const InquiryResult& r, int col) {
  std::vector<std::string> out;
  for (const GridRow& row : r.rows) out.push_back(row[static_cast<std::size_t>(col)]);
  return out;
}

// One word list that every criterion can pick from; stored out of order on purpose.
const std::vector<std::string> kWords = {
    "00021=u",
    "00005=e",
    "00054=Love : the law",
    "00040=lord : master",
    "00050=alone",
    "00020=t",
    "00010=j",
    "00015=o",
    "00100=new york : city",
    "00060=amazing : amazing grace",
    "00070=charm : GRACEFUL",
    "00080=grace",
    "04464=wrap",
    "-00003=neg",
    "abcde=not a number",
};

struct CriterionCase {
  const char* name;
  std::string value, word, desc;
  std::vector<std::string> words;  // the Word cells, in result order
};

void PrintTo(const CriterionCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportsCriterion : public ::testing::TestWithParam<CriterionCase> {};

// Word and description searches, traced over kWords: lo fits lord and Love in either case, while
// lord:m fits lord because the blanks go and the letters run on past the colon into master. lovely
// fits nothing. Grace as a description finds amazing grace and GRACEFUL, but not 00080=grace,
// which has no description.
TEST_P(ReportsCriterion, SelectsTheseWordsInOrder) {
  ProgramDir dir;
  dir.WriteLines("simple.wdb", kWords);
  const CriterionCase& c = GetParam();
  InquiryResult r = RunInquiry(dir, {"simple.tab"}, c.value, c.word, c.desc);
  // An empty expectation stands for NoMatches: an inquiry that finds nothing reports that status
  // rather than Shown with no rows.
  if (c.words.empty()) {
    EXPECT_EQ(r.status, Status::NoMatches);
    EXPECT_TRUE(r.rows.empty());
    return;
  }
  ASSERT_EQ(r.status, Status::Shown);
  EXPECT_EQ(Column(r, 1), c.words);
}

// The values sort as text: the minus sign comes before the digits and letters after them, so
// -00003 leads and abcde ends the list. 0 and the prefilled Value both give all of it.
const std::vector<std::string> kAllWords = {
    "neg",   "e",        "j",      "o",     "t",         "u",    "lord ",       "alone",
    "Love ", "amazing ", "charm ", "grace", "new york ", "wrap", "not a number"};

// For values, 10-20 includes both ends, and 20-10 is empty because the bounds are not swapped.
// 70000 keeps its low 16 bits, 70000 - 65536 = 4464, which finds 04464=wrap. In 0-5 the entry
// abcde counts as 0 and is listed, while -00003 lies below the range.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportsCriterion,
    ::testing::Values(
        CriterionCase{"range_inclusive", "10-20", "", "", {"j", "o", "t"}},
        CriterionCase{"blanks_stripped_before_split", "10 - 20", "", "", {"j", "o", "t"}},
        CriterionCase{"reversed_range_selects_nothing", "20-10", "", "", {}},
        CriterionCase{"trailing_dash_is_exact", "15-", "", "", {"o"}},
        CriterionCase{"single_value_is_exact", "15", "", "", {"o"}},
        CriterionCase{"leading_blank_single_value", " 15", "", "", {"o"}},
        CriterionCase{"zero_selects_all", "0", "", "", kAllWords},
        CriterionCase{"prefilled_text_selects_all", "Value", "", "", kAllWords},
        CriterionCase{"non_number_value_counts_as_zero", "0-5", "", "", {"e", "not a number"}},
        CriterionCase{"bound_keeps_low_16_bits", "70000", "", "", {"wrap"}},
        CriterionCase{"first_letters_ignore_ascii_case", "", "lo", "", {"lord ", "Love "}},
        CriterionCase{"typed_blanks_removed", "", "new y", "", {"new york "}},
        CriterionCase{"letters_past_word_meet_description", "", "lord:m", "", {"lord "}},
        CriterionCase{"longer_than_word_fails", "", "lovely", "", {}},
        CriterionCase{"description_letters_any_case", "", "", "Grace", {"amazing ", "charm "}},
        CriterionCase{"no_description_never_matches", "", "", "alone", {}},
        CriterionCase{"description_blanks_stripped", "", "", "the l", {"Love "}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReportsValueBounds, NegativeTextReadsAsRangeAroundZero) {
  // Nothing stands before the minus, so the low bound is the whole text read as typed.
  reports::ValueBounds b = reports::ReadValueBounds("-5");
  EXPECT_EQ(b.LowValue, -5);
  EXPECT_EQ(b.HighValue, 5);
}

struct CellCase {
  const char* name;
  std::string line;
  GridRow cells;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportsCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(ReportsCells, SplitsRowText) {
  const CellCase& c = GetParam();
  // The two calls are tested as a pair. The row text is the line, a slash, the table name and a
  // backslash, as the case without an equals sign shows, where it all lands in the value cell with
  // its blanks removed. This is why a slash or backslash inside an entry cuts cells: lo/ve : grace
  // keeps lo and loses the description.
  EXPECT_EQ(reports::SplitRow(reports::MakeRowText(c.line, "simple")), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportsCells,
    ::testing::Values(
        CellCase{"blanks_around_colon_kept",
                 "00042=love : grace",
                 {"00042", "love ", " grace", "simple"}},
        CellCase{"bare_word", "00054=love", {"00054", "love", "", "simple"}},
        CellCase{"slash_in_word_cuts_word_and_drops_description",
                 "00042=lo/ve : grace",
                 {"00042", "lo", "", "simple"}},
        CellCase{"slash_in_description_cuts_it",
                 "00042=love : gr/ace",
                 {"00042", "love ", " gr", "simple"}},
        CellCase{"backslash_empties_table", "00042=a\\b : c", {"00042", "a\\b ", " c", ""}},
        CellCase{"colon_in_description_keeps_part_after_last",
                 "00042=love : a:b",
                 {"00042", "love ", "b", "simple"}},
        CellCase{
            "line_without_equals_sign", "just a note", {"justanote/simple\\", "", "", "simple"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReportsRowText, CutAt255Bytes) {
  // The line has 6 + 260 = 266 bytes. After the cut at 255 there are 249 x's and no slash, so the
  // table cell is empty while the word is still there.
  const std::string line = "00001=" + std::string(260, 'x');
  const std::string row = reports::MakeRowText(line, "simple");
  EXPECT_EQ(row.size(), 255u);
  EXPECT_EQ(reports::SplitRow(row)[3], "");  // the table name fell off the end
}

TEST(ReportsCaption, LaterCriteriaOverrideAndTextsAsRequired) {
  // The value is quoted as typed, but the word and description without their blanks. With 15 and
  // lo both set, the word alone is named.
  struct {
    std::string value, word, desc, caption;
  } cases[] = {
      {"", "", "", "All Words Inquiry Results"},
      {"Value", "", "", "Value Inquiry Results [Value]"},
      {" 10 - 20", "", "", "Value Inquiry Results [ 10 - 20]"},  // as typed
      {"", "new y", "", "Word Inquiry Results [newy]"},          // stripped
      {"", "", "Gr ace", "Description Inquiry Results [Grace]"},
      {"15", "lo", "", "Word Inquiry Results [lo]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reports::InquiryCaption(c.value, c.word, c.desc), c.caption) << c.value << c.word;
  }
  // The fixed text and 300 digits come to 23 + 300 + 1 = 324 bytes, and the caption is cut at 255,
  // so the closing bracket is lost.
  EXPECT_EQ(reports::InquiryCaption(std::string(300, '7'), "", "").size(), 255u);
}

TEST(ReportsCollection, SameEntryInTwoTablesListedOncePerTableSortedByTable) {
  ProgramDir dir;
  dir.WriteLines("simple.wdb", {"00042=love : grace"});
  dir.WriteLines("english.wdb", {"00042=love : grace", "00001=a"});
  InquiryResult r = RunInquiry(dir, {"simple.tab", "english.tab"}, "", "", "");
  ASSERT_EQ(r.status, Status::Shown);
  // The same entry is not merged across tables. Its two rows tie on 00042 and the word, and then
  // english comes before simple although simple was selected first.
  EXPECT_EQ(Column(r, 3), (std::vector<std::string>{"english", "english", "simple"}));
  EXPECT_EQ(Column(r, 0), (std::vector<std::string>{"00001", "00042", "00042"}));
}

// Letters typed in Hebrew find the entries of both kinds of list: an 8-bit table's in the
// pads' spelling, a UTF-8 table's in its letters; script no list can hold finds nothing.
TEST(ReportsCollection, ScriptSearchedInEachKindOfList) {
  ProgramDir dir;
  // The keys in the table file decide how its list is searched: B=2 calls for the spelling, ב=2
  // for the Hebrew letters.
  dir.WriteLines("hebrew.tab", {"B=2"});
  dir.WriteLines("hebrew.wdb", {"00913=BRAShYTh : ALHYM", "00003=AB"});
  dir.WriteLines("hebrew-script.tab", {"ב=2"});
  dir.WriteLines("hebrew-script.wdb", {"00913=בראשית : אלהים", "00003=אב"});
  dir.WriteLines("simple.wdb", {"00054=love : BR"});
  const std::vector<std::string> all = {"hebrew-script.tab", "hebrew.tab", "simple.tab"};
  const reports::SearchText none;
  const reports::SearchText br{"BR", "בר", true};
  const reports::SearchText elohim{"ALH", "אלה", true};
  // This letter has no spelling. The empty spelling must find nothing in the 8-bit lists, where an
  // empty prefix would match each word.
  const reports::SearchText japanese{"", "日", true};
  const struct {
    const char* what;
    reports::SearchText word, desc;
    std::vector<std::string> words;
    std::string caption;
  } cases[] = {
      {"word", br, none, {"BRAShYTh ", "בראשית "}, "Word Inquiry Results [בר]"},
      {"description", none, elohim, {"BRAShYTh ", "בראשית "}, "Description Inquiry Results [אלה]"},
      {"beyond every list", japanese, none, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Inquiry inquiry(engine::AsciiCaseInsensitiveCompare);
    const InquiryResult r = inquiry.Run(dir.Dir(), all, "", c.word, c.desc);
    EXPECT_EQ(Column(r, 1), c.words);
    EXPECT_EQ(r.caption, c.caption);
  }
}

// An 8-bit table's list keeps its Latin-1 letters for the search as for the values: "ünï"
// is not searched for as "n", nor "ß" as nothing, which would find every word.
TEST(ReportsCollection, LatinOneLettersSearchedInAnEightBitList) {
  ProgramDir dir;
  // The literals are split because a hex escape takes as many hex digits as follow: the c of corn
  // would be read as part of the number after EF, and likewise the e after DF.
  dir.WriteLines("latin.wdb", {"00030=\xFCn\xEF"
                               "corn : stra\xDF"
                               "e",
                               "00014=nothing : street", "00002=\xE9t\xE9 : summer"});
  const struct {
    std::string word, desc;
    std::vector<std::string> words;
    std::string caption;
  } cases[] = {
      {"\xFCn\xEF",
       "",
       {"\xFCn\xEF"
        "corn "},
       "Word Inquiry Results [\xFCn\xEF]"},
      {"",
       "\xDF",
       {"\xFCn\xEF"
        "corn "},
       "Description Inquiry Results [\xDF]"},
      {"\xE9t", "", {"\xE9t\xE9 "}, "Word Inquiry Results [\xE9t]"},
      {"n", "", {"nothing "}, "Word Inquiry Results [n]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word + c.desc);
    const InquiryResult r = RunInquiry(dir, {"latin.tab"}, "", c.word, c.desc);
    EXPECT_EQ(Column(r, 1), c.words);
    EXPECT_EQ(r.caption, c.caption);
  }
}

TEST(ReportsCollection, WordListFoundWhateverItsLetterCase) {
  ProgramDir dir;
  // Greek.tab is not written, and no file is named exactly Greek.wdb, so the list is found by
  // ignoring case. The row shows the name as selected, not as on disk.
  dir.WriteLines("GREEK.WDB", {"00005=e"});
  InquiryResult r = RunInquiry(dir, {"Greek.tab"}, "", "", "");
  ASSERT_EQ(r.status, Status::Shown);
  EXPECT_EQ(r.rows.at(0)[3], "Greek");
}

// Of X.tab and x.tab, x.wdb is x.tab's: X.tab's words are not x.tab's.
TEST(ReportsCollection, CaseTwinTablesReadOnlyTheirOwnList) {
  ProgramDir dir;
  // Needs a file system that tells X.tab from x.tab; otherwise the second write replaces the
  // first.
  dir.WriteLines("X.tab", {"a=1"});
  dir.WriteLines("x.tab", {"a=100"});
  dir.WriteLines("x.wdb", {"00100=a"});
  InquiryResult own = RunInquiry(dir, {"x.tab"}, "", "", "");
  ASSERT_EQ(own.status, Status::Shown);
  EXPECT_EQ(Column(own, 0), std::vector<std::string>{"00100"});
  InquiryResult twin = RunInquiry(dir, {"X.tab"}, "", "", "");
  // Ignoring case would find x.wdb, but x.tab exists and owns it, so X.tab counts as having no
  // list and the missing name is reported.
  EXPECT_EQ(twin.status, Status::CannotOpen);
  EXPECT_EQ(twin.failedFile, dir.Path("X.wdb"));
}

TEST(ReportsCollection, MissingWordListEndsWithItsName) {
  ProgramDir dir;
  dir.WriteLines("simple.wdb", {"00005=e"});
  InquiryResult r = RunInquiry(dir, {"simple.tab", "copied.tab"}, "", "", "");
  EXPECT_EQ(r.status, Status::CannotOpen);
  EXPECT_EQ(r.failedFile, dir.Path("copied.wdb"));
  // simple.wdb was readable, yet its entry is dropped: one missing list fails the whole inquiry
  // instead of giving partial results.
  EXPECT_TRUE(r.rows.empty());
}

TEST(ReportsCollection, NoTablesSelectedMatchesNothing) {
  ProgramDir dir;
  EXPECT_EQ(RunInquiry(dir, {}, "", "", "").status, Status::NoMatches);
}

TEST(ReportsCollection, CapacityIs16368Rows) {
  ProgramDir dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) lines.push_back("00001=w" + std::to_string(i));
  dir.WriteLines("a.wdb", lines);
  // Shrinks the list to 16368 - 10000 = 6368 lines, so a.wdb and b.wdb together fill the capacity
  // exactly. The entries repeat those of a.wdb and still count, as each table has its own rows.
  lines.resize(reports::kMaxResultRows - 10000);
  dir.WriteLines("b.wdb", lines);
  dir.WriteLines("c.wdb", {"00002=one more"});

  InquiryResult full = RunInquiry(dir, {"a.tab", "b.tab"}, "", "", "");
  ASSERT_EQ(full.status, Status::Shown);
  EXPECT_EQ(full.rows.size(), reports::kMaxResultRows);

  InquiryResult over = RunInquiry(dir, {"a.tab", "b.tab", "c.tab"}, "", "", "");
  EXPECT_EQ(over.status, Status::CapacityExceeded);
  EXPECT_TRUE(over.rows.empty());
}

TEST(ReportsMeter, SweepsEachTableThenTheRows) {
  ProgramDir dir;
  dir.WriteLines("a.wdb", {"00001=a", "00002=b", "00003=c", "00004=d"});
  dir.Write("b.wdb", "");
  std::vector<double> meter;
  InquiryResult r = RunInquiry(dir, {"a.tab", "b.tab"}, "2-3", "", "", &meter);
  ASSERT_EQ(r.status, Status::Shown);
  // The four lines of a.wdb move the meter by 25 each. It then drops to 0 and goes up by 50 for
  // each of the two rows that 2-3 selects. The empty b.wdb must not add a value from a division by
  // zero lines.
  EXPECT_EQ(meter, (std::vector<double>{25, 50, 75, 100, 0, 50, 100}));
}

// The cells show as the row's table is read, not as their bytes look: an 8-bit table's
// entry C3 A9 is the two Latin-1 letters "Ã©", a UTF-8 table's is "é". A report keeps the
// bytes, and its view decodes each line by the table it names.
TEST(ReportsShownText, EachRowAsItsTableIsRead) {
  ProgramDir dir;
  // An 8-bit table whose list happens to be valid UTF-8 throughout.
  dir.WriteLines("latin.tab", {"a=1", "\xE9=5"});
  // In latin.tab the byte E9 is followed by an equals sign, which is not valid UTF-8, so the table
  // is 8-bit and its list is read that way too.
  dir.WriteLines("latin.wdb", {"00005=\xC3\xA9 : caf\xC3\xA9", "00003=AB"});
  dir.WriteLines("simple.tab", {"a=1"});
  // simple.tab is plain ASCII and tells nothing about other letters; the expected cafés shows that
  // such a table counts as 8-bit.
  dir.WriteLines("simple.wdb", {"00029=caf\xE9s"});
  dir.WriteLines("french.tab", {"a=1", "\xC3\xA9=5"});  // UTF-8
  dir.WriteLines("french.wdb", {"00005=\xC3\xA9 : caf\xC3\xA9"});
  dir.WriteLines("hebrew-script.tab", {"\xD7\x90=1", "\xD7\x91=2"});
  dir.WriteLines("hebrew-script.wdb", {"00003=\xD7\x90\xD7\x91"});
  // Spelled keys in a UTF-8 file (for its comment): its list holds the pads' spelling.
  dir.WriteLines("translit.tab", {"Hebr\xC3\xA4ische Buchstaben", "A=1", "B=2"});
  // The two entries give the same word in two ways. The table's keys are A and B, so the search
  // for אב is expected to find AB and skip the Hebrew one.
  dir.WriteLines("translit.wdb", {"00003=AB", "00003=\xD7\x90\xD7\x91"});
  const reports::SearchText none;
  const reports::SearchText hebrewAB{"AB", "\xD7\x90\xD7\x91", true, "AB"};  // "אב" typed
  const QString allWords = QStringLiteral("All Words Inquiry Results");
  const struct {
    const char* what;
    std::vector<std::string> items;
    reports::SearchText word;
    QStringList shown;  // "table: word | description" of each row, in result order
    QString caption;
  } cases[] = {
      {"8-bit",
       {"latin.tab", "simple.tab"},
       none,
       {QStringLiteral("latin: AB | "), QString::fromUtf8("latin: Ã© | cafÃ©"),
        QString::fromUtf8("simple: cafés | ")},
       allWords},
      {"UTF-8",
       {"french.tab", "hebrew-script.tab"},
       none,
       {QString::fromUtf8("hebrew-script: אב | "), QString::fromUtf8("french: é | café")},
       allWords},
      {"All Words over both kinds",
       {"latin.tab", "french.tab"},
       none,
       {QStringLiteral("latin: AB | "), QString::fromUtf8("french: é | café"),
        QString::fromUtf8("latin: Ã© | cafÃ©")},
       allWords},
      // The 8-bit list is searched in the pads' spelling, though its bytes are valid UTF-8.
      {"script typed",
       {"latin.tab", "hebrew-script.tab"},
       hebrewAB,
       {QStringLiteral("latin: AB | "), QString::fromUtf8("hebrew-script: אב | ")},
       QString::fromUtf8("Word Inquiry Results [אב]")},
      // So is a UTF-8 list whose table has only spelled keys.
      {"script typed, UTF-8 table of spelled keys",
       {"translit.tab", "hebrew-script.tab"},
       hebrewAB,
       {QStringLiteral("translit: AB | "), QString::fromUtf8("hebrew-script: אב | ")},
       QString::fromUtf8("Word Inquiry Results [אב]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Inquiry inquiry(engine::AsciiCaseInsensitiveCompare);
    const InquiryResult r = inquiry.Run(dir.Dir(), c.items, "", c.word, none);
    QStringList shown;
    for (const GridRow& row : r.rows)
      shown.push_back(reports::CellText(row, 3) + QStringLiteral(": ") +
                      reports::CellText(row, 1).trimmed() + QStringLiteral(" | ") +
                      reports::CellText(row, 2).trimmed());
    EXPECT_EQ(shown, c.shown);
    // The caption bytes do not tell their encoding, so captionUtf8 has to be passed along with
    // them.
    EXPECT_EQ(platform::fromTableBytes(r.caption, r.captionUtf8), c.caption);
  }

  // The report of All Words over both kinds: the bytes as the lists hold them, each line
  // shown by its own table; a table no longer there shows as an 8-bit one's.
  Inquiry inquiry(engine::AsciiCaseInsensitiveCompare);
  const InquiryResult r = inquiry.Run(dir.Dir(), {"latin.tab", "french.tab"}, "", none, none);
  std::string report;
  for (const std::string& line : reports::ReportLines(r.rows)) report += line + "\r\n";
  report += "00005,\xC3\xA9,,gone";
  EXPECT_EQ(report,
            "Value,Word,Description,Table\r\n"
            "00003,AB,,latin\r\n"
            "00005,\xC3\xA9 , caf\xC3\xA9,french\r\n"
            "00005,\xC3\xA9 , caf\xC3\xA9,latin\r\n"
            "00005,\xC3\xA9,,gone");
  reports::ReportTableKinds kinds(dir.Dir());
  // C3 A9 occurs in three lines and is shown as é for french, but as Ã© for latin and for gone.
  // The view also turns CR LF into a plain line feed.
  EXPECT_EQ(reports::ReportText(report, kinds), QString::fromUtf8("Value,Word,Description,Table\n"
                                                                  "00003,AB,,latin\n"
                                                                  "00005,é , café,french\n"
                                                                  "00005,Ã© , cafÃ©,latin\n"
                                                                  "00005,Ã©,,gone"));
}

}  // namespace
