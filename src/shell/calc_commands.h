// Calc, Add, Clear and Auto Add of the entry panel, over the workspace and a small view of
// the controls they read and write, so they are tested without windows.
#pragma once

#include <QString>
#include <string>

#include "engine/workspace.h"
#include "platform/script_conversion.h"

namespace shell {

inline constexpr const char* kNoTableStatus = "No table is loaded, so no word is added.";
// After the word list's name: its load stopped before the end of the file.
inline constexpr const char* kPartlyReadStatus =
    " was read only in part: the words added cannot be saved to it.";

class CalcView {
 public:
  virtual ~CalcView() = default;
  virtual std::string entryText() const = 0;
  // The entry box's text as typed, before any conversion to a table's bytes.
  virtual QString typedText() const = 0;
  virtual void setEntryText(const std::string& text) = 0;
  virtual std::string numberText() const = 0;  // NumberSource
  virtual void setNumberText(const std::string& text) = 0;
  virtual std::string totalText() const = 0;  // EdTot
  virtual void setTotalText(const std::string& text) = 0;
  // The entry as typed, not in the table's bytes: picked again under another table, it is
  // converted for that one.
  virtual void appendHistory(const QString& entry) = 0;
  virtual void clearHistory() = 0;
  virtual void focusEntry() = 0;
  // The Auto Add check mark, and the Add button shown exactly while it is off.
  virtual void showAutoAdd(bool on) = 0;
  virtual void enterBusy() = 0;
  virtual void leaveBusy() = 0;
  // The application's general error box.
  virtual void showError(const std::string& message) = 0;
  // A beep and the status line: count characters of the entry could not be stored under
  // the active table and were left out.
  virtual void reportDroppedCharacters(int count) = 0;
  // A notice in the status line, seen whether or not hints are shown.
  virtual void showStatus(const std::string& /*text*/) {}
  // A notice of what became of the entry (cut, stored in part); it lasts until the next Calc
  // or Clear, which clear it with clearEntryNotice. reportDroppedCharacters is one too.
  virtual void showEntryNotice(const std::string& text) { showStatus(text); }
  virtual void clearEntryNotice() {}
};

class CalcCommands {
 public:
  CalcCommands(engine::Workspace& workspace, CalcView& view);

  // Each runs inside the busy state; an evaluation or list error ends it and is shown.
  void calculate();
  void addWord();
  void clear();
  void toggleAutoAdd();
  void setAutoAdd(bool on);
  bool autoAdd() const { return autoAdd_; }
  // Whether a table is loaded: without one Add stores nothing (and says so).
  void setTableLoaded(bool loaded) { tableLoaded_ = loaded; }

 private:
  void calcSteps();
  void addSteps();
  // The entry text in the active table's bytes, cut to 255 (never inside a character).
  platform::TableBytes convertedEntry() const;

  engine::Workspace& workspace_;
  CalcView& view_;
  bool autoAdd_ = false;
  bool tableLoaded_ = true;
};

}  // namespace shell
