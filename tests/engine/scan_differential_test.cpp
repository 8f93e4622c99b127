// The fast scan against the literal one on random tables and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>

#include "engine/errors.h"
#include "engine/evaluation_table.h"
#include "engine/scanner.h"
#include "table_shapes.h"

namespace engine {
namespace {

struct Outcome {
  bool failed;
  int value;
  std::string message;
  bool operator==(const Outcome&) const = default;
};

// Every case runs with the wide settle allowed and without, so on a processor that has
// it the scans it stands in for are held to the literal scan too. Tables build their scan
// at their first evaluation, inside the test.
class ScanDifferential : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { AllowWideSettle(GetParam()); }
  void TearDown() override { AllowWideSettle(true); }
};

INSTANTIATE_TEST_SUITE_P(Settles, ScanDifferential, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Wide" : "Plain";
                         });

template <typename Fn>
Outcome Capture(Fn fn) {
  try {
    return {false, fn(), {}};
  } catch (const EngineError& e) {
    return {true, 0, e.what()};
  }
}

TEST_P(ScanDifferential, FastScanAgreesWithLiteralScan) {
  std::mt19937 rng(20240611);
  // A small alphabet so that keys overlap and repeat: both cases, a quote, a backslash,
  // a blank, a digit, a NUL and bytes from 0x80 up.
  const std::string alphabet("abcABC'\\ 1\x80\xe9\xff\0", 14);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  auto randomText = [&](std::size_t maxLen) {
    std::string s(pick(maxLen + 1), ' ');
    for (char& c : s) c = alphabet[pick(alphabet.size())];
    return s;
  };
  const char* badValues[] = {"", "x", "1 2x", "0x10", "$", "2147483648"};

  int tables = 0, failures = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::string> lines;
    const std::size_t keyCount = 1 + pick(round % 3 == 0 ? 80 : 12);
    const std::size_t maxKey = round % 5 == 0 ? 9 : 4;
    for (std::size_t k = 0; k < keyCount; ++k) {
      std::string key = randomText(maxKey);
      // Quote keys now and then so blanks and high bytes survive the stripping.
      if (pick(3) == 0) key = "'" + key + "'";
      std::string value;
      if (pick(12) == 0)
        value = badValues[pick(std::size(badValues))];
      else if (pick(8) == 0)
        value = "$" + std::to_string(pick(1 << 20));
      else
        value = std::to_string(static_cast<long>(pick(80000)) - 20000);
      lines.push_back(key + "=" + value);
      if (pick(10) == 0) lines.push_back(lines[pick(lines.size())]);  // duplicate line
    }
    if (round % 4 == 0) lines.push_back("A=3");  // forces the case-sensitive mode
    EvaluationTable t = EvaluationTable::FromLines(lines);
    ++tables;
    for (int i = 0; i < 25; ++i) {
      std::string text = randomText(i == 0 ? 300 : 40);
      if (i % 3 == 0 && !t.TableKeys().empty()) {
        // Texts built from the keys exercise the deeper levels.
        text.clear();
        while (text.size() < 60) text += t.TableKeys()[pick(t.TableKeys().size())];
      }
      Outcome fast = Capture([&] { return t.EvaluateText(text); });
      Outcome literal = Capture([&] { return t.EvaluateTextLiteral(text); });
      failures += literal.failed;
      ASSERT_EQ(fast, literal) << "round " << round << " text [" << text << "]";
    }
  }
  EXPECT_EQ(tables, 1500);
  EXPECT_GT(failures, 0);  // the invalid-value path was exercised
}

