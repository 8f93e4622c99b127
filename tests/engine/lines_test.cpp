/*
 * Checks how text is split into lines at CR LF, a lone CR or a lone LF, and how it is cut at the
 * first Ctrl-Z. A line keeps its text apart from the bytes that end it, and Spelt turns both into
 * one readable string for comparison. Short cases state their results outright, while long lines
 * are held against a plain splitter written in the test.
 */
#include "engine/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each line as its text and its end, "text|end", ends spelt out.
std::vector<std::string> Spelt(std::string_view bytes) {
  std::vector<std::string> out;
  for (const Line& l : LinesOf(bytes)) {
    std::string end;
    // A line without an end, such as the last one in "c\nd", leaves this empty and is spelt "d|".
    for (char c : l.end) end += c == '\r' ? "CR" : "LF";
    out.push_back(std::string(l.text) + "|" + end);
  }
  return out;
}

// CR followed by LF counts as one end, but LF followed by CR as two. In "a\r\r\n" the first CR
// stands alone, so the CR LF after it ends an empty line.
TEST(Lines, EveryKindOfLineEnd) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } rows[] = {
      {"crlf_cr_lf", "a\r\nb\rc\nd", {"a|CRLF", "b|CR", "c|LF", "d|"}},
      {"last_end_opens_no_line", "a\r\n", {"a|CRLF"}},
      {"empty", "", {}},
      {"lf_cr_is_two_ends", "a\n\rb", {"a|LF", "|CR", "b|"}},
      {"cr_cr_lf", "a\r\r\n", {"a|CR", "|CRLF"}},
      {"lone_cr_at_end", "a\r", {"a|CR"}},
      {"ctrl_z_is_ordinary_here", "a\x1A\nb", {"a\x1A|LF", "b|"}},
  };
  for (const Row& r : rows) EXPECT_EQ(Spelt(r.bytes), r.lines) << r.name;
}

// Lines longer than the sixteen bytes the search looks at a step, with their ends at every
// place of such a step, split as a byte-by-byte reading does.
TEST(Lines, LongLinesSplitAsByteByByte) {
  auto byteByByte = [](std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // Stopping at the size means that an end at the very end of the text opens no further empty
    // line.
    while (from < bytes.size()) {
      std::size_t end = from;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      std::string line(bytes.substr(from, end - from));
      from = end;
      if (from < bytes.size()) {
        line += bytes[from] == '\r' ? "|CR" : "|LF";
        // The bound is tested before the next byte is read, since a CR may be the last byte.
        if (bytes[from] == '\r' && from + 1 < bytes.size() && bytes[from + 1] == '\n') {
          line += "LF";
          ++from;
        }
        ++from;
      } else {
        line += "|";
      }
      out.push_back(line);
    }
    return out;
  };
  for (const char* ends : {"\r\n", "\r", "\n", "\n\r"})
    for (std::size_t length = 0; length <= 40; ++length)
      for (std::size_t lead = 0; lead < 3; ++lead) {
        // Lengths up to 40 span more than two steps of sixteen, and the lead shifts the first long
        // line to start at byte 1, 2 or 3. The last copy has no end, so the search must also stop
        // at the end of the text.
        const std::string line(length, 'x');
        const std::string bytes = std::string(lead, 'y') + "\n" + line + ends + line + ends + line;
        EXPECT_EQ(Spelt(bytes), byteByByte(bytes)) << length << " " << lead;
      }
}

TEST(Lines, LineAtMidTextAndStopping) {
  const std::string text = "one\r\ntwo\nthree";
  // Offset 5 is the 't' of "two", after three letters and CR LF. Length() counts the end too: 3 +
  // 1 = 4.
  const Line second = LineAt(text, 5);
  EXPECT_EQ(second.text, "two");
  EXPECT_EQ(second.end, "\n");
  EXPECT_EQ(second.Length(), 4u);
  EXPECT_TRUE(LineAt(text, text.size()).text.empty());

  std::vector<std::string_view> seen;
  // Returning false stops the walk after the current line, so "two" is still seen and "three" is
  // not.
  ForEachLineBreak(text, [&](const Line& l) {
    seen.push_back(l.text);
    return l.text != "two";
  });
  EXPECT_EQ(seen, (std::vector<std::string_view>{"one", "two"}));
}

TEST(Lines, CtrlZEndsTheText) {
  struct Row {
    const char* name;
    std::string bytes, before;
    // True only when something follows the first Ctrl-Z: "\x1A\x1A" cuts because of its second
    // byte, while a single one at the end does not.
    bool cuts;
  } rows[] = {
      {"none", "ab\r\n", "ab\r\n", false},
      {"last_byte_is_only_an_end_mark", "ab\r\n\x1A", "ab\r\n", false},
      {"before_more_text", "ab\x1A\r\ncd", "ab", true},
      {"first_byte", "\x1A\x1A", "", true},
      {"empty", "", "", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TextBeforeCtrlZ(r.bytes), r.before) << r.name;
    EXPECT_EQ(CtrlZCutsText(r.bytes), r.cuts) << r.name;
  }
}

}  // namespace
}  // namespace engine
