// A host for feature tests: a workspace over a temporary program directory, the two
// table lists, the list editor, and a record of what the commands asked of the window.
#pragma once

#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/file_list_box.h"
#include "tables/list_editor.h"

namespace testing_support {

class FakeHost : public host::Host {
 public:
  // subdir: the program directory is that folder of the temporary one (a UTF-8 name, say).
  explicit FakeHost(const char* subdir = nullptr);
  ~FakeHost() override;

  // A file in the program directory, written as given.
  std::string WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  std::string PathOf(const std::string& name) const;

  engine::Workspace& workspace() override { return workspaceState; }
  const engine::Workspace& workspace() const { return workspaceState; }
  std::string programDir() const override { return dir_; }
  QWidget* parentWindow() override { return &window; }
  void enterBusy() override;
  void leaveBusy() override;
  void reportProgress(double percent) override;
  bool beginCommand() override;
  void endCommand() override;
  engine::LoadResult loadActiveTable() override;
  bool saveWordListIfPresent() override;
  void setEntryBoxText(const QString& text) override;
  void runCalc() override;
  void refreshTableLists() override;
  std::string refreshTableListsAfterDelete() override;
  void selectActiveTable(const std::string& path) override;
  std::vector<std::string> selectedReportTables() const override;
  void refreshSavedReports() override;
  tables::ListEditor& listEditor() override { return *editor; }
  bool isPadOpen(host::PadKind kind) const override { return padOpen[Index(kind)]; }
  void setPadOpen(host::PadKind kind, bool open) override { padOpen[Index(kind)] = open; }

  static std::size_t Index(host::PadKind kind) { return static_cast<std::size_t>(kind); }

  engine::Workspace workspaceState;
  QWidget window;
  platform::FileListBox* activeList;  // children of window
  platform::FileListBox* reportList;
  std::unique_ptr<tables::ListEditor> editor;
  std::function<void()> onReportSaved;  // what the saved-reports window would do
  int reportsSaved = 0;
  bool padOpen[3] = {false, false, false};

  // What happened.
  QString entryBox;   // the text the entry box was given
  std::string entry;  // the same in Latin-1, as the 8-bit tables take it
  int disableCalls = 0;
  int enableCalls = 0;
  bool busy = false;
  int commandDepth = 0;
  int refusedCommands = 0;
  std::vector<double> meter;  // every percent handed to reportProgress
  // Runs inside reportProgress, where the real window lets events (other commands) run.
  std::function<void(double)> onMeter;
  std::vector<std::string> calcs;  // the entry text at each runCalc
  std::vector<engine::LoadResult> loads;

 private:
  QTemporaryDir tmp_;
  std::string dir_;
};

}  // namespace testing_support
