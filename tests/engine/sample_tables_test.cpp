// The tables shipped with the program give the values their users expect.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/utf8.h"

namespace engine {
namespace {

// An environment variable that is unset or empty falls back to the directory fixed at build time.
std::string DataDir() {
  const char* env = std::getenv("NUMORIA_TEST_DATA");
  return env && *env ? env : NUMORIA_DATA_DIR;
}

TEST(SampleTables, KnownValues) {
  struct Row {
    const char* table;
    // Spelling matters to the byte: hebrew-gadol.tab gives 936 for "ShLVM." and 376 without the
    // dot, while hebrew.tab gives 376 even with it.
    std::string text;
    int value;
    int caseFlag;
    bool utf8 = false;
  } rows[] = {
      {"simple.tab", "love", 54, 0},
      {"simple.tab", "LOVE", 54, 0},
      {"english.tab", "love", 324, 0},
      {"jewish.tab", "love", 775, 0},
      {"reduction.tab", "love", 18, 0},
      {"greek.tab", "alpha beta ", 3, 0},
      {"greek.tab", "theta", 9, 0},  // not "th" + "eta"
      {"hebrew.tab", "ThVRH", 611, 1},
      {"hebrew.tab", "ShLVM.", 376, 1},
      {"hebrew-gadol.tab", "ShLVM.", 936, 1},
      {"hebrew-gadol.tab", "ShLVM", 376, 1},
      // UTF-8 samples: final forms at their base values, capitals as small letters.
      {"hebrew-script.tab", "שלום", 376, 1, true},
      {"hebrew-script.tab", "אבגדהוזחטי", 55, 1, true},
      {"hebrew-script.tab", "כךמםנןפףצץ", 560, 1, true},
      {"hebrew-script.tab", "לסעקרשת", 1160, 1, true},
      {"greek-script.tab", "αβγδεζηθι", 49, 1, true},
      {"greek-script.tab", "ΚΛΜΝΞΟΠΡ", 450, 1, true},
      {"greek-script.tab", "σςϲΣϹτυφ", 2200, 1, true},
      {"greek-script.tab", "χψωΧΨΩ", 4200, 1, true},
      {"greek-script.tab", "ϝϜϛϚϟϞϙϘϡϠ", 2184, 1, true},
  };
  for (const Row& r : rows) {
    // The checks below print only values, so the trace tells which table and text failed.
    SCOPED_TRACE(std::string(r.table) + " " + r.text);
    LinesResult lines = ReadLines(DataDir() + "/" + r.table);
    // A table that cannot be read ends the whole test here, before the remaining rows.
    ASSERT_TRUE(lines.ok());
    // Rows that share a table still read and build it afresh, so no row depends on an earlier
    // evaluation.
    EvaluationTable t = EvaluationTable::FromLines(lines.lines);
    EXPECT_EQ(t.EvaluateText(r.text), r.value);
    EXPECT_EQ(t.CaseSensitive(), r.caseFlag);
    EXPECT_EQ(t.Utf8(), r.utf8);
  }
}

}  // namespace
}  // namespace engine
