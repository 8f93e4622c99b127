// The Table commands of the main window: Values, Words, Delete, Recalc and New.
#pragma once

#include <string>

#include "host/host.h"

namespace tables {

class NewTableDialog;

class TableCommands {
 public:
  // newTableDialog is the dialog created at start-up and kept for the whole run.
  TableCommands(host::Host& host, NewTableDialog& newTableDialog);

  // User commands (each takes the command guard).
  void editValues();
  void editWords();
  void deleteActiveTable();
  void recalculate();
  void newTable();

  // The recalculation as New, Values and Words run it (no guard).
  void recalculateWords();

 private:
  // The editing sequence of Values (the table file) and Words (the word-list file).
  void editFile(const std::string& file, bool values);

  host::Host& host_;
  NewTableDialog& newTableDialog_;
};

}  // namespace tables
