// Recalc of a full word list (16,368 entries, 300-key table) through the command, with a
// meter that lets events run and repaints a real box meter, against the engine alone
// doing the same work (evaluate, re-form, sort with the same comparison). Then New on a
// table of 16,368 lines: how long the window goes without the meter moving.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <random>

#include "bench_common.h"
#include "engine/file_io.h"
#include "engine/word_entry.h"
#include "engine/workspace.h"
#include "host/host.h"
#include "platform/collation.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "shell/busy_state.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"
#include "tables/recalculation.h"
#include "tables/table_commands.h"
#include "widgets/box_meter.h"

namespace {

constexpr std::size_t kEntries = 16368;
constexpr int kKeys = 300;

// The main window as far as the table commands see it: its meter lets pending events run
// as the main window's does (at most once a frame, by the window's own busy rules), then
// sets a real box meter.
class BenchHost : public host::Host {
 public:
  explicit BenchHost(const std::string& dir)
      : workspaceState(platform::localeCompare()), dir_(dir), editor_(&window) {
    window.resize(474, 290);
    meter = new widgets::BoxMeter(&window);
    meter->setBounds(352, 6, 89, 14);
    activeList_ = new platform::FileListBox(&window);
    activeList_->setMask("*.tab");
    activeList_->setDirectory(dir);
    reportList_ = new platform::FileListBox(&window);
    reportList_->setMask("*.tab");
    reportList_->setMultiSelect(true);
    reportList_->setDirectory(dir);
    window.show();
  }

  engine::Workspace& workspace() override { return workspaceState; }
  std::string programDir() const override { return dir_; }
  QWidget* parentWindow() override { return &window; }
  void enterBusy() override {}
  void leaveBusy() override { meter->setProgress(0); }
  void reportProgress(double percent) override {
    if (busy_.shouldLetEventsRun()) QCoreApplication::processEvents();
    const auto now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - lastMeter);
    lastMeter = now;
    ++meterCalls;
    const int p = static_cast<int>(percent);
    if (p >= 0 && p <= 100) meter->setProgress(p);
  }
  bool beginCommand() override { return !inCommand_ && (inCommand_ = true); }
  void endCommand() override { inCommand_ = false; }
  engine::LoadResult loadActiveTable() override {
    return workspaceState.LoadEvalTable(dir_, [this](double p) { reportProgress(p); });
  }
  bool saveWordListIfPresent() override {
    if (!engine::FileExists(workspaceState.activeWordListFile)) return true;
    return workspaceState.SaveWordList() != engine::SaveResult::WriteFailed;
  }
  void setEntryBoxText(const QString&) override {}
  void runCalc() override {}
  void refreshTableLists() override {
    activeList_->refresh();
    reportList_->refresh();
  }
  std::string refreshTableListsAfterDelete() override {
    const int place = std::max(activeList_->itemIndex(), 0);
    refreshTableLists();
    return activeList_->fullName(place);
  }
  void selectActiveTable(const std::string& path) override {
    activeList_->setItemIndex(activeList_->rowOf(path));
  }
  std::vector<std::string> selectedReportTables() const override { return {}; }
  void refreshSavedReports() override {}
  tables::ListEditor& listEditor() override { return editor_; }
  bool isPadOpen(host::PadKind kind) const override { return pads_[static_cast<int>(kind)]; }
  void setPadOpen(host::PadKind kind, bool open) override { pads_[static_cast<int>(kind)] = open; }

  void StartClock() {
    clock.start();
    lastMeter = 0;
    longestGap = 0;
    meterCalls = 0;
  }

  engine::Workspace workspaceState;
  QWidget window;
  widgets::BoxMeter* meter;
  QElapsedTimer clock;
  qint64 lastMeter = 0;
  qint64 longestGap = 0;
  long meterCalls = 0;

 private:
  std::string dir_;
  tables::ListEditor editor_;
  platform::FileListBox* activeList_;
  platform::FileListBox* reportList_;
  bool inCommand_ = false;
  bool pads_[3] = {};
  shell::BusyState busy_;
};

// 300 lower-case keys of one to three letters, values 1..300.
std::vector<std::string> TableLines() {
  std::vector<std::string> lines;
  std::mt19937 rng(7);
  std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (char c : letters) lines.push_back(std::string(1, c) + "=" + std::to_string(c - 'a' + 1));
  while (lines.size() < kKeys) {
    std::string key(2 + rng() % 2, 'a');
    for (char& c : key) c = letters[rng() % 26];
    lines.push_back(key + "=" + std::to_string(lines.size() + 1));
  }
  return lines;
}

