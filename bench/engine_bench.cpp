// The engine's hot paths against the floors they are built on. Data are generated here
// from fixed seeds, so every run measures the same work.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_common.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/string_list.h"
#include "engine/text.h"
#include "engine/word_entry.h"
#include "engine/word_list.h"
#include "platform/collation.h"
#include "table_shapes.h"

namespace {

using Lines = std::vector<std::string>;

std::string RandomLetters(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string s(n, ' ');
  for (char& c : s) c = static_cast<char>(letter(rng));
  return s;
}

// Lines of a table with `count` keys of 1 to 4 letters; with `unique` every key differs
// and the 26 single letters come first.
Lines TableLines(std::size_t count, bool unique, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> value(1, 999), length(1, 4);
  Lines lines;
  std::vector<std::string> seen;
  if (unique)
    for (char c = 'a'; c <= 'z' && lines.size() < count; ++c)
      lines.push_back(std::string(1, c) + "=" + std::to_string(value(rng)));
  auto known = [&](const std::string& k) {
    for (const std::string& l : lines)
      if (l.compare(0, k.size() + 1, k + "=") == 0) return true;
    return false;
  };
  while (lines.size() < count) {
    std::string key = RandomLetters(
        rng, static_cast<std::size_t>(unique ? 1 + length(rng) % 3 + 1 : length(rng)));
    if (unique && (key.size() == 1 || known(key))) continue;
    lines.push_back(key + "=" + std::to_string(value(rng)));
  }
  return lines;
}

// Entries as users type them: words of letters separated by blanks.
std::string Phrase(std::mt19937& rng, std::size_t bytes) {
  std::uniform_int_distribution<int> wordLength(2, 10);
  std::string s;
  while (s.size() < bytes) {
    if (!s.empty()) s += ' ';
    s += RandomLetters(rng, static_cast<std::size_t>(wordLength(rng)));
  }
  s.resize(bytes);
  return s;
}

// The ordering pass as first described: N bubble-sort passes over the lines, stripping
// both lines of every compared pair.
void LiteralOrderingPass(Lines lines) {
  auto keyLength = [](const std::string& line) {
    return engine::TextBefore(engine::StripText(line), "=").size();
  };
  const std::size_t n = lines.size();
  for (std::size_t pass = 0; pass < n; ++pass)
    for (std::size_t i = 0; i + 1 < n; ++i)
      if (keyLength(lines[i]) < keyLength(lines[i + 1])) std::swap(lines[i], lines[i + 1]);
  benchmark::DoNotOptimize(lines.data());
}

struct Data {
  std::string dir;
  std::string tablePath;
  Lines bigTable;
  engine::EvaluationTable table300;
  Lines texts;
  std::array<std::int16_t, 256> lut{};
  Lines entries;
  std::string wordListPath, rawPath;
  std::string shmDir;  // on tmpfs, for the CPU part of save and load
  engine::CompareFn compare = platform::localeCompare();
  engine::WordList unsortedList{compare}, sortedList{compare};
};

Data& TheData() {
  static Data data = [] {
    Data d;
    char templ[] = "/tmp/numoria-bench-XXXXXX";
    d.dir = ::mkdtemp(templ);
    char shm[] = "/dev/shm/numoria-bench-XXXXXX";
    const char* made = ::mkdtemp(shm);
    d.shmDir = made ? made : d.dir;
    d.bigTable = TableLines(engine::kMaxListEntries, false, 1);
    d.tablePath = d.dir + "/big.tab";
    engine::WriteLines(d.tablePath, d.bigTable);
    d.table300 = engine::EvaluationTable::FromLines(TableLines(300, true, 2));
    std::mt19937 rng(3);
    for (int i = 0; i < 1000; ++i) d.texts.push_back(Phrase(rng, engine::kMaxText));
    for (std::size_t b = 0; b < 256; ++b) d.lut[b] = static_cast<std::int16_t>(b * 7);
    std::uniform_int_distribution<int> len(3, 12), described(0, 1);
    for (std::size_t i = 0; i < engine::kMaxListEntries; ++i) {
      std::string text = RandomLetters(rng, static_cast<std::size_t>(len(rng)));
      if (described(rng)) text += " : " + Phrase(rng, 20);
      d.entries.push_back(engine::MakeWordEntry(d.table300.EvaluateText(text), text));
    }
    d.wordListPath = d.dir + "/big.wdb";
    d.rawPath = d.dir + "/raw.wdb";
    d.unsortedList.Assign(d.entries);
    d.sortedList = d.unsortedList;
    d.sortedList.SetSorted(true);
    return d;
  }();
  return data;
}

// As the workspace loads a table.
void LoadTable() {
  Data& d = TheData();
  std::string bytes;
  engine::ReadTextFile(d.tablePath, bytes);
  engine::EvaluationTable t;
  engine::EvaluationTable::FromBytes(bytes, t);
  benchmark::DoNotOptimize(t.TableKeys().data());
}

void ReadTableLines() {
  engine::LinesResult r = engine::ReadLines(TheData().tablePath);
  benchmark::DoNotOptimize(r.lines.data());
}

int EvaluateAll(bool literal) {
  Data& d = TheData();
  int sink = 0;
  for (const std::string& t : d.texts)
    sink += literal ? d.table300.EvaluateTextLiteral(t) : d.table300.EvaluateText(t);
  benchmark::DoNotOptimize(sink);
  return sink;
}

// The floor every scan is held against: one table lookup per byte of each text.
int LookupFloorOver(const Lines& texts, const std::array<std::int16_t, 256>& lut) {
  int sink = 0;
  for (const std::string& t : texts) {
    std::uint16_t sum = 0;
    for (char c : t) sum = static_cast<std::uint16_t>(sum + lut[static_cast<unsigned char>(c)]);
    sink += static_cast<std::int16_t>(sum);
  }
  benchmark::DoNotOptimize(sink);
  return sink;
}

int LookupFloor() {
  Data& d = TheData();
  return LookupFloorOver(d.texts, d.lut);
}

// Recalc without the windows: every entry evaluated and re-formed into a scratch list,
// the word list replaced by it and sorted.
void Recalc() {
  Data& d = TheData();
  engine::WordList list(d.compare);
  list.Assign(d.entries);
  Lines scratch;
  scratch.reserve(list.Count());
  for (std::string_view e : list.Items()) {
    std::int16_t value = 0;
    std::string entry = engine::RecalcEntry(d.table300, e, value);
    if (value != 0) scratch.push_back(std::move(entry));
  }
  list.Assign(scratch);
  list.SetSorted(true);
  benchmark::DoNotOptimize(list.Items().data());
}

void SortReference() {
  Data& d = TheData();
  Lines copy = d.entries;
  std::sort(copy.begin(), copy.end(),
            [&](const std::string& a, const std::string& b) { return d.compare(a, b) < 0; });
  benchmark::DoNotOptimize(copy.data());
}

// A save after the first of a run (the list is sorted by then) and the load that follows.
void SaveAndLoadWordList(bool onTmpfs = false) {
  Data& d = TheData();
  const std::string path = onTmpfs ? d.shmDir + "/big.wdb" : d.wordListPath;
  engine::SaveWordList(path, d.sortedList);
  engine::WordList loaded(d.compare);
  loaded.SetSorted(true);
  engine::LoadWordList(path, loaded);
  benchmark::DoNotOptimize(loaded.Items().data());
}

// The first save of a run, which sorts the list.
void FirstSave() {
  Data& d = TheData();
  engine::WordList list = d.unsortedList;  // keeps the program's comparison
  engine::SaveWordList(d.wordListPath, list);
}

void RawWriteAndRead(bool onTmpfs = false) {
  Data& d = TheData();
  static const std::string bytes = engine::JoinLines(d.entries);
  const std::string path = onTmpfs ? d.shmDir + "/raw.wdb" : d.rawPath;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
  f = std::fopen(path.c_str(), "rb");
  std::string back(bytes.size(), '\0');
  std::size_t got = std::fread(back.data(), 1, back.size(), f);
  std::fclose(f);
  benchmark::DoNotOptimize(got);
}

void BM_LoadTable(benchmark::State& s) {
  for (auto _ : s) LoadTable();
}
void BM_ReadTableLines(benchmark::State& s) {
  for (auto _ : s) ReadTableLines();
}
void BM_EvaluateText(benchmark::State& s) {
  for (auto _ : s) EvaluateAll(false);
  s.SetItemsProcessed(s.iterations() * static_cast<std::int64_t>(TheData().texts.size()));
}
void BM_EvaluateTextLiteral(benchmark::State& s) {
  for (auto _ : s) EvaluateAll(true);
  s.SetItemsProcessed(s.iterations() * static_cast<std::int64_t>(TheData().texts.size()));
}
void BM_LookupFloor(benchmark::State& s) {
  for (auto _ : s) LookupFloor();
}
void BM_Recalc(benchmark::State& s) {
  for (auto _ : s) Recalc();
}
void BM_SortReference(benchmark::State& s) {
  for (auto _ : s) SortReference();
}
void BM_SaveAndLoadWordList(benchmark::State& s) {
  for (auto _ : s) SaveAndLoadWordList(false);
}
void BM_RawWriteAndRead(benchmark::State& s) {
  for (auto _ : s) RawWriteAndRead(false);
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTableLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateTextLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadWordList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

struct Timing {
  double ours, reference;
};

double Seconds(const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the reference run in turns after one untimed pass each, so both see the same
// load on the machine and warm caches and allocator; the minimum of each is kept, the
// figure least disturbed by the rest of the machine.
Timing Interleaved(const std::function<void()>& ours, const std::function<void()>& reference,
                   int repeats = 15) {
  ours();
  reference();
  Timing best{1e9, 1e9};
  for (int i = 0; i < repeats; ++i) {
    best.ours = std::min(best.ours, Seconds(ours));
    best.reference = std::min(best.reference, Seconds(reference));
  }
  return best;
}

// EvaluateText over every shape of the matrix against one lookup per byte of the same
// texts. With NUMORIA_SCAN_SHAPES set, only the shapes whose description holds it, and
// nothing after them (for comparing builds shape by shape).
void ScanMatrix(std::vector<bench::Row>& rows) {
  std::array<std::int16_t, 256> lut{};
  for (std::size_t b = 0; b < 256; ++b) lut[b] = static_cast<std::int16_t>(b * 7);
  std::size_t absent = 0;
  unsigned seed = 100;
  for (const tableshapes::Shape& shape : tableshapes::Matrix()) {
    const tableshapes::Generated g = tableshapes::Generate(shape, ++seed);
    if (!g.exists) {
      ++absent;
      continue;
    }
    const engine::EvaluationTable table = engine::EvaluationTable::FromKeys(g.keys, g.values);
    if (const char* only = std::getenv("NUMORIA_SCAN_SHAPES");
        only && tableshapes::Describe(table, shape.script).find(only) == std::string::npos)
      continue;
    const Lines texts = tableshapes::Texts(g, 200, seed);
    for (std::size_t i = 0; i < 8; ++i)
      if (table.EvaluateText(texts[i]) != table.EvaluateTextLiteral(texts[i]))
        std::fprintf(stderr, "fast scan disagrees on %s\n",
                     tableshapes::Describe(table, shape.script).c_str());
    const Timing t = Interleaved(
        [&] {
          int sink = 0;
          for (const std::string& s : texts) sink += table.EvaluateText(s);
          benchmark::DoNotOptimize(sink);
        },
        [&] { LookupFloorOver(texts, lut); }, 301);
    rows.push_back({"scan " + tableshapes::Describe(table, shape.script), t.ours, t.reference,
                    "one lookup per byte, 200 texts", 4});
  }
  // What one read per byte costs where the table outgrows the core's own caches, as the
  // dense tables and trap records of the largest shapes do: no scan over such a table
  // can come nearer the floor than this.
  {
    const Lines texts = tableshapes::Texts(tableshapes::Generate({26, 1, 2, 20}, 1), 200, 1);
    for (std::size_t kib : {std::size_t{256}, std::size_t{1024}}) {
      std::vector<std::uint32_t> table(kib * 1024 / sizeof(std::uint32_t));
      std::mt19937 rng(7);
      for (std::uint32_t& v : table) v = static_cast<std::uint32_t>(rng());
      const std::uint32_t mask = static_cast<std::uint32_t>(table.size() - 1);
      const Timing t = Interleaved(
          [&] {
            std::uint32_t sink = 0;
            for (const std::string& s : texts) {
              std::uint32_t q = 0;
              for (char c : s)
                sink += table[(static_cast<unsigned char>(c) * 2654435761u + ++q * 40503u) & mask];
            }
            benchmark::DoNotOptimize(sink);
          },
          [&] { LookupFloorOver(texts, lut); }, 301);
      rows.push_back({"  one read per byte from " + std::to_string(kib) + " KiB at random", t.ours,
                      t.reference, "one lookup per byte, 200 texts", 0});
    }
  }
  std::printf(
      "scan matrix: %zu shapes no table can have (more bytes than the keys hold, or "
      "more keys than the lengths and bytes allow) left out\n",
      absent);
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  Data& d = TheData();
  if (EvaluateAll(false) != EvaluateAll(true)) std::fprintf(stderr, "fast scan disagrees\n");

  std::vector<bench::Row> rows;
  ScanMatrix(rows);
  bench::PrintTable(rows);
  rows.clear();
  if (std::getenv("NUMORIA_SCAN_SHAPES")) return 0;

  // The load of the table in path, then after(table), against reading the same file into
  // its lines.
  const auto timeLoad = [](const std::string& path, auto after) {
    return Interleaved(
        [&] {
          std::string bytes;
          engine::ReadTextFile(path, bytes);
          engine::EvaluationTable t;
          engine::EvaluationTable::FromBytes(bytes, t);
          after(t);
        },
        [&] {
          engine::LinesResult r = engine::ReadLines(path);
          benchmark::DoNotOptimize(r.lines.data());
        },
        31);
  };
  const auto keysKept = [](const engine::EvaluationTable& t) {
    benchmark::DoNotOptimize(t.TableKeys().data());
  };
  // Table load at three sizes; the floor reads the same file into its lines.
  for (std::size_t count : {std::size_t{1000}, std::size_t{4096}, engine::kMaxListEntries}) {
    const std::string path = d.dir + "/load" + std::to_string(count) + ".tab";
    Lines lines(d.bigTable.begin(), d.bigTable.begin() + static_cast<std::ptrdiff_t>(count));
    engine::WriteLines(path, lines);
    engine::EvaluationTable shown = engine::EvaluationTable::FromLines(lines);
    const Timing load = timeLoad(path, keysKept);
    rows.push_back({"table load, " + std::to_string(count) + " lines (" +
                        tableshapes::Describe(shown, tableshapes::Script::Bytes) + ")",
                    load.ours, load.reference, "reading the lines", 3});
    // The scan is built on the first evaluation; shown here so its cost is not hidden.
    const Timing first = timeLoad(path, [](const engine::EvaluationTable& t) {
      benchmark::DoNotOptimize(t.EvaluateText("a"));
    });
    rows.push_back({"  and its first evaluation (builds the scan)", first.ours, first.reference,
                    "reading the lines", 0});
  }
  const double n = static_cast<double>(d.bigTable.size());
  Lines sample(d.bigTable.begin(), d.bigTable.begin() + 2048);
  const double literal2048 = bench::MedianSeconds([&] { LiteralOrderingPass(sample); }, 3);
  rows.push_back({"table load, 16368 lines", rows[rows.size() - 2].ours,
                  literal2048 * (n / 2048.0) * (n / 2048.0),
                  "ordering pass, 2048 lines x (N/2048)^2", 0});
  // The same 16368 lines with Hebrew keys: a UTF-8 table, and one that a stray Latin-1
  // byte on its last line leaves 8-bit, the line that is not UTF-8 looked for to the end.
  Lines hebrew = d.bigTable;
  for (std::string& line : hebrew) {
    std::string spelled;
    for (char c : line)
      spelled += c >= 'a' && c <= 'z' ? tableshapes::Utf8(static_cast<char32_t>(0x05D0 + (c - 'a')))
                                      : std::string(1, c);
    line = std::move(spelled);
  }
  Lines stray = hebrew;
  stray.back() += " \xE9";
  for (const auto& [what, lines] : {std::pair<const char*, const Lines*>{"UTF-8", &hebrew},
                                    {"8-bit, a stray byte last", &stray}}) {
    const std::string path = d.dir + "/hebrew.tab";
    engine::WriteLines(path, *lines);
    const Timing load = timeLoad(path, keysKept);
    rows.push_back({std::string("table load, 16368 lines, Hebrew keys, ") + what, load.ours,
                    load.reference, "reading the lines", 3});
  }

  const std::string shape =
      " (" + tableshapes::Describe(d.table300, tableshapes::Script::Bytes) + ", 16368 entries)";
  const Timing recalc = Interleaved(Recalc, SortReference);
  rows.push_back({"recalc and sort" + shape, recalc.ours, recalc.reference,
                  "std::sort, program's comparison", 5});
  const Timing save =
      Interleaved([] { SaveAndLoadWordList(false); }, [] { RawWriteAndRead(false); });
  rows.push_back({"word list save and load" + shape, save.ours, save.reference,
                  "raw write (fsync) and read", 3});
  // The CPU part: the same calls on tmpfs, where the flush to disk costs nothing.
  const Timing cpu = Interleaved([] { SaveAndLoadWordList(true); }, [] { RawWriteAndRead(true); });
  rows.push_back({"word list save and load, CPU part" + shape, cpu.ours, cpu.reference,
                  "raw write and read, on tmpfs", 4});
  const Timing first = Interleaved(FirstSave, [] { RawWriteAndRead(false); });
  rows.push_back({"first save of a run (sorts)" + shape, first.ours, first.reference,
                  "raw write (fsync) and read", 0});
  bench::PrintTable(rows);

  std::error_code ec;
  std::filesystem::remove_all(d.dir, ec);
  std::filesystem::remove_all(d.shmDir, ec);
  return 0;
}
