// The rows of Compare Tables: the table list's order, a value per table under its own kind
// of table, a broken table's error in its row, and reloads only when a file changes.
#include "tables/table_comparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/errors.h"
#include "engine/file_names.h"
#include "support/temp_dir.h"
#include "tables/live_value.h"

namespace tables {
namespace {

TEST(TableComparison, RowsValuesAndErrors) {
  testing_support::TempDir dir;
  dir.Write("simple.tab", "a=1\r\nb=2\r\nl=12\r\no=15\r\nv=22\r\ne=5\r\n");
  dir.Write("Big.TAB", "Comment line\r\na=10\r\n");
  dir.Write("hebrew.tab", "A=1\r\nB=2\r\nH=5\r\n");
  dir.Write("hebrew-script.tab", "\xD7\x90=1\r\n\xD7\x91=2\r\n\xD7\x94=5\r\n");
  dir.Write("long.tab", "a=" + std::string(5000, '1') + "\r\n");  // a line too long to read
  dir.Write("word.tab", "a=1\r\nl=one\r\n");
  dir.Write("notes.txt", "a=1\r\n");
  ::mkdir(dir.Path("dir.tab").c_str(), 0700);

  TableComparison compare(dir.Dir());
  std::vector<std::string> names;
  for (int i = 0; i < compare.rowCount(); ++i) names.push_back(compare.row(i).name);
  EXPECT_EQ(names, engine::ListFiles(dir.Dir(), "*.tab"));
  ASSERT_EQ(names.size(), 6u);

  compare.update(QString::fromUtf8("love: אהבה"));
  struct Expected {
    const char* name;
    QString value;
    bool failed;
  } expected[] = {
      {"Big.TAB", QStringLiteral("0"), false},
      {"hebrew-script.tab", QStringLiteral("0"),
       false},  // "love" before the colon is all Calc values
      {"hebrew.tab", QStringLiteral("0"), false},
      {"long.tab", QStringLiteral("Table Overflow, Reduce the size of your Table!"), true},
      {"simple.tab", QStringLiteral("54"), false},
      {"word.tab", QString::fromStdString(engine::InvalidIntegerMessage("one")), true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const int row = compare.rowOf(dir.Path(e.name));
    ASSERT_GE(row, 0);
    EXPECT_EQ(compare.row(row).valueText(), e.value);
    EXPECT_EQ(compare.row(row).failed, e.failed);
  }

  compare.update(QString::fromUtf8("אהבה"));
  EXPECT_EQ(compare.row(compare.rowOf(dir.Path("hebrew-script.tab"))).valueText(),
            QStringLiteral("13"));
  EXPECT_EQ(compare.row(compare.rowOf(dir.Path("hebrew.tab"))).valueText(), QStringLiteral("13"));
  EXPECT_TRUE(compare.row(compare.rowOf(dir.Path("hebrew-script.tab"))).utf8);
  // The 8-bit tables value the transliteration "AHBH", ignoring case where they do.
  EXPECT_EQ(compare.copyText().toStdString(),
            "Big.TAB\t10\nhebrew-script.tab\t13\nhebrew.tab\t13\n"
            "long.tab\tTable Overflow, Reduce the size of your Table!\nsimple.tab\t3\n"
            "word.tab\t1\n");  // no "l" in the text now
}

TEST(TableComparison, ReloadsOnlyChangedFiles) {
  testing_support::TempDir dir;
  dir.Write("a.tab", "a=1\r\n");
  dir.Write("b.tab", "a=2\r\n");
  TableComparison compare(dir.Dir());
  compare.update(QStringLiteral("aa"));
  EXPECT_EQ(compare.refresh(), 0);

  dir.Write("b.tab", "a=30\r\n");  // another size
  dir.Write("c.tab", "a=4\r\n");   // a new table
  std::filesystem::remove(dir.Path("a.tab"));
  EXPECT_EQ(compare.refresh(), 2);
  ASSERT_EQ(compare.rowCount(), 2);
  EXPECT_EQ(compare.row(0).name, "b.tab");
  EXPECT_EQ(compare.row(0).valueText(), QStringLiteral("60"));  // valued again with the last text
  EXPECT_EQ(compare.row(1).valueText(), QStringLiteral("8"));

  // Same size, another time: reloaded too.
  dir.Write("b.tab", "a=50\r\n");
  const auto later = std::filesystem::last_write_time(dir.Path("b.tab")) + std::chrono::seconds(5);
  std::filesystem::last_write_time(dir.Path("b.tab"), later);
  EXPECT_EQ(compare.refresh(), 1);
  EXPECT_EQ(compare.row(0).valueText(), QStringLiteral("100"));

  // A table that breaks shows its error; fixed, it works again.
  dir.Write("c.tab", "a=" + std::string(5000, '1') + "\r\n");
  compare.refresh();
  EXPECT_TRUE(compare.row(1).failed);
  compare.update(QStringLiteral("a"));
  EXPECT_EQ(compare.row(0).valueText(), QStringLiteral("50"));
  EXPECT_EQ(compare.row(1).valueText(),
            QStringLiteral("Table Overflow, Reduce the size of your Table!"));
}

TEST(TableComparison, FindsTheActiveTableHoweverItIsNamed) {
  testing_support::TempDir dir;
  dir.Write("a.tab", "a=1\r\n");
  dir.Write("b.tab", "a=2\r\n");
  testing_support::TempDir other;
  std::filesystem::create_symlink(dir.Path("b.tab"), other.Path("link.tab"));
  const TableComparison compare(dir.Dir());
  const struct {
    std::string name;
    int row;
  } cases[] = {
      {dir.Path("b.tab"), 1},
      {std::filesystem::relative(dir.Path("b.tab")).string(), 1},  // as settings may hold it
      {dir.Dir() + "/./a.tab", 0},
      {other.Path("link.tab"), 1},
      {dir.Path("missing.tab"), -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compare.rowOf(c.name), c.row);
  }
}

TEST(LiveValue, NothingWhenAValueIsNotANumber) {
  const auto table = engine::EvaluationTable::FromLines({"a=1", "b=two"});
  EXPECT_EQ(liveValue(table, QStringLiteral("aaa:b")), 3);
  EXPECT_EQ(liveValue(table, QStringLiteral("")), 0);
  EXPECT_EQ(liveValue(table, QStringLiteral("ab")), std::nullopt);
}

}  // namespace
}  // namespace tables
