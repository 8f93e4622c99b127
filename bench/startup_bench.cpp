// Start-up of the numoria executable as a user runs it (no arguments: it opens the window
// module), to its main window painted and idle with simple.tab and 16,368 words beside it,
// against minimal Qt Widgets programs showing one window, each a process of its own, offscreen
// and, when DISPLAY is set, on that X server. A preloaded probe ends each process at the same
// point. Then Calc on a 255-character entry under a 300-key table against one frame of a 60 Hz
// screen.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "bench_common.h"
#include "shell/main_window.h"

extern char** environ;

namespace {

struct ChildRun {
  double seconds = 0;  // to the probe's stop
  double reaped = 0;   // to the process reaped, its tear-down included
  long peakKb = 0;
};

// One run of args with extra (NAME=value) put before the inherited environment. stopped: where
// the probe notes the moment it ended the process; the run ends there, before the kernel's
// tear-down of the process, else when the process is reaped.
ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& extra,
                  const std::string& stopped = {}) {
  if (!stopped.empty()) ::unlink(stopped.c_str());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : extra) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto reaped = std::chrono::steady_clock::now();
  auto end = reaped;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "child %s %s failed\n", args[0].c_str(),
                 args.size() > 1 ? args[1].c_str() : "");
    std::exit(1);
  }
  // steady_clock is the monotonic clock the probe reads.
  long long ns = 0;
  if (!stopped.empty() && std::ifstream{stopped} >> ns)
    end = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
  return {std::chrono::duration<double>(end - start).count(),
          std::chrono::duration<double>(reaped - start).count(), usage.ru_maxrss};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FullWordList() {
  std::string w;
  std::mt19937 rng(7);
  for (int i = 0; i < 16368; ++i) {
    std::string word;
    for (int k = 0, n = 4 + int(rng() % 9); k < n; ++k) word += char('a' + rng() % 26);
    char field[16];
    std::snprintf(field, sizeof field, "%05d", int(rng() % 400) + 1);
    w += std::string(field) + "=" + word + " : entry " + std::to_string(i) + "\r\n";
  }
  return w;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A portable copy of the program: the executable, its window module, simple.tab and a full
// word list in one folder; its settings, data and runtime folders beside it, never the user's.
// In a temporary folder, or in `at` (which must not exist yet) to be kept.
struct Installation {
  QTemporaryDir tmp;
  std::string root;
  std::string executable;
  std::vector<std::string> environment;

  explicit Installation(const std::string& at = {})
      : root(at.empty() ? tmp.path().toStdString() : at) {
    namespace fs = std::filesystem;
    fs::create_directory(root);
    const std::string program = root + "/numoria";
    for (const char* dir : {"/numoria", "/config", "/data", "/runtime"}) {
      fs::create_directory(root + dir);
    }
    chmod((root + "/runtime").c_str(), 0700);
    executable = program + "/numoria";
    // Another build's folder (STARTUP_BENCH_BIN) compares a change with what came before.
    const char* other = std::getenv("STARTUP_BENCH_BIN");
    fs::copy_file(other ? std::string(other) + "/numoria" : NUMORIA_EXE, executable);
    fs::copy_file(other ? std::string(other) + "/numoria-window.so" : NUMORIA_WINDOW_MODULE,
                  program + "/numoria-window.so");
    fs::copy_file(NUMORIA_SIMPLE_TAB, program + "/simple.tab");
    WriteFile(program + "/simple.wdb", FullWordList());
    WriteFile(root + "/config/numoria.INI", "[Tables]\r\nLast Table=simple.tab\r\n");
    environment = {"XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data",
                   "XDG_RUNTIME_DIR=" + root + "/runtime",
                   std::string("LD_PRELOAD=") + STARTUP_PROBE};
  }
};

struct Program {
  const char* name;
  std::vector<std::string> args;
  const char* window;  // the class whose first paint ends the run
};

void CompareStartUp(const Installation& install, const char* platform) {
  const Program programs[] = {
      {"numoria, simple.tab, 16,368 words", {install.executable}, "QMainWindow"},
      {"Qt program, entry box and a line of text", {STARTUP_REFERENCE, "entry"}, "QWidget"},
      {"Qt program, one empty window", {STARTUP_REFERENCE, "empty"}, "QWidget"},
      {"Qt program, one line of text", {STARTUP_REFERENCE, "label"}, "QWidget"},
  };
  constexpr std::size_t kPrograms = std::size(programs);
  std::vector<double> seconds[kPrograms], reaped[kPrograms], peakKb[kPrograms];
  const auto run = [&](std::size_t i) {
    std::vector<std::string> env = install.environment;
    env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    env.push_back(std::string("NUMORIA_PROBE_WINDOW=") + programs[i].window);
    const std::string stopped = install.root + "/stopped";
    env.push_back("NUMORIA_PROBE_STOPPED=" + stopped);
    return RunChild(programs[i].args, env, stopped);
  };
  for (std::size_t i = 0; i < kPrograms; ++i) run(i);  // warm the caches for all
  constexpr int kRounds = 31;
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < kPrograms; ++i) {
      const ChildRun r = run(i);
      seconds[i].push_back(r.seconds);
      reaped[i].push_back(r.reaped);
      peakKb[i].push_back(double(r.peakKb));
    }
  }
  std::printf("\nstart-up on %s (median of %d runs)\n", platform, kRounds);
  const double ours = Median(seconds[0]);
  std::vector<bench::Row> rows;
  for (std::size_t i = 1; i < kPrograms; ++i)
    rows.push_back({"start-up to idle main window", ours, Median(seconds[i]), programs[i].name,
                    i == 1 ? 1.2 : 0});
  // A busy machine only ever adds time: the fastest runs show how far the medians moved.
  rows.push_back({"  the fastest run of each",
                  *std::min_element(seconds[0].begin(), seconds[0].end()),
                  *std::min_element(seconds[1].begin(), seconds[1].end()), programs[1].name, 0});
  rows.push_back({"  and the process's tear-down (to reaped)", Median(reaped[0]), Median(reaped[1]),
                  programs[1].name, 0});
  bench::PrintTable(rows);
  const double om = Median(peakKb[0]) / 1024;
  for (std::size_t i = 1; i < kPrograms; ++i) {
    const double mem = Median(peakKb[i]) / 1024;
    const double goal = i == 1 ? 1.15 : 0;
    std::printf("%-44s %10.1fMB %10.1fMB %-34s %8.3g %6.2f %s\n", "peak memory of the process", om,
                mem, programs[i].name, om / mem, goal,
                goal <= 0 ? "" : (om / mem <= goal ? "ok" : "MISSED"));
  }
  std::fflush(stdout);
}

