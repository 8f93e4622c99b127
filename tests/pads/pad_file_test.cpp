/*
 * Checks how pad text moves between a file's bytes, a list of entries and the captions of a pad's
 * buttons. SplitPadText and JoinPadText are tested on strings in memory, ReadPadFile and
 * WritePadFile on files in a temporary folder, and last come the filling of the buttons and the
 * 255-byte cap on composed text. The file tests share one piece of state, the engine's write fault
 * hook, which the fixture clears after a test.
 */
#include "pads/pad_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_io.h"
#include "pads/pad_text.h"
#include "support/temp_dir.h"

namespace {

using Entries = std::vector<std::string>;

std::string Lines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "line" + std::to_string(i) + "\r\n";
  return bytes;
}

Entries LineEntries(int count) {
  Entries entries;
  for (int i = 1; i <= count; ++i) entries.push_back("line" + std::to_string(i));
  return entries;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  Entries entries;
  bool finalLineEnd;
  std::string written;  // what Save As writes back
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SplitCase; a failed row then prints its name and not a dump of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitPadTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPadTextTest, ReadsEntriesAndWritesThemBackWithCrLf) {
  const SplitCase& c = GetParam();
  const pads::PadText text = pads::SplitPadText(c.bytes);
  EXPECT_EQ(text.entries, c.entries);
  EXPECT_EQ(text.finalLineEnd, c.finalLineEnd);
  EXPECT_EQ(pads::JoinPadText(text), c.written);
}

// Longer than the 255 bytes at which captions are cut below, so its row shows that splitting
// itself cuts nothing.
const std::string k300(300, 'x');

// A line end closes an entry, so "\r\n" is one empty entry while an empty file has none; its
// finalLineEnd is true, yet nothing is written for it. The row names become test names, which
// GoogleTest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, SplitPadTextTest,
    ::testing::Values(
        SplitCase{"crlf", "ab\r\ncd\r\n", {"ab", "cd"}, true, "ab\r\ncd\r\n"},
        SplitCase{"lf", "ab\ncd\n", {"ab", "cd"}, true, "ab\r\ncd\r\n"},
        SplitCase{"cr", "ab\rcd\r", {"ab", "cd"}, true, "ab\r\ncd\r\n"},
        SplitCase{"mixed_line_ends",
                  "a\r\nb\nc\rd\n",
                  {"a", "b", "c", "d"},
                  true,
                  "a\r\nb\r\nc\r\nd\r\n"},
        SplitCase{"lf_then_cr_is_two_line_ends", "a\n\rb", {"a", "", "b"}, false, "a\r\n\r\nb"},
        SplitCase{"no_final_line_end_kept_without", "ab\r\ncd", {"ab", "cd"}, false, "ab\r\ncd"},
        SplitCase{"empty_file_no_entries", "", {}, true, ""},
        SplitCase{"lone_line_end_one_empty_entry", "\r\n", {""}, true, "\r\n"},
        SplitCase{"lone_lf_one_empty_entry", "\n", {""}, true, "\r\n"},
        SplitCase{"empty_lines_inside",
                  "a\r\n\r\n\nb\r\n",
                  {"a", "", "", "b"},
                  true,
                  "a\r\n\r\n\r\nb\r\n"},
        SplitCase{
            "second_line_end_at_end_is_empty_entry", "a\r\n\r\n", {"a", ""}, true, "a\r\n\r\n"},
        SplitCase{"long_line_kept_in_full", k300 + "\nz", {k300, "z"}, false, k300 + "\r\nz"},
        SplitCase{"seventy_lines", Lines(70), LineEntries(70), true, Lines(70)},
        SplitCase{"high_bytes_kept",
                  "\xE9t\xE9\n\x80",
                  {"\xE9t\xE9", "\x80"},
                  false,
                  "\xE9t\xE9\r\n\x80"}),
    [](const auto& row) { return std::string(row.param.name); });

class PadFileTest : public ::testing::Test {
 protected:
  // The hook is set outside the fixture object, so a forced rename failure left in place would
  // reach whatever test writes next.
  void TearDown() override { engine::SetWriteFaultHook({}); }

  testing_support::TempDir dir_;
};

