// Calc, Add, Clear and Auto Add of the entry panel, over the workspace and a small view of
// the controls they read and write, so they are tested without windows.
#pragma once

#include <string>

#include "engine/workspace.h"

namespace shell {

class CalcView {
 public:
  virtual ~CalcView() = default;
  virtual std::string EntryText() const = 0;
  virtual void SetEntryText(const std::string& text) = 0;
  virtual std::string NumberText() const = 0;  // NumberSource
  virtual void SetNumberText(const std::string& text) = 0;
  virtual std::string TotalText() const = 0;  // EdTot
  virtual void SetTotalText(const std::string& text) = 0;
  virtual void AppendHistory(const std::string& entry) = 0;
  virtual void ClearHistory() = 0;
  virtual void FocusEntry() = 0;
  // The Auto Add check mark, and the Add button shown exactly while it is off.
  virtual void ShowAutoAdd(bool on) = 0;
  virtual void ProcDisable() = 0;
  virtual void ProcEnable() = 0;
  // The application's general error box.
  virtual void ShowError(const std::string& message) = 0;
};

class CalcCommands {
 public:
  CalcCommands(engine::Workspace& workspace, CalcView& view);

  // Each runs inside the busy state; an evaluation or list error ends it and is shown.
  void Calc();
  void Add();
  void Clear();
  void ToggleAutoAdd();
  void SetAutoAdd(bool on);
  bool AutoAdd() const { return autoAdd_; }

 private:
  void CalcSteps();
  void AddSteps();
  std::string Entry() const;

  engine::Workspace& workspace_;
  CalcView& view_;
  bool autoAdd_ = false;
};

}  // namespace shell