// Keys spread over most printable bytes, so many that the two-byte starts with longer
// keys outnumber what the dense blocks hold.
TEST_P(ScanDifferential, WideAlphabetsAgree) {
  std::mt19937 rng(7);
  std::string alphabet;
  for (int c = 0x21; c <= 0x7E; ++c)
    if (c != '\'' && c != '=') alphabet += static_cast<char>(c);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  auto randomText = [&](std::size_t len) {
    std::string s(len, ' ');
    for (char& c : s) c = alphabet[pick(alphabet.size())];
    return s;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines;
    const std::size_t keyCount = round == 0 ? 9000 : round % 4 == 0 ? 3000 : 200;
    for (std::size_t k = 0; k < keyCount; ++k)
      lines.push_back(randomText(1 + pick(round % 4 == 0 ? 3 : 6)) + "=" +
                      (pick(40) == 0 ? "bad" : std::to_string(pick(5000))));
    EvaluationTable t = EvaluationTable::FromLines(lines);
    for (int i = 0; i < 40; ++i) {
      std::string text = randomText(pick(300));
      if (i % 2 == 0) {
        text.clear();
        while (text.size() < 100) text += t.TableKeys()[pick(t.TableKeys().size())];
      }
      ASSERT_EQ(Capture([&] { return t.EvaluateText(text); }),
                Capture([&] { return t.EvaluateTextLiteral(text); }))
          << "round " << round << " text [" << text << "]";
    }
  }
}

// Every shape the benchmark measures: key counts, lengths, distinct bytes, the case rule
// and the UTF-8 script tables, over texts made of their keys.
TEST_P(ScanDifferential, BenchmarkShapesAgree) {
  unsigned seed = 900;
  int built = 0;
  for (const tableshapes::Shape& shape : tableshapes::Matrix()) {
    const tableshapes::Generated g = tableshapes::Generate(shape, ++seed);
    if (!g.exists) continue;
    ++built;
    const EvaluationTable t = EvaluationTable::FromKeys(g.keys, g.values);
    const std::size_t count = shape.keys > 3000 ? 3 : 12;
    for (const std::string& text : tableshapes::Texts(g, count, seed))
      ASSERT_EQ(t.EvaluateText(text), t.EvaluateTextLiteral(text))
          << tableshapes::Describe(t, shape.script) << " text [" << text << "]";
  }
  EXPECT_GT(built, 60);
}

// Tables with more trap records than stay near the core settle them in a pass of their
// own, chosen by masks; every length of text up to 40 bytes, so traps stand at each
// distance from the end, with and without the case rule.
TEST_P(ScanDifferential, LargeTablesAgreeAtEveryLength) {
  const tableshapes::Shape shapes[] = {
      {16368, 1, 4, 250, false}, {16368, 1, 4, 250, true}, {16368, 1, 8, 60, false}};
  unsigned seed = 40;
  for (const tableshapes::Shape& shape : shapes) {
    const tableshapes::Generated g = tableshapes::Generate(shape, ++seed);
    ASSERT_TRUE(g.exists);
    const EvaluationTable t = EvaluationTable::FromKeys(g.keys, g.values);
    for (const std::string& text : tableshapes::Texts(g, 2, seed))
      for (std::size_t length = 1; length <= 40; ++length) {
        // A buffer of exactly the text's bytes, so a read past its end is caught under
        // the address sanitizer (a short std::string keeps its bytes inside itself).
        const auto bytes = std::make_unique<char[]>(length);
        std::copy_n(text.data(), length, bytes.get());
        const std::string_view view(bytes.get(), length);
        ASSERT_EQ(t.EvaluateText(view), t.EvaluateTextLiteral(view))
            << tableshapes::Describe(t, shape.script) << " text [" << view << "]";
      }
  }
}

// The worked example of engine/scanner.h, and the trap it mentions.
TEST_P(ScanDifferential, WorkedExample) {
  const struct {
    std::vector<std::string> lines;
    std::string text;
    int expected;
  } cases[] = {
      {{"s=60", "sh=300", "shh=5"}, "shhs", 65},
      {{"s=60", "sh=300", "shh=5", "shhs=7"}, "shhs", 7},
      {{"s=60", "sh=300", "shh=5", "shhs=7"}, "SHHSshh", 12},
  };
  for (const auto& c : cases) {
    const EvaluationTable t = EvaluationTable::FromLines(c.lines);
    EXPECT_EQ(t.EvaluateText(c.text), c.expected) << c.text;
    EXPECT_EQ(t.EvaluateTextLiteral(c.text), c.expected) << c.text;
  }
}