TEST_F(PadFileTest, ReadRefusesFilesPastTheLimit) {
  struct Case {
    const char* name;
    std::size_t bytes;
    pads::PadReadStatus status;
  } cases[] = {
      {"at_limit_opens", platform::kMaxTextFileBytes, pads::PadReadStatus::Ok},
      {"one_past_limit_refused", platform::kMaxTextFileBytes + 1, pads::PadReadStatus::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lines of 9 bytes and CR LF, the rest filled with one last line without a line end.
    std::string bytes;
    while (bytes.size() + 11 <= c.bytes) bytes += "123456789\r\n";
    // At most 10 bytes are left here, as the loop stops when another 11 would not fit; this makes
    // the size exact for both rows.
    bytes += std::string(c.bytes - bytes.size(), 'x');
    const auto result = pads::ReadPadFile(dir_.Write("big.pad", bytes));
    EXPECT_EQ(result.status, c.status);
    if (c.status == pads::PadReadStatus::Ok) {
      EXPECT_EQ(pads::JoinPadText(result.text), bytes);
    } else {
      EXPECT_TRUE(result.text.entries.empty());
    }
  }
}

TEST_F(PadFileTest, ReadOfAMissingFileCannotOpen) {
  EXPECT_EQ(pads::ReadPadFile(dir_.Path("none.pad")).status, pads::PadReadStatus::CannotOpen);
}

TEST_F(PadFileTest, WriteFailuresKeepTheOldFile) {
  dir_.Write("keep.pad", "old\r\n");
  // A text that could not be opened again is never written.
  pads::PadText large{{std::string(platform::kMaxTextFileBytes - 1, 'x')}, true};
  // The size that counts is that of the joined text: kMaxTextFileBytes - 1 bytes plus CR LF come
  // to one byte past the limit.
  EXPECT_EQ(pads::WritePadFile(dir_.Path("keep.pad"), large), pads::PadWriteStatus::TooLarge);
  EXPECT_EQ(dir_.Read("keep.pad"), "old\r\n");

  // Failing just the rename lets the earlier steps run, so this shows that the old file survives
  // until the new one takes its place.
  engine::SetWriteFaultHook(
      [](const std::string&, engine::WriteStep step) { return step == engine::WriteStep::Rename; });
  EXPECT_EQ(pads::WritePadFile(dir_.Path("keep.pad"), pads::PadText{{"new"}, true}),
            pads::PadWriteStatus::CannotCreate);
  EXPECT_EQ(dir_.Read("keep.pad"), "old\r\n");

  engine::SetWriteFaultHook({});
  EXPECT_EQ(pads::WritePadFile(dir_.Path("keep.pad"), pads::PadText{}), pads::PadWriteStatus::Ok);
  EXPECT_EQ(dir_.Read("keep.pad"), "");
}

TEST(AssignPadButtons, EntriesFillTheButtonsInOrderAndTheRestAreDisabled) {
  struct Case {
    const char* name;
    Entries entries;
    int enabled;
  } cases[] = {
      {"none", {}, 0},
      {"ten", LineEntries(10), 10},
      {"seventy_show_the_first_64", LineEntries(70), 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto buttons = pads::AssignPadButtons(c.entries);
    for (std::size_t n = 0; n < buttons.size(); ++n) {
      SCOPED_TRACE(n + 1);
      // For 70 entries, n = 63 is the last one used and gets "line64"; past that the entries are
      // not indexed, so the empty case reads none.
      const bool used = static_cast<int>(n) < c.enabled;
      EXPECT_EQ(buttons[n].enabled, used);
      EXPECT_EQ(buttons[n].caption, used ? c.entries[n] : "");
    }
  }
}

TEST(AssignPadButtons, BlankEntryIsEnabledAndLongEntryIsCut) {
  const auto buttons = pads::AssignPadButtons({"", std::string(300, 'y')});
  EXPECT_TRUE(buttons[0].enabled);
  EXPECT_EQ(buttons[0].caption, "");
  EXPECT_EQ(buttons[1].caption, std::string(255, 'y'));
  EXPECT_FALSE(buttons[2].enabled);
}

TEST(PadText, AppendAndComposeKeepAtMost255Bytes) {
  const std::string l254(254, 'l');
  // 254 bytes leave room for one more, so of "alpha " just the "a" fits. Composed, 254 + 3 + 4 =
  // 261 bytes are cut inside the separator, leaving its first space, and "A : " takes 4 bytes, so
  // 251 of the description remain.
  EXPECT_EQ(pads::AppendToLetters(l254, "alpha "), l254 + "a");
  EXPECT_EQ(pads::AppendToLetters(std::string(255, 'l'), "A"), std::string(255, 'l'));
  EXPECT_EQ(pads::ComposeEntry(l254, "desc", " : "), l254 + " ");
  EXPECT_EQ(pads::ComposeEntry("A", std::string(300, 'd'), " : "), "A : " + std::string(251, 'd'));
}

}  // namespace
