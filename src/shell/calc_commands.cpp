#include "shell/calc_commands.h"

#include <cstdint>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "host/host.h"
#include "tables/live_value.h"

namespace shell {

CalcCommands::CalcCommands(engine::Workspace& workspace, CalcView& view)
    : workspace_(workspace), view_(view) {}

platform::TableBytes CalcCommands::convertedEntry() const {
  return tables::entryBytes(view_.typedText(), platform::formOf(workspace_.table));
}

void CalcCommands::calculate() {
  try {
    calcSteps();
  } catch (const engine::EngineError& e) {
    view_.showError(e.what());
  }
}

void CalcCommands::addWord() {
  try {
    addSteps();
  } catch (const engine::EngineError& e) {
    view_.showError(e.what());
  }
}

void CalcCommands::calcSteps() {
  host::BusyScope busy(view_);
  const platform::TableBytes converted = convertedEntry();
  const std::string& entry = converted.bytes;
  view_.clearEntryNotice();  // it told of the entry before this one
  if (converted.dropped > 0)
    view_.reportDroppedCharacters(converted.dropped);
  else if (converted.keptCharacters)
    view_.showEntryNotice(platform::cutEntryText(*converted.keptCharacters).toStdString());
  // Throws before any control changes, so an invalid value leaves everything as it was.
  const std::int16_t value = workspace_.Evaluate(engine::TextBefore(entry, ":"));
  view_.setNumberText(std::to_string(value));
  const auto sum = static_cast<std::uint32_t>(engine::ReadInteger(view_.numberText())) +
                   static_cast<std::uint32_t>(engine::ReadInteger(view_.totalText()));
  view_.setTotalText(std::to_string(static_cast<std::int32_t>(sum)));
  if (autoAdd_) addSteps();
  view_.appendHistory(platform::cutTypedText(view_.typedText()));
}

void CalcCommands::addSteps() {
  host::BusyScope busy(view_);
  // With Auto Add on, Add runs from within Calc and must not evaluate again.
  if (!autoAdd_) calcSteps();
  if (!tableLoaded_) {
    // No list belongs to a table that did not load; an empty file made now would be one.
    view_.showStatus(kNoTableStatus);
    return;
  }
  const auto value = static_cast<std::int16_t>(engine::ReadInteger(view_.numberText()));
  if (value != 0) {
    // The stored line carries its own text's value, so a Recalc leaves it as it is; the
    // number shown and totalled stays that of the entry's first 255 bytes.
    const platform::StoredTableEntry stored =
        platform::storedEntry(workspace_.table, view_.typedText());
    if (stored.entry.value != value && stored.keptCharacters)
      view_.showEntryNotice(platform::storedCutText(*stored.keptCharacters).toStdString());
    // A stored part worth nothing is not stored, as an entry worth nothing is not.
    if (stored.entry.value != 0) workspace_.wordList.Add(stored.entry.line);
  }
  const std::string& file = workspace_.activeWordListFile;
  if (workspace_.WordListOwner() != file) {
    if (workspace_.WordListChanged()) view_.showStatus(engine::NamePart(file) + kPartlyReadStatus);
    return;
  }
  // The list's file exists from its first word on; made here, it is the list's own state of
  // it, not a change by another program.
  if (!file.empty() && !engine::FileExists(file) && engine::WriteFileAtomic(file, ""))
    workspace_.wordList.SetDiskIdentity(engine::IdentityOf(file));
}

void CalcCommands::clear() {
  view_.clearEntryNotice();
  view_.setTotalText("0");
  view_.clearHistory();
  view_.focusEntry();
  view_.setEntryText("");
  view_.setNumberText("0");
}

void CalcCommands::toggleAutoAdd() {
  setAutoAdd(!autoAdd_);
}

void CalcCommands::setAutoAdd(bool on) {
  autoAdd_ = on;
  view_.showAutoAdd(on);
}

}  // namespace shell