// Traps a record settles and those it leaves to the walk: more longer spellings under
// one start than a record holds (its second record takes them) and than two hold,
// spellings too long for one, one that ends with the text, a winner whose value is not a
// number where an earlier winner covers it and where the step reaches it, and traps so
// dense that they are settled only as the step reaches them. Each table is scanned over
// the classes, over the pairs in passes (a key of bytes no class can hold pushes it
// there) and over the pairs in one pass (three-byte keys over all printable bytes, so
// that traps crowd the pairs), every text from each of its positions.
TEST_P(ScanDifferential, TrapsAgree) {
  const std::string wide = [] {
    std::string k = "'";
    for (int c = 0x80; c < 0xC0; ++c) k += static_cast<char>(c);
    return k + "'=0";
  }();
  const std::vector<std::string> crowd = [] {
    std::vector<std::string> lines;
    for (char x = '!'; x <= '.'; ++x)
      for (char y = '!'; y <= '~'; ++y)
        if (x != '\'' && x != '=' && y != '\'' && y != '=')
          lines.push_back(std::string{x, y, x} + "=1");
    return lines;
  }();
  const struct {
    std::vector<std::string> lines;
    std::string text;
  } cases[] = {
      {{"abc=1", "abcd=2", "abce=3", "abcf=4", "abcg=5", "abch=6", "a=7"}, "abchabcgabcxabca"},
      {{"abc=1", "abcd=2", "abce=3", "abcf=4", "abcg=5", "abch=6", "abci=7", "abcj=8", "abck=9",
        "a=10"},
       "abckabcdabchabcxabca"},
      {{"abc=1", "abcdefghijklmnop=2", "abcdefgh=3", "ab=4"},
       "abcdefghijklmnop abcdefghijk abcdefgh"},
      {{"abc=1", "abcdefghijk=2", "abcdefghij=3"}, "xxABCDEFGHIJK xabcdefghij abcdefghi"},
      {{"th=1", "the=2", "ther=3", "there=4"}, "there the ther th t"},
      {{"th=1", "the=2", "ther=3", "there=4"}, "there"},
      {{"th=1", "the=2", "ther=3", "there=4"}, "ther"},
      // A trap at every position: settled as the step reaches them.
      {{"abc=1", "abcd=2", "bca=3", "bcab=4", "cab=5", "cabc=6"}, "abcabcabcabcdcabca"},
      {{"xyz=5", "yzw=bad"}, "xyzw"},
      {{"xyz=5", "yzw=bad", "xyzq=6"}, "xyzqyzw"},
      {{"xyzq=6", "yzwv=bad"}, "yzwv"},
  };
  for (const auto& c : cases)
    for (const std::string scan : {"classes", "pairs in passes", "pairs in one pass"}) {
      std::vector<std::string> lines = c.lines;
      if (scan == "pairs in passes") lines.push_back(wide);
      if (scan == "pairs in one pass") lines.insert(lines.end(), crowd.begin(), crowd.end());
      const EvaluationTable t = EvaluationTable::FromLines(lines);
      for (std::size_t from = 0; from < c.text.size(); ++from) {
        const std::string text = c.text.substr(from);
        ASSERT_EQ(Capture([&] { return t.EvaluateText(text); }),
                  Capture([&] { return t.EvaluateTextLiteral(text); }))
            << c.lines[0] << " (" << scan << ") text [" << text << "]";
      }
    }
  // Left to the walk, with a longer spelling that goes on with a NUL, which the record's
  // unused slots must not settle (no line can hold that key).
  const EvaluationTable t =
      EvaluationTable::FromKeys({std::string("abc\0h", 5), "abcd", "abce", "abcf", "abcg", "abc"},
                                {"6", "2", "3", "4", "5", "1"});
  const std::string text("abc\0h abc\0x abcg", 16);
  for (std::size_t from = 0; from < text.size(); ++from)
    EXPECT_EQ(t.EvaluateText(text.substr(from)), t.EvaluateTextLiteral(text.substr(from))) << from;
}

}  // namespace
}  // namespace engine
