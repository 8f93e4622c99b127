/*
 * Checks how ReadSettings and WriteSettings map a Settings value to the keys of an INI file. Each
 * test works on a NUMORIA.INI in its own temporary directory, reached through
 * platform::ProfileFile. Reading is tested against raw text and writing against the bytes on disk,
 * so a mistake shared by both directions would still show. The last test makes the write fail
 * through a hook in the engine's file code.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include "engine/file_io.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

TEST(Settings, MissingFileGivesDefaults) {
  testing_support::TempDir dir;
  // The file is not created first, so each value read here is a default.
  const Settings s = ReadSettings(platform::ProfileFile(dir.Path("NUMORIA.INI")));
  EXPECT_EQ(s.LastTable, "simple.tab");
  EXPECT_EQ(s.LastWDB, "simple.wdb");
  EXPECT_EQ(s.Style, "Extended");
  EXPECT_FALSE(s.AddWordOnCalc);
  EXPECT_FALSE(s.ShowHints);
  EXPECT_TRUE(s.LiveValue);  // a file without the key means checked
}

TEST(Settings, YesNoValuesReadAsIntegers) {
  struct Case {
    const char* name;
    const char* line;  // the "Add Word on Calc" line, or empty for none
    bool expected;
  };
  // Any non-zero integer counts as yes, so 0x10 (16) and -1 are true. Text that is no number, an
  // empty value and an absent key all end as false.
  const Case cases[] = {
      {"one_is_yes", "Add Word on Calc=1", true},
      {"zero_is_no", "Add Word on Calc=0", false},
      {"word_yes_is_not_a_number", "Add Word on Calc=yes", false},
      {"hex_is_a_number", "Add Word on Calc=0x10", true},
      {"negative_is_yes", "Add Word on Calc=-1", true},
      {"empty_value_is_default", "Add Word on Calc=", false},
      {"missing_key_is_default", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    // Show Hints follows the line under test to prove that a bad or blank line does not spoil the
    // key after it.
    dir.Write("NUMORIA.INI", std::string("[Options]\r\n") + c.line + "\r\nShow Hints=1\r\n");
    const Settings s = ReadSettings(platform::ProfileFile(dir.Path("NUMORIA.INI")));
    EXPECT_EQ(s.AddWordOnCalc, c.expected);
    EXPECT_TRUE(s.ShowHints);
  }
}

TEST(Settings, TextKeysReadAsStored) {
  testing_support::TempDir dir;
  dir.Write("NUMORIA.INI",
            "[Tables]\r\nLast Table=/t/hebrew.tab\r\nLast WDB=/t/hebrew.wdb\r\n"
            "[Options]\r\nStyle=Calculator\r\n");
  const Settings s = ReadSettings(platform::ProfileFile(dir.Path("NUMORIA.INI")));
  EXPECT_EQ(s.LastTable, "/t/hebrew.tab");
  EXPECT_EQ(s.LastWDB, "/t/hebrew.wdb");
  EXPECT_EQ(s.Style, "Calculator");
}

TEST(Settings, WrittenInOrderWithOneAndZero) {
  testing_support::TempDir dir;
  platform::ProfileFile file(dir.Path("NUMORIA.INI"));
  Settings s;
  s.LastTable = dir.Path("greek.tab");
  s.LastWDB = dir.Path("greek.wdb");
  s.Style = "Calculator";
  s.AddWordOnCalc = true;
  s.ShowHints = false;
  s.LiveValue = false;
  ASSERT_TRUE(WriteSettings(file, s));

  const std::string text = dir.Read("NUMORIA.INI");
  const std::vector<std::string> expected = {
      "[Tables]",           "Last Table=" + s.LastTable, "Last WDB=" + s.LastWDB, "[Options]",
      "Add Word on Calc=1", "Style=Calculator",          "Show Hints=0",          "Live Value=0"};
  // Each search starts where the last match ended, so a line that is present but written too early
  // fails as well as one that is absent.
  std::size_t at = 0;
  for (const std::string& line : expected) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " missing or out of order in\n" << text;
    at = found + line.size();
  }
  const Settings back = ReadSettings(file);
  EXPECT_EQ(back.LastTable, s.LastTable);
  EXPECT_TRUE(back.AddWordOnCalc);
  EXPECT_FALSE(back.ShowHints);
  EXPECT_FALSE(back.LiveValue);
}

TEST(Settings, WriteFailureIsReported) {
  testing_support::TempDir dir;
  dir.Write("NUMORIA.INI", "[Options]\r\nStyle=Calculator\r\n");
  // The hook answers true at the Rename step alone, which makes that step fail.
  engine::SetWriteFaultHook(
      [](const std::string&, engine::WriteStep step) { return step == engine::WriteStep::Rename; });
  platform::ProfileFile file(dir.Path("NUMORIA.INI"));
  const bool written = WriteSettings(file, Settings{});
  // The hook is not tied to this test's scope, so it is cleared before the checks; left in place
  // it would fail later writes too.
  engine::SetWriteFaultHook({});
  EXPECT_FALSE(written);
  // The old contents must survive whole: a failed write may not truncate or half replace them.
  EXPECT_EQ(dir.Read("NUMORIA.INI"), "[Options]\r\nStyle=Calculator\r\n");
}

}  // namespace
}  // namespace shell
