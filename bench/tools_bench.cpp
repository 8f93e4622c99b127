// The Compare Tables window and Import Text against the engine doing the same work alone.
// Compare: opening the window over 20 tables of 16,368 lines, and one update of all 20
// values per keystroke. Import: a generated text of 1 MB with a 300-key table, against
// reading, splitting and sorting its words with the word list's comparison.
#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <random>
#include <set>

#include "bench_common.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/word_list.h"
#include "platform/collation.h"
#include "platform/script_conversion.h"
#include "tables/compare_window.h"
#include "tables/text_import.h"

namespace {

constexpr int kTables = 20;
constexpr std::size_t kLines = 16368;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomWord(std::mt19937& rng, std::size_t minLength, std::size_t maxLength) {
  const std::size_t length = minLength + rng() % (maxLength - minLength + 1);
  std::string word;
  for (std::size_t i = 0; i < length; ++i) word += static_cast<char>('a' + rng() % 26);
  return word;
}

// kLines distinct keys of one to four letters (every single letter among them).
std::string LargeTable(unsigned seed) {
  std::mt19937 rng(seed);
  std::set<std::string> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.insert(std::string(1, c));
  while (keys.size() < kLines) keys.insert(RandomWord(rng, 2, 4));
  std::string table;
  for (const std::string& key : keys) table += key + "=" + std::to_string(1 + rng() % 900) + "\r\n";
  return table;
}

// 300 keys of one to three letters, the single letters among them.
engine::EvaluationTable SmallTable() {
  std::mt19937 rng(3);
  std::set<std::string> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.insert(std::string(1, c));
  while (keys.size() < 300) keys.insert(RandomWord(rng, 2, 3));
  std::vector<std::string> lines;
  for (const std::string& key : keys) lines.push_back(key + "=" + std::to_string(1 + rng() % 300));
  return engine::EvaluationTable::FromLines(lines);
}

void CompareRows(std::vector<bench::Row>& rows) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  std::vector<std::string> files;
  for (int i = 0; i < kTables; ++i) {
    files.push_back(path + "/table" + std::to_string(i) + ".tab");
    WriteFile(files.back(), LargeTable(static_cast<unsigned>(i)));
  }
  const QString text = QStringLiteral("in the beginning god created the heaven and the earth");

