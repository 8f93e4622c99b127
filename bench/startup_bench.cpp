// Start-up to an idle main window (simple.tab and a full word list beside it) against a Qt
// program that shows one empty window, both as processes of their own; then Calc on a
// 255-character entry under a 300-key table against one frame of a 60 Hz screen.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <tuple>

#include "bench_common.h"
#include "shell/application.h"
#include "shell/main_window.h"

extern char** environ;

namespace {

struct ChildRun {
  double seconds = 0;
  long peakKb = 0;
};

ChildRun RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "child %s failed\n", args[1].c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string DefaultTable() {
  std::string t;
  for (int i = 0; i < 26; ++i)
    t += std::string(1, char('a' + i)) + "=" + std::to_string(i + 1) + "\r\n";
  return t;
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

void CompareStartUp(const std::string& self) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString();
  WriteFile(dir + "/simple.tab", DefaultTable());
  WriteFile(dir + "/simple.wdb", FullWordList());
  const std::string settings = dir + "/numoria.INI";

  std::vector<double> oursTime, refTime, labelTime, oursMem, refMem, labelMem;
  RunChild({self, "--child-reference"});  // warm the caches for all three
  RunChild({self, "--child-label"});
  RunChild({self, "--child-numoria", dir, settings});
  for (int i = 0; i < 11; ++i) {
    ChildRun r = RunChild({self, "--child-reference"});
    ChildRun l = RunChild({self, "--child-label"});
    ChildRun o = RunChild({self, "--child-numoria", dir, settings});
    refTime.push_back(r.seconds);
    refMem.push_back(double(r.peakKb));
    labelTime.push_back(l.seconds);
    labelMem.push_back(double(l.peakKb));
    oursTime.push_back(o.seconds);
    oursMem.push_back(double(o.peakKb));
  }
  const double ours = Median(oursTime);
  // The second reference draws one line of text: what the font system alone costs to start.
  bench::PrintTable({{"start-up to idle main window, 16,368 words", ours, Median(refTime),
                      "Qt program, one empty window", 1.5},
                     {"start-up to idle main window, 16,368 words", ours, Median(labelTime),
                      "Qt program, one label", 0}});
  const double om = Median(oursMem) / 1024;
  for (const auto& [mem, name, goal] :
       {std::tuple{Median(refMem) / 1024, "Qt program, one empty window", 1.3},
        std::tuple{Median(labelMem) / 1024, "Qt program, one label", 0.0}}) {
    std::printf("%-44s %10.1fMB %10.1fMB %-34s %8.2f %6.1f %s\n", "peak memory of the process", om,
                mem, name, om / mem, goal, goal <= 0 ? "" : (om / mem <= goal ? "ok" : "MISSED"));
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

// Both children stop as soon as they are idle, so the figure is the start-up alone, not the
// shutdown (which writes the settings and the word list).
void ExitWhenIdle() {
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child-reference") == 0) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &app, ExitWhenIdle);
    return app.exec();
  }
  if (argc >= 2 && std::strcmp(argv[1], "--child-label") == 0) {
    QApplication app(argc, argv);
    QLabel window("Numoria");
    window.show();
    QTimer::singleShot(0, &app, ExitWhenIdle);
    return app.exec();
  }
  if (argc >= 4 && std::strcmp(argv[1], "--child-numoria") == 0) {
    shell::StartOptions options{argv[2], argv[3], ExitWhenIdle};
    return shell::RunApplicationWith(1, argv, options);
  }

  // On a desktop (DISPLAY set) both programs start on the real window system, as a user
  // sees them; elsewhere offscreen.
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char self[4096] = {};
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  CompareStartUp(self);

  QApplication app(argc, argv);
  CompareCalcWithAFrame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
