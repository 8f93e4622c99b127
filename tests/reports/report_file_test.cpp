/*
 * Pins the bytes a report file holds, the name it is saved under and what a failed write leaves
 * behind. The tests that touch the disk use a temporary directory of their own and read the file
 * back as raw bytes, so line ends and cut lengths count exactly.
 */
#include "reports/report_file.h"

#include <gtest/gtest.h>

#include "engine/file_io.h"
#include "support/temp_dir.h"

namespace {

TEST(ReportsFile, ExactBytesHeaderFirstNoQuotingCrLfAfterEveryLine) {
  const testing_support::TempDir dir;
  const std::string path = dir.Path("a.rpt");
  const std::vector<reports::GridRow> rows = {
      {"00042", "love ", " grace", "simple"},
      {"00007", "g", " a, b", "english"},  // the comma stays unquoted
      {"00001", std::string(300, 'w'), "", "simple"},
  };
  ASSERT_TRUE(reports::WriteReport(path, rows));

  // The last row is cut at 255 bytes: "00001," takes six, which leaves 249 of the 300 letters and
  // no room for the other fields.
  const std::string expected =
      "Value,Word,Description,Table\r\n"
      "00042,love , grace,simple\r\n"
      "00007,g, a, b,english\r\n"
      "00001," +
      std::string(249, 'w') + "\r\n";
  EXPECT_EQ(dir.Read("a.rpt"), expected);
}

TEST(ReportsFile, DefaultSuffixOnlyWhenNameHasNone) {
  struct {
    const char* typed;
    const char* saved;
  } cases[] = {
      {"/r/week", "/r/week.RPT"},
      {"/r/week.rpt", "/r/week.rpt"},
      {"/r/week.txt", "/r/week.txt"},
      {"/r.d/week", "/r.d/week.RPT"},  // a dot in the directory is no extension
  };
  for (const auto& c : cases) EXPECT_EQ(reports::WithDefaultSuffix(c.typed, "RPT"), c.saved);
}

TEST(ReportsFile, FailedWriteLeavesOldReportWhole) {
  const testing_support::TempDir dir;
  const std::string path = dir.Write("a.rpt", "old\r\n");
  engine::SetWriteFaultHook(
      [](const std::string&, engine::WriteStep step) { return step == engine::WriteStep::Write; });
  EXPECT_FALSE(reports::WriteReport(path, {{"1", "2", "3", "4"}}));
  // The hook is not tied to this test's objects, so it is emptied again before later writes.
  engine::SetWriteFaultHook({});
  EXPECT_EQ(dir.Read("a.rpt"), "old\r\n");
}

}  // namespace
