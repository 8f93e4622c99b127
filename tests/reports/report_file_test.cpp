#include "reports/report_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file_io.h"

namespace {

namespace fs = std::filesystem;

TEST(ReportsFile, ExactBytesHeaderFirstNoQuotingCrLfAfterEveryLine) {
  std::string tmpl = (fs::temp_directory_path() / "report-XXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  const std::string path = dir + "/a.rpt";
  const std::vector<reports::GridRow> rows = {
      {"00042", "love ", " grace", "simple"},
      {"00007", "g", " a, b", "english"},  // the comma stays unquoted
      {"00001", std::string(300, 'w'), "", "simple"},
  };
  ASSERT_TRUE(reports::WriteReport(path, rows));

  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string expected =
      "Value,Word,Description,Table\r\n"
      "00042,love , grace,simple\r\n"
      "00007,g, a, b,english\r\n"
      "00001," +
      std::string(249, 'w') + "\r\n";
  EXPECT_EQ(bytes.str(), expected);
  fs::remove_all(dir);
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
  std::string tmpl = (fs::temp_directory_path() / "report-XXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  const std::string path = dir + "/a.rpt";
  std::ofstream(path, std::ios::binary) << "old\r\n";
  engine::SetWriteFaultHook(
      [](const std::string&, engine::WriteStep step) { return step == engine::WriteStep::Write; });
  EXPECT_FALSE(reports::WriteReport(path, {{"1", "2", "3", "4"}}));
  engine::SetWriteFaultHook({});
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "old\r\n");
  fs::remove_all(dir);
}

}  // namespace
