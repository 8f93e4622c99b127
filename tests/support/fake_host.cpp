/*
 * Carries out the host's file work for real in a temporary directory, and records progress, busy
 * state, calculations and report refreshes in public fields for tests to read. Both table lists
 * watch that one directory, and the methods that change or reload it refresh them together.
 * Commands are guarded by a depth counter that beginCommand raises and endCommand lowers.
 */
#include "support/fake_host.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/file_io.h"
#include "platform/dialogs.h"
#include "platform/latin1.h"

namespace testing_support {

FakeHost::FakeHost(const char* subdir) {
  QString path = tmp_.path();
  if (subdir) {
    path += u'/' + QString::fromUtf8(subdir);
    QDir().mkpath(path);
  }
  // Kept as bytes in the file system's encoding, since the standard streams open paths built from
  // it.
  dir_ = QFile::encodeName(path).toStdString();
  // Bare names such as "simple.tab" refer to the program directory, as in the program.
  QDir::setCurrent(path);
  activeList = new platform::FileListBox(&window);
  activeList->setObjectName(QStringLiteral("flbTSelectActiveTable"));
  activeList->setMask("*.tab");
  activeList->setDirectory(dir_);
  reportList = new platform::FileListBox(&window);
  reportList->setObjectName(QStringLiteral("flbRSelectedTables"));
  reportList->setMask("*.tab");
  reportList->setMultiSelect(true);
  reportList->setDirectory(dir_);
  editor = std::make_unique<tables::ListEditor>();
}

FakeHost::~FakeHost() = default;

std::string FakeHost::PathOf(const std::string& name) const {
  return dir_ + "/" + name;
}

std::string FakeHost::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the bytes, so the file is complete before the lists read the directory again.
  out.close();
  activeList->refresh();
  reportList->refresh();
  return PathOf(name);
}

std::string FakeHost::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void FakeHost::enterBusy() {
  ++disableCalls;
  busy = true;
}

void FakeHost::leaveBusy() {
  ++enableCalls;
  busy = false;
}

void FakeHost::reportProgress(double percent) {
  // Recorded before the callback runs, so onMeter already finds this percent in meter.
  meter.push_back(percent);
  if (onMeter) onMeter(percent);
}

// A refused call leaves the depth at 1 and must not be paired with endCommand, which would bring
// it to 0 and let another command in while the first still runs.
bool FakeHost::beginCommand() {
  if (commandDepth > 0) {
    ++refusedCommands;
    platform::beep();
    return false;
  }
  ++commandDepth;
  return true;
}

void FakeHost::endCommand() {
  --commandDepth;
}

engine::LoadResult FakeHost::loadActiveTable() {
  auto result = workspaceState.LoadEvalTable(dir_, [this](double p) { reportProgress(p); });
  loads.push_back(result);
  return result;
}

// A word list file that does not exist counts as success, and so does any save result but
// WriteFailed.
bool FakeHost::saveWordListIfPresent() {
  if (!engine::FileExists(workspaceState.activeWordListFile)) return true;
  return workspaceState.SaveWordList() != engine::SaveResult::WriteFailed;
}

void FakeHost::setEntryBoxText(const QString& text) {
  entryBox = text;
  entry = platform::fromQt(text);
}

void FakeHost::runCalc() {
  calcs.push_back(entry);
}

void FakeHost::refreshTableLists() {
  activeList->refresh();
  reportList->refresh();
}

std::string FakeHost::refreshTableListsAfterDelete() {
  // The row is taken before the refresh: if row 2 was deleted, the result is the file that has
  // moved up to row 2. A negative index becomes row 0.
  const int place = std::max(activeList->itemIndex(), 0);
  refreshTableLists();
  return activeList->fullName(place);
}

void FakeHost::selectActiveTable(const std::string& path) {
  activeList->setItemIndex(activeList->rowOf(path));
}

std::vector<std::string> FakeHost::selectedReportTables() const {
  std::vector<std::string> names;
  for (int row : reportList->selectedRows()) names.push_back(reportList->itemName(row));
  return names;
}

void FakeHost::refreshSavedReports() {
  ++reportsSaved;
  if (onReportSaved) onReportSaved();
}

}  // namespace testing_support