  const double open = bench::MedianSeconds(
      [&] {
        tables::CompareWindow window(path);
        window.refresh(files[0]);
        window.show();
        window.setEntryText(text);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.comparison().row(kTables - 1).value);
      },
      5);
  std::vector<engine::EvaluationTable> loaded(kTables);
  const double load = bench::MedianSeconds(
      [&] {
        for (int i = 0; i < kTables; ++i) {
          std::string bytes;
          engine::ReadTextFile(files[static_cast<std::size_t>(i)], bytes);
          engine::EvaluationTable::FromBytes(bytes, loaded[static_cast<std::size_t>(i)]);
        }
      },
      5);
  // A table builds its scan at its first evaluation: the engine's load of a table ready to
  // value a text is the load and that first evaluation, which the window makes for its rows.
  const std::string textBytes = platform::toTableBytes(text, platform::kEightBitForm).bytes;
  const double ready = bench::MedianSeconds(
      [&] {
        long values = 0;
        for (int i = 0; i < kTables; ++i) {
          std::string bytes;
          engine::ReadTextFile(files[static_cast<std::size_t>(i)], bytes);
          engine::EvaluationTable table;
          engine::EvaluationTable::FromBytes(bytes, table);
          values += table.EvaluateText(textBytes);
        }
        benchmark::DoNotOptimize(values);
      },
      5);
  rows.push_back({"Compare: open over 20 tables of 16,368 lines", open, ready,
                  "the engine loading the 20 tables and valuing the text", 3.0});
  rows.push_back({"  the same against the loads alone (scans not built)", open, load,
                  "the engine loading the 20 tables", 0});

  // One keystroke: the text grows by a letter. Each round types every prefix, so the
  // values really change from one update to the next.
  tables::CompareWindow window(path);
  window.refresh(files[0]);
  window.show();
  QCoreApplication::processEvents();
  std::vector<QString> prefixes;
  std::vector<std::string> prefixBytes;
  for (qsizetype n = 1; n <= text.size(); ++n) {
    prefixes.push_back(text.left(n));
    prefixBytes.push_back(platform::toTableBytes(prefixes.back(), platform::kEightBitForm).bytes);
  }
  constexpr int kRounds = 40;
  const double keystrokes = static_cast<double>(prefixes.size()) * kRounds;
  const double update = bench::MedianSeconds([&] {
    for (int r = 0; r < kRounds; ++r)
      for (const QString& prefix : prefixes) window.setEntryText(prefix);
  });
  // TOOLS_BENCH_PARTS=1: where a keystroke's time goes, the rows without the window and
  // the conversion alone.
  if (qEnvironmentVariableIsSet("TOOLS_BENCH_PARTS")) {
    tables::TableComparison comparison(path);
    const double model = bench::MedianSeconds([&] {
      for (int r = 0; r < kRounds; ++r)
        for (const QString& prefix : prefixes) comparison.update(prefix);
    });
    const double convert = bench::MedianSeconds([&] {
      for (int r = 0; r < kRounds; ++r)
        for (const QString& prefix : prefixes)
          benchmark::DoNotOptimize(platform::toTableBytes(prefix, platform::kEightBitForm));
    });
    std::printf("parts per keystroke: comparison %.3f us, conversion %.3f us\n",
                model / keystrokes * 1e6, convert / keystrokes * 1e6);
  }
  long sum = 0;
  const double evaluate = bench::MedianSeconds([&] {
    for (int r = 0; r < kRounds; ++r)
      for (const std::string& bytes : prefixBytes)
        for (const engine::EvaluationTable& table : loaded) sum += table.EvaluateText(bytes);
  });
  benchmark::DoNotOptimize(sum);
  rows.push_back({"Compare: one keystroke, 20 values", update / keystrokes, evaluate / keystrokes,
                  "evaluating the text 20 times", 2.0});
}

void ImportRow(std::vector<bench::Row>& rows) {
  // 16,368 distinct words, repeated to about 1 MB (about 170,000 words).
  std::mt19937 rng(11);
  std::set<std::string> distinctSet;
  while (distinctSet.size() < kLines) distinctSet.insert(RandomWord(rng, 3, 7));
  const std::vector<std::string> distinct(distinctSet.begin(), distinctSet.end());
  std::string text;
  std::size_t words = 0;
  for (const std::string& w : distinct) {  // each at least once
    text += w;
    text += ' ';
    ++words;
  }
  while (text.size() < 1024 * 1024) {
    text += distinct[rng() % distinct.size()];
    text += (++words % 12 == 0) ? '\n' : ' ';
  }
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/text.txt";
  WriteFile(path, text);
  const engine::EvaluationTable table = SmallTable();
  const engine::CompareFn compare = platform::localeCompare();

  std::size_t added = 0;
  const double import = bench::MedianSeconds(
      [&] {
        engine::WordList list(compare);
        list.SetSorted(true);
        const tables::ImportResult result =
            tables::importTextFile(path, tables::SplitMode::Words, table, list);
        added = static_cast<std::size_t>(result.added);
      },
      5);
  const double reference = bench::MedianSeconds(
      [&] {
        std::string bytes;
        engine::ReadTextFile(path, bytes);
        std::vector<std::string> split;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
          if (i < bytes.size() && bytes[i] != ' ' && bytes[i] != '\n') continue;
          if (i > start) split.emplace_back(bytes, start, i - start);
          start = i + 1;
        }
        std::sort(split.begin(), split.end(),
                  [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
        benchmark::DoNotOptimize(split.data());
      },
      5);
  std::printf("import: %zu words, %zu bytes, %zu entries added\n", words, text.size(), added);
  rows.push_back({"Import: 1 MB of text, 300-key table", import, reference,
                  "read, split, sort with the comparison", 4.0});
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<bench::Row> rows;
  CompareRows(rows);
  ImportRow(rows);
  bench::PrintTable(rows);
  return 0;
}
