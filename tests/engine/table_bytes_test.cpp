// Building a table straight from a file's bytes against splitting the lines first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"

namespace engine {
namespace {

using namespace std::string_literals;

// What the two ways of building a table must agree on. The defaulted comparison takes in every
// member, so a different key order, value text or single progress call makes two of these unequal.
struct Built {
  std::vector<std::string> keys, values;
  int caseSensitive;
  std::vector<double> progress;
  std::vector<std::string> scans;  // value or error message per probe text
  bool operator==(const Built&) const = default;
};

// Progress comes from the caller, which collects it through the callback while the table is built;
// the rest is read from the table itself.
Built Describe(const EvaluationTable& t, std::vector<double> progress) {
  Built b{t.TableKeys(), t.TableValues(), t.CaseSensitive(), std::move(progress), {}};
  // The s suffix keeps what follows the NUL: the third probe is four bytes long, where a plain
  // literal turned into a string would end after two.
  for (const std::string& text : {"abc"s, "ABC a=b 'x'"s, "\x80\xff\0z"s, std::string(300, 'a')}) {
    try {
      b.scans.push_back(std::to_string(t.EvaluateText(text)));
    } catch (const EngineError& e) {
      // A value that cannot be used shows up as an exception during evaluation. Keeping its
      // message lets such tables be compared too, down to the wording.
      b.scans.push_back(e.what());
    }
  }
  return b;
}

// The last line gets its CR LF as well, so the case without a final line end asks for one line
// fewer and adds "c=2" itself.
std::string Lines(std::size_t count, const std::string& line) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += line + "\r\n";
  return s;
}

TEST(TableFromBytes, EqualsSplittingThenBuilding) {
  const std::string longKey(300, 'k');
  struct Case {
    const char* name;
    std::string bytes;
  };
  // No outcome is written down here: SplitLines decides for each case whether the bytes are
  // accepted.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"only line ends", "\r\n\n\r\r\n"},
      {"mixed line ends", "a=1\r\nb=2\nc=3\rd=4\n\re=5"},
      {"line end at the very end", "ab=1\r\nc=2\r\n"},
      {"ctrl-z ends the file", "a=1\r\nb=2\x1A\r\nc=3\r\n"},
      {"ctrl-z first",
       "\x1A"
       "a=1\r\n"},
      {"nul and high bytes kept", "a\0b=1\r\n\x80\xff=2\r\n"s},
      {"blanks and controls stripped", " a = 1 \r\n\tb\t=\t2\r\n"},
      {"quotes keep blanks", "' a'=1\r\n'b\\' c'=2\r\n\\'d=3\r\n"},
      {"quote left open", "'a=1\r\nb=2\r\n"},
      {"empty keys and lines without equals", "=5\r\n  =6\r\nnoequals\r\nx=\r\n==\r\ny==1\r\n"},
      {"invalid values", "a=x\r\nbb=$1G\r\nc=-2147483648\r\nd=2147483648\r\n"},
      {"duplicates and lengths", "a=1\r\nabc=3\r\nA=9\r\nab=2\r\nabc=4\r\nAB=7\r\n"},
      {"case-sensitive table", "a=1\r\nB=2\r\nb=3\r\n"},
      {"line cut at 255", longKey + "=1\r\n" + std::string(250, 'q') + "=12345\r\n"},
      {"line of 4096 bytes", std::string(4096, 'z') + "\r\nz=1\r\n"},
      {"line of 4097 bytes", "a=1\r\n" + std::string(4097, 'z') + "\r\n"},
      {"over-long line after ctrl-z", "a=1\x1A" + std::string(5000, 'z')},
      {"16368 lines", Lines(kMaxListEntries, "ab=1")},
      {"16368 lines without final line end", Lines(kMaxListEntries - 1, "ab=1") + "c=2"},
      {"16369 lines", Lines(kMaxListEntries + 1, "ab=1")},
      {"16368 lines and a line end", Lines(kMaxListEntries, "ab=1") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinesResult split = SplitLines(c.bytes);

    // A table loaded before keeps everything when the bytes are refused.
    EvaluationTable table = EvaluationTable::FromLines({"q=7", "Q=8"});
    const Built before = Describe(table, {});
    std::vector<double> progress;
    const ReadStatus status = EvaluationTable::FromBytes(
        c.bytes, table, [&](double percent) { progress.push_back(percent); });
    // A mismatch ends the test, since the status decides which comparison below applies.
    ASSERT_EQ(status, split.status);
    if (!split.ok()) {
      // The earlier description was made with empty progress, so this also requires that a refused
      // load made no progress call.
      EXPECT_EQ(Describe(table, progress), before);
      continue;
    }
    std::vector<double> expectedProgress;
    const EvaluationTable expected = EvaluationTable::FromLines(
        split.lines, [&](double percent) { expectedProgress.push_back(percent); });
    EXPECT_EQ(Describe(table, progress), Describe(expected, expectedProgress));
  }
}

}  // namespace
}  // namespace engine