// Words with stale values, some with descriptions, a few worth nothing.
std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  std::mt19937 rng(11);
  for (std::size_t i = 0; i < kEntries; ++i) {
    std::string word(3 + rng() % 10, 'a');
    for (char& c : word) c = static_cast<char>('a' + rng() % 26);
    if (i % 97 == 0) word = "123";
    std::string entry = engine::FormatValueField(static_cast<int>(rng() % 5000)) + "=" + word;
    if (i % 3 == 0) entry += " : note " + std::to_string(i);
    entries.push_back(entry);
  }
  return entries;
}

// Median of the timed part over repeats, each after an untimed setup.
double Median(const std::function<void()>& setup, const std::function<void()>& run,
              int repeats = 7) {
  std::vector<double> t;
  for (int i = 0; i < repeats; ++i) {
    setup();
    QElapsedTimer timer;
    timer.start();
    run();
    t.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void BM_Recalc(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    BenchHost host(dir.path().toStdString());
    host.workspaceState.table = engine::EvaluationTable::FromLines(TableLines());
    const std::vector<std::string> entries = Entries();
    tables::NewTableDialog unusedDialog(dir.path().toStdString());
    tables::TableCommands commands(host, unusedDialog);
    engine::WordList& list = host.workspaceState.wordList;

    std::vector<bench::Row> rows;
    for (bool sorted : {false, true}) {
      auto setup = [&] {
        list.SetSorted(false);
        list.Assign(entries);
        list.SetSorted(sorted);
      };
      const double ours = Median(setup, [&] { commands.recalculate(); });
      // The engine alone: the same evaluation, re-forming and ordering, no window.
      const engine::CompareFn& compare = list.Compare();
      std::vector<std::string> copy;
      const double reference = Median(
          [&] {
            setup();
            copy = list.ItemStrings();
          },
          [&] {
            std::vector<std::string> out;
            out.reserve(copy.size());
            for (const std::string& e : copy) {
              std::int16_t value = 0;
              std::string entry = engine::RecalcEntry(host.workspaceState.table, e, value);
              if (value != 0) out.push_back(std::move(entry));
            }
            std::stable_sort(
                out.begin(), out.end(),
                [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
            benchmark::DoNotOptimize(out);
          });
      rows.push_back(
          {sorted ? "Recalc 16,368 entries, list sorted" : "Recalc 16,368 entries, list unsorted",
           ours, reference, "engine: evaluate + re-form + sort", 3.0});
    }
    bench::PrintTable(rows);

    // New from a base table of 16,368 lines with its words: load and recalculation move the
    // meter; the longest stretch without a meter call is what the user waits for input.
    std::vector<std::string> big = TableLines();
    while (big.size() < kEntries) big.push_back("; comment line " + std::to_string(big.size()));
    engine::WriteLines(dir.filePath(QStringLiteral("big.tab")).toStdString(), big);
    engine::WriteLines(dir.filePath(QStringLiteral("big.wdb")).toStdString(), entries);
    tables::NewTableDialog frmNew(dir.path().toStdString());
    tables::TableCommands newCommands(host, frmNew);
    platform::setInputResponder([](const QString&, const QString&, const QString&) {
      return std::optional<QString>(QStringLiteral("copy"));
    });
    platform::setMessageResponder([](const platform::MessageRequest&) { return true; });
    platform::setModalHook([&](QDialog* d) {
      if (d == &frmNew) {
        // The dialog builds its controls at its first show, so they exist only here.
        frmNew.findChild<QCheckBox*>(QStringLiteral("cbNCopyWDB"))->setChecked(true);
        auto* tableList =
            frmNew.findChild<platform::FileListBox*>(QStringLiteral("flbNAvailableTables"));
        for (int i = 0; i < tableList->count(); ++i)
          if (tableList->itemName(i) == "big.tab") tableList->setItemIndex(i);
      }
      return 0;
    });
    host.StartClock();
    newCommands.newTable();
    const double total = static_cast<double>(host.clock.nsecsElapsed()) * 1e-9;
    const qint64 tail = host.clock.nsecsElapsed() - host.lastMeter;
    std::printf(
        "New from a 16,368-line table with 16,368 words: %.1f ms, %ld meter calls, longest "
        "gap between them %.1f ms (%.1f ms after the last), %zu words kept\n",
        total * 1e3, host.meterCalls, static_cast<double>(host.longestGap) * 1e-6,
        static_cast<double>(tail) * 1e-6, host.workspaceState.wordList.Count());
    platform::setInputResponder({});
    platform::setMessageResponder({});
    platform::setModalHook({});
  }
}
BENCHMARK(BM_Recalc)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
