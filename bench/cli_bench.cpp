// The command line as a process: --eval over standard input of 100,000 entries of 255 bytes
// with a 300-key table against the same evaluations inside the engine (table load and output
// included), and the start-up of `numoria --version` against a program on Qt Core alone.
#ifdef NUMORIA_MINIMAL_CORE_APP

#include <QCoreApplication>
#include <cstdio>

// Reference half of the start-up comparison: with the macro defined, this source builds a program
// that only constructs a QCoreApplication and prints one line, so its run time is mostly process
// start and library loading.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::puts("minimal 1.65");
  return 0;
}

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <random>

#include "bench_common.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/text.h"

extern char** environ;

namespace {

constexpr int kEntries = 100000;

// Wall time of one run of args, standard input from inputPath, output to /dev/null.
double RunProcess(const std::vector<std::string>& args, const std::string& inputPath) {
  // The redirections are carried out in the child, so the benchmark's own input and output stay as
  // they are; standard error is still inherited and shows the child's messages.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  // The pointers borrow the strings in args, which must outlive the spawn; the list has to end in
  // a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // No PATH search is made, so args[0] must be a path to the program.
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  // Blocks until the child exits, so the measured time covers its whole life, loading and teardown
  // included.
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&files);
  // A run that fails early would pass for a fast one, so it ends the benchmark instead of being
  // counted.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

// Sorts its own copy. The list must not be empty; the odd counts used here, 5 and 41, have a true
// middle element.
double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void CompareEvalOverInput(const std::string& dir) {
  std::mt19937 rng(11);
  std::string table;
  for (int i = 0; i < 300; ++i) {
    std::string key;
    // Key lengths cycle through 1, 2 and 3 letters as i goes 0, 1, 2.
    for (int k = 0, n = 1 + i % 3; k < n; ++k) key += char('a' + rng() % 26);
    table += key + "=" + std::to_string(1 + rng() % 400) + "\r\n";
  }
  const std::string tablePath = dir + "/keys.tab";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(tablePath, std::ios::binary) << table;
  std::string input;
  // 255 letters and a newline make 256 bytes an entry, 25,600,000 in all.
  input.reserve(kEntries * 256);
  for (int i = 0; i < kEntries; ++i) {
    for (int k = 0; k < 255; ++k) input += char('a' + rng() % 26);
    input += '\n';
  }
  const std::string inputPath = dir + "/input.txt";
  std::ofstream(inputPath, std::ios::binary) << input;

  // The engine alone: load the table, evaluate each line as Calc does, form the output.
  const double engine = bench::MedianSeconds(
      [&] {
        std::string bytes;
        engine::ReadTextFile(tablePath, bytes);
        engine::EvaluationTable t;
        engine::EvaluationTable::FromBytes(bytes, t);
        std::string out;
        std::size_t pos = 0;
        while (pos < input.size()) {
          // Every entry ends in a newline, so the search always succeeds and the last step leaves
          // pos equal to the input's size.
          const std::size_t end = input.find('\n', pos);
          const std::string entry = engine::Cut(std::string_view(input).substr(pos, end - pos));
          out += std::to_string(t.EvaluateText(engine::TextBefore(entry, ":")));
          out += '\n';
          pos = end + 1;
        }
        benchmark::DoNotOptimize(out.data());
      },
      5);
  const std::vector<std::string> args{NUMORIA_EXE, "--eval", "--table", tablePath};
  RunProcess(args, inputPath);  // warm the caches
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(RunProcess(args, inputPath));
  bench::PrintTable({{"--eval, 100,000 x 255 bytes, 300 keys", MedianOf(runs), engine,
                      "the same inside the engine", 3.0}});
}

void CompareStartUp(const std::string& dir) {
  const std::string none = dir + "/empty";
  std::ofstream(none, std::ios::binary) << "";
  const std::vector<std::string> ours{NUMORIA_EXE, "--version"};
  const std::vector<std::string> minimal{MINIMAL_EXE};
  RunProcess(ours, none);
  RunProcess(minimal, none);
  std::vector<double> o, m;
  // The two programs alternate so that a change in machine load falls on both.
  for (int i = 0; i < 41; ++i) {
    o.push_back(RunProcess(ours, none));
    m.push_back(RunProcess(minimal, none));
  }
  bench::PrintTable({{"start-up of numoria --version", MedianOf(o), MedianOf(m),
                      "QCoreApplication program", 1.2}});
}

}  // namespace

int main() {
  // Deletes the directory when main returns, so it must outlive both comparisons.
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString();
  CompareEvalOverInput(dir);
  CompareStartUp(dir);
  return 0;
}

#endif
