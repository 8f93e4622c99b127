#include "support/fake_host.h"

#include <QDir>
#include <fstream>
#include <sstream>

#include "engine/file_io.h"
#include "platform/dialogs.h"

namespace testing_support {

FakeHost::FakeHost() {
  dir_ = tmp_.path().toStdString();
  // Bare names such as "simple.tab" refer to the program directory, as in the program.
  QDir::setCurrent(tmp_.path());
  activeList = new platform::FileListBox(&window);
  activeList->setObjectName("flbTSelectActiveTable");
  activeList->SetMask("*.tab");
  activeList->SetDirectory(dir_);
  reportList = new platform::FileListBox(&window);
  reportList->setObjectName("flbRSelectedTables");
  reportList->SetMask("*.tab");
  reportList->SetMultiSelect(true);
  reportList->SetDirectory(dir_);
  editor = std::make_unique<tables::TfrmEdit>();
}

FakeHost::~FakeHost() = default;

std::string FakeHost::PathOf(const std::string& name) const {
  return dir_ + "/" + name;
}

std::string FakeHost::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  activeList->Update();
  reportList->Update();
  return PathOf(name);
}

std::string FakeHost::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void FakeHost::ProcDisable() {
  ++disableCalls;
  busy = true;
}

void FakeHost::ProcEnable() {
  ++enableCalls;
  busy = false;
}

void FakeHost::ProcUpdateMeter(double percent) {
  meter.push_back(percent);
  if (onMeter) onMeter(percent);
}

bool FakeHost::BeginCommand() {
  if (commandDepth > 0) {
    ++refusedCommands;
    platform::Beep();
    return false;
  }
  ++commandDepth;
  return true;
}

void FakeHost::EndCommand() {
  --commandDepth;
}

engine::LoadResult FakeHost::ProcLoadEvalTable() {
  auto result = workspace.LoadEvalTable(dir_, [this](double p) { ProcUpdateMeter(p); });
  loads.push_back(result);
  return result;
}

bool FakeHost::SaveWordListIfPresent() {
  if (!engine::FileExists(workspace.ActiveWordListFile)) return true;
  return workspace.SaveWordList() != engine::SaveResult::WriteFailed;
}

void FakeHost::RunCalc() {
  calcs.push_back(entry);
}

}  // namespace testing_support
