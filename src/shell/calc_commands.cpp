#include "shell/calc_commands.h"

#include <cstdint>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/text.h"
#include "engine/word_entry.h"

namespace shell {

namespace {

class Busy {
 public:
  explicit Busy(CalcView& view) : view_(view) { view_.ProcDisable(); }
  ~Busy() { view_.ProcEnable(); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  CalcView& view_;
};

}  // namespace

CalcCommands::CalcCommands(engine::Workspace& workspace, CalcView& view)
    : workspace_(workspace), view_(view) {}

std::string CalcCommands::Entry() const {
  return engine::Cut(view_.EntryText());
}

void CalcCommands::Calc() {
  try {
    CalcSteps();
  } catch (const engine::EngineError& e) {
    view_.ShowError(e.what());
  }
}

void CalcCommands::Add() {
  try {
    AddSteps();
  } catch (const engine::EngineError& e) {
    view_.ShowError(e.what());
  }
}

void CalcCommands::CalcSteps() {
  Busy busy(view_);
  const std::string entry = Entry();
  // Throws before any control changes, so an invalid value leaves everything as it was.
  const std::int16_t value = workspace_.Evaluate(engine::TextBefore(entry, ":"));
  view_.SetNumberText(std::to_string(value));
  const auto sum = static_cast<std::uint32_t>(engine::ReadInteger(view_.NumberText())) +
                   static_cast<std::uint32_t>(engine::ReadInteger(view_.TotalText()));
  view_.SetTotalText(std::to_string(static_cast<std::int32_t>(sum)));
  if (autoAdd_) AddSteps();
  view_.AppendHistory(entry);
}

void CalcCommands::AddSteps() {
  Busy busy(view_);
  // With Auto Add on, Add runs from within Calc and must not evaluate again.
  if (!autoAdd_) CalcSteps();
  const auto value = static_cast<std::int16_t>(engine::ReadInteger(view_.NumberText()));
  if (value != 0) workspace_.wordList.Add(engine::MakeWordEntry(value, Entry()));
  // Later saves only reach a word-list file that exists.
  const std::string& file = workspace_.ActiveWordListFile;
  if (!file.empty() && !engine::FileExists(file)) engine::WriteFileAtomic(file, "");
}

void CalcCommands::Clear() {
  view_.SetTotalText("0");
  view_.ClearHistory();
  view_.FocusEntry();
  view_.SetEntryText("");
  view_.SetNumberText("0");
}

void CalcCommands::ToggleAutoAdd() {
  SetAutoAdd(!autoAdd_);
}

void CalcCommands::SetAutoAdd(bool on) {
  autoAdd_ = on;
  view_.ShowAutoAdd(on);
}

}  // namespace shell