// Calc as the user runs it: the button's handler with a 255-byte entry, 300 keys.
class CalcFixture {
 public:
  CalcFixture() {
    const std::string dir = tmp_.path().toStdString();
    std::mt19937 rng(11);
    std::string table;
    for (int i = 0; i < 300; ++i) {
      std::string key;
      for (int k = 0, n = 1 + i % 3; k < n; ++k) key += char('a' + rng() % 26);
      table += key + "=" + std::to_string(1 + rng() % 400) + "\r\n";
    }
    WriteFile(dir + "/keys.tab", table);
    WriteFile(dir + "/numoria.INI", "[Tables]\r\nLast Table=" + dir + "/keys.tab\r\n");
    std::string entry;
    while (entry.size() < 255) entry += char('a' + rng() % 26);
    window_ = std::make_unique<shell::MainWindow>(dir, dir + "/numoria.INI");
    window_->setEntryText(entry);
  }
  void Calc() {
    window_->runCalc();
    if (++calls_ % 256 == 0)
      window_->findChild<QComboBox*>(QStringLiteral("AlphaSource"))
          ->clear();  // the history must not grow on
  }

 private:
  QTemporaryDir tmp_;
  std::unique_ptr<shell::MainWindow> window_;
  int calls_ = 0;
};

void BM_Calc255On300Keys(benchmark::State& state) {
  CalcFixture calc;
  for (auto _ : state) calc.Calc();
}
BENCHMARK(BM_Calc255On300Keys);

void CompareCalcWithAFrame() {
  CalcFixture calc;
  constexpr int kBatch = 200;
  const double seconds = bench::MedianSeconds([&] {
                           for (int i = 0; i < kBatch; ++i) calc.Calc();
                         }) /
                         kBatch;
  bench::PrintTable(
      {{"Calc, 255-byte entry, 300-key table", seconds, 1.0 / 60, "one frame at 60 Hz", 1.0}});
}

}  // namespace

int main(int argc, char** argv) {
  // --install DIR: only the installation, kept, with the environment to run it under (one
  // NAME=value a line), for profiling a start by hand (bench/startup_profile.sh).
  if (argc == 3 && std::strcmp(argv[1], "--install") == 0) {
    if (std::filesystem::exists(argv[2])) {
      std::fprintf(stderr, "%s is there already\n", argv[2]);
      return 1;
    }
    const Installation install(argv[2]);
    std::string lines;
    for (const std::string& e : install.environment) lines += e + "\n";
    lines += std::string("STARTUP_REFERENCE=") + STARTUP_REFERENCE + "\n";
    WriteFile(install.root + "/environment", lines);
    return 0;
  }
  {
    const Installation install;
    CompareStartUp(install, "offscreen");
    if (std::getenv("DISPLAY")) CompareStartUp(install, "xcb");
  }
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  CompareCalcWithAFrame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
