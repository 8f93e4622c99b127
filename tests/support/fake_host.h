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
  FakeHost();
  ~FakeHost() override;

  // A file in the program directory, written as given.
  std::string WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  std::string PathOf(const std::string& name) const;

  engine::Workspace& Workspace() override { return workspace; }
  std::string ProgramDir() const override { return dir_; }
  QWidget* ParentWindow() override { return &window; }
  void ProcDisable() override;
  void ProcEnable() override;
  void ProcUpdateMeter(double percent) override;
  bool BeginCommand() override;
  void EndCommand() override;
  engine::LoadResult ProcLoadEvalTable() override;
  bool SaveWordListIfPresent() override;
  std::string EntryText() const override { return entry; }
  void SetEntryText(const std::string& text) override { entry = text; }
  void RunCalc() override;
  platform::FileListBox* ActiveTableList() override { return activeList; }
  platform::FileListBox* ReportTableList() override { return reportList; }
  tables::TfrmEdit* ListEditor() override { return editor.get(); }
  reports::TfrmRpt* SavedReports() override { return savedReports; }
  bool& PadOpen(host::PadKind kind) override { return padOpen[static_cast<int>(kind)]; }

  engine::Workspace workspace;
  QWidget window;
  platform::FileListBox* activeList;  // children of window
  platform::FileListBox* reportList;
  std::unique_ptr<tables::TfrmEdit> editor;
  reports::TfrmRpt* savedReports = nullptr;
  bool padOpen[3] = {false, false, false};

  // What happened.
  std::string entry;
  int disableCalls = 0;
  int enableCalls = 0;
  bool busy = false;
  int commandDepth = 0;
  int refusedCommands = 0;
  std::vector<double> meter;  // every percent handed to ProcUpdateMeter
  // Runs inside ProcUpdateMeter, where the real window lets events (other commands) run.
  std::function<void(double)> onMeter;
  std::vector<std::string> calcs;  // the entry text at each RunCalc
  std::vector<engine::LoadResult> loads;

 private:
  QTemporaryDir tmp_;
  std::string dir_;
};

}  // namespace testing_support
