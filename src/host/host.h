// What the main window offers the feature folders (tables, reports, pads): intents, not its
// widgets. The shell implements it; feature tests use a small fake.
#pragma once

#include <string>
#include <vector>

#include "engine/workspace.h"

class QString;
class QWidget;
namespace tables {
class ListEditor;
}

namespace host {

enum class PadKind { Greek, Enochian, Hebrew };

class Host {
 public:
  virtual ~Host() = default;

  // The shared state: active table, word list, the two file names.
  virtual engine::Workspace& workspace() = 0;
  // The program directory (tables, word lists and reports live there).
  virtual std::string programDir() const = 0;
  // The main window: owner of results windows and pads, parent of message boxes.
  virtual QWidget* parentWindow() = 0;

  // Busy state: hourglass, table and report panels disabled / cursor back, meter to 0,
  // panels enabled as the style allows, focus and full selection in the entry box.
  virtual void enterBusy() = 0;
  virtual void leaveBusy() = 0;
  // Lets pending events run, then sets the meter to percent truncated (0..100 only).
  virtual void reportProgress(double percent) = 0;

  // The command guard. A user command that reads or changes the table, the word list or
  // the files calls beginCommand first; it is refused (false, with a beep) while another
  // such command is under way, i.e. when events run inside a long command. Internal calls
  // (Values running Recalc, Add running Calc) do not go through it.
  virtual bool beginCommand() = 0;
  virtual void endCommand() = 0;

  // Loads the active table with its window effects: caption and title, case indicator,
  // meter, the selection of the first list entry on fallback, the messages of a failed load.
  virtual engine::LoadResult loadActiveTable() = 0;
  // When activeWordListFile exists, saves the word list. False only when the write failed
  // (the error box "Cannot create file %s" has been shown): the caller goes no further.
  virtual bool saveWordListIfPresent() = 0;

  // The entry box and Calc, for the pads' Send. The text goes in as typed text, so Calc
  // converts it for the active table as it does what the user types. runCalc is the user
  // command: guarded.
  virtual void setEntryBoxText(const QString& text) = 0;
  virtual void runCalc() = 0;

  // The table lists: both re-read the program directory (no entry selected).
  virtual void refreshTableLists() = 0;
  // After the active table's files were removed: re-reads both lists and returns the
  // complete name of the table now in its place in the active-table list (the first entry
  // when it was not selected), empty when its place is past the end.
  virtual std::string refreshTableListsAfterDelete() = 0;
  // Selects the entry of that table in the active-table list, found by its resolved full
  // path as a click's table is compared (two spellings of one file are one table); none
  // when it is not listed. No table becomes active, nothing is saved.
  virtual void selectActiveTable(const std::string& path) = 0;
  // The entries selected in the report list ("simple.tab"), in list order.
  virtual std::vector<std::string> selectedReportTables() const = 0;
  // A report was saved: the saved-reports window lists it.
  virtual void refreshSavedReports() = 0;

  // The one list editor of the program, which tables offers to reports and pads.
  virtual tables::ListEditor& listEditor() = 0;

  // Each alphabet pad is open at most once.
  virtual bool isPadOpen(PadKind kind) const = 0;
  virtual void setPadOpen(PadKind kind, bool open) = 0;
};

// Holds the command guard for one user command.
class CommandScope {
 public:
  explicit CommandScope(Host& host) : host_(host), entered_(host.beginCommand()) {}
  ~CommandScope() {
    if (entered_) host_.endCommand();
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  Host& host_;
  bool entered_;
};

// enterBusy now, leaveBusy when it goes out of scope (also on an exception). Owner is the
// host or anything else with the same pair (the entry panel's view).
template <class Owner>
class BusyScope {
 public:
  explicit BusyScope(Owner& owner) : owner_(owner) { owner_.enterBusy(); }
  ~BusyScope() { owner_.leaveBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Owner& owner_;
};

}  // namespace host
