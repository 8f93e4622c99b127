// The Table commands of the main window: Values, Words, Delete, Recalc and New.
#pragma once

#include <string>

#include "host/host.h"

namespace tables {

class TfrmNew;

class TableCommands {
 public:
  // frmNew is the dialog created at start-up and kept for the whole run.
  TableCommands(host::Host& host, TfrmNew* frmNew);

  // User commands (each takes the command guard).
  void btnTValuesClick();
  void btnTWordsClick();
  void btnTDeleteFileClick();
  void btnTRecalcClick();
  void btnTNewClick();

  // The recalculation as New, Values and Words run it (no guard).
  void Recalc();

 private:
  // The editing sequence of Values (the table file) and Words (the word-list file).
  void EditFile(const std::string& file, bool values);

  host::Host& host_;
  TfrmNew* frmNew_;
};

}  // namespace tables
