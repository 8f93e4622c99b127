// What the main window offers the feature folders (tables, reports, pads). The shell
// implements it; feature tests use a small fake.
#pragma once

#include <string>

#include "engine/workspace.h"

class QWidget;
namespace platform {
class FileListBox;
}
namespace tables {
class TfrmEdit;
}
namespace reports {
class TfrmRpt;
}

namespace host {

enum class PadKind { Greek, Enochian, Hebrew };

class Host {
 public:
  virtual ~Host() = default;

  // The shared state: active table, word list, the two file names.
  virtual engine::Workspace& Workspace() = 0;
  // The program directory (tables, word lists and reports live there).
  virtual std::string ProgramDir() const = 0;
  // The main window: owner of results windows and pads, parent of message boxes.
  virtual QWidget* ParentWindow() = 0;

  // Busy state: hourglass, table and report panels disabled / cursor back, meter to 0,
  // panels enabled as the style allows, focus and full selection in the entry box.
  virtual void ProcDisable() = 0;
  virtual void ProcEnable() = 0;
  // Lets pending events run, then sets the meter to percent truncated (0..100 only).
  virtual void ProcUpdateMeter(double percent) = 0;

  // The command guard. A user command that reads or changes the table, the word list or
  // the files calls BeginCommand first; it is refused (false, with a beep) while another
  // such command is under way, i.e. when events run inside a long command. Internal calls
  // (Values running Recalc, Add running Calc) do not go through it.
  virtual bool BeginCommand() = 0;
  virtual void EndCommand() = 0;

  // procLoadEvalTable with its window effects: caption and title, case indicator, meter,
  // the selection of the first list entry on fallback, and the messages of a failed load.
  virtual engine::LoadResult ProcLoadEvalTable() = 0;
  // When ActiveWordListFile exists, procSaveWordList. False only when the write failed
  // (the error box "Cannot create file %s" has been shown): the caller goes no further.
  virtual bool SaveWordListIfPresent() = 0;

  // The entry box and Calc, for the pads' Send. RunCalc is the user command: guarded.
  virtual std::string EntryText() const = 0;
  virtual void SetEntryText(const std::string& text) = 0;
  virtual void RunCalc() = 0;

  // Windows and lists of the main window.
  virtual platform::FileListBox* ActiveTableList() = 0;  // flbTSelectActiveTable
  virtual platform::FileListBox* ReportTableList() = 0;  // flbRSelectedTables
  virtual tables::TfrmEdit* ListEditor() = 0;            // frmEdit
  virtual reports::TfrmRpt* SavedReports() = 0;          // frmRpt (may be null in tests)

  // The pads' open flags (GreekPadOpen, EnochianPadOpen, HebrewPadOpen).
  virtual bool& PadOpen(PadKind kind) = 0;
};

// Holds the command guard for one user command.
class CommandScope {
 public:
  explicit CommandScope(Host& host) : host_(host), entered_(host.BeginCommand()) {}
  ~CommandScope() {
    if (entered_) host_.EndCommand();
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  Host& host_;
  bool entered_;
};

// procDisable now, procEnable when it goes out of scope (also on an exception).
class BusyScope {
 public:
  explicit BusyScope(Host& host) : host_(host) { host_.ProcDisable(); }
  ~BusyScope() { host_.ProcEnable(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Host& host_;
};

}  // namespace host
