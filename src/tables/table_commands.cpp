#include "tables/table_commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/latin1.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"
#include "tables/recalculation.h"

namespace tables {

namespace {

void ShowCannotCreate(const std::string& file) {
  platform::ShowAppError(platform::PathToQt(engine::CannotCreateMessage(file)));
}

void ShowCannotOpen(const std::string& file) {
  platform::ShowAppError(platform::PathToQt(engine::CannotOpenMessage(file)));
}

void ShowCapacityExceeded(QWidget* parent) {
  platform::ShowMessage(parent, platform::MsgKind::Error, "Error", kCapacityExceeded, true);
}

// Removes a regular file only, so a directory of that name is never touched.
void RemoveFile(const std::string& path) {
  if (engine::FileExists(path)) std::remove(path.c_str());
}

}  // namespace

TableCommands::TableCommands(host::Host& host, TfrmNew* frmNew) : host_(host), frmNew_(frmNew) {}

void TableCommands::btnTValuesClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  EditFile(host_.Workspace().ActiveTableFile, true);
}

void TableCommands::btnTWordsClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const std::string file = host_.Workspace().ActiveWordListFile;
  if (!engine::FileExists(file)) return;
  // The editor is to show the entries added since the last save.
  if (!host_.SaveWordListIfPresent()) return;
  EditFile(file, false);
}

void TableCommands::EditFile(const std::string& file, bool values) {
  TfrmEdit* editor = host_.ListEditor();
  editor->SetReadOnly(false);
  if (editor->LoadFile(file) != TfrmEdit::LoadStatus::Ok) {
    ShowCapacityExceeded(host_.ParentWindow());
    return;
  }
  host::BusyScope busy(host_);
  editor->ShowModalWithCaption(platform::PathToQt(engine::NamePart(file)));
  if (!editor->Changed()) return;
  if (!engine::WriteFileAtomic(file, editor->TextBytes())) {
    ShowCannotCreate(file);
    return;
  }
  // Entries added since the last save would be lost by the reload.
  if (values && !host_.SaveWordListIfPresent()) return;
  host_.ProcLoadEvalTable();
  Recalc();
}

void TableCommands::btnTDeleteFileClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  engine::Workspace& ws = host_.Workspace();
  const QString name = platform::PathToQt(engine::NamePart(ws.ActiveTableFile));
  if (!platform::AskYesNo(host_.ParentWindow(), "Confirm",
                          "Are you sure you want to delete " + name + "?"))
    return;
  host::BusyScope busy(host_);
  platform::FileListBox* list = host_.ActiveTableList();
  const int position = std::max(list->ItemIndex(), 0);
  RemoveFile(ws.ActiveTableFile);
  RemoveFile(ws.ActiveWordListFile);
  list->Update();
  host_.ReportTableList()->Update();
  list->SetItemIndex(position);
  ws.ActiveTableFile = list->SelectedFullName();
  host_.ProcLoadEvalTable();
}

void TableCommands::btnTRecalcClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  Recalc();
}

void TableCommands::Recalc() {
  engine::Workspace& ws = host_.Workspace();
  if (ws.wordList.Count() == 0) return;
  host::BusyScope busy(host_);
  try {
    RecalculateWordList(ws.table, ws.wordList, [this](double p) { host_.ProcUpdateMeter(p); });
  } catch (const engine::EngineError& e) {
    platform::ShowAppError(platform::ToQt(e.what()));
  }
}

void TableCommands::btnTNewClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  QWidget* parent = host_.ParentWindow();
  const std::optional<QString> typed =
      platform::InputQuery(parent, "Table Name [no extension]", "Prompt", "tablenam", 255);
  if (!typed) return;
  const std::string name = engine::Cut(platform::PathFromQt(*typed));
  // An empty name would make the hidden file ".tab"; a "/" would reach into another folder.
  if (name.empty() || name.find('/') != std::string::npos) {
    ShowCannotCreate(name + ".tab");
    return;
  }
  const std::string tableFile = engine::ResolveCase(name + ".tab");
  const bool tableExisted = engine::FileExists(tableFile);
  if (tableExisted &&
      !platform::AskYesNo(parent, "Confirm",
                          "Replace the existing table " + platform::PathToQt(name) + ".tab?"))
    return;
  const std::string wordFile = engine::DeriveWordListName(tableFile);
  const bool wordsExisted = engine::FileExists(wordFile);

  host::BusyScope busy(host_);
  frmNew_->ShowForBaseTable();
  const std::string base = frmNew_->BaseTable();
  const bool copyWords = frmNew_->CopyWords();

  // The previous table's word list goes to its file before anything is written, so a
  // copy of it includes the unsaved entries, and replacing that very table cannot bring
  // the old entries back over the new file.
  if (!host_.SaveWordListIfPresent()) return;

  // Nothing reaches the disk before the editor has closed, and a failed write puts back
  // what the command had replaced, so a failed New leaves no half-made table.
  const std::optional<std::string> oldTable =
      tableExisted ? engine::ReadFileBytes(tableFile) : std::nullopt;
  const std::optional<std::string> oldWords =
      wordsExisted ? engine::ReadFileBytes(wordFile) : std::nullopt;
  auto restore = [](const std::string& file, bool existed, const std::optional<std::string>& old) {
    if (old)
      engine::WriteFileAtomic(file, *old);
    else if (!existed)
      RemoveFile(file);
  };
  auto fail = [&](const std::string& file, bool opening) {
    opening ? ShowCannotOpen(file) : ShowCannotCreate(file);
    restore(tableFile, tableExisted, oldTable);
    restore(wordFile, wordsExisted, oldWords);
    host_.ActiveTableList()->Update();
    host_.ReportTableList()->Update();
  };

  std::vector<std::string> tableLines = engine::DefaultTableLines();
  if (!base.empty()) {
    engine::LinesResult read = engine::ReadLines(base);
    if (!read.ok()) return fail(base, true);
    tableLines = std::move(read.lines);
  }
  std::optional<std::string> words;  // nullopt: no word-list file is made
  if (!copyWords) {
    words = std::string();
  } else if (!base.empty()) {
    const std::string baseWords = engine::DeriveWordListName(base);
    if (engine::FileExists(baseWords)) {
      engine::LinesResult read = engine::ReadLines(baseWords);
      if (!read.ok()) return fail(baseWords, true);
      words = engine::JoinLines(read.lines);
    }
  }

  std::string tableBytes = engine::JoinLines(tableLines);
  TfrmEdit* editor = host_.ListEditor();
  editor->SetReadOnly(false);
  if (editor->LoadBytes(tableBytes) == TfrmEdit::LoadStatus::Ok) {
    editor->ShowModalWithCaption(platform::PathToQt(engine::NamePart(tableFile)));
    tableBytes = editor->TextBytes();
  } else {
    // A copy too large for the editor is still a table: it is made active unedited.
    ShowCapacityExceeded(parent);
  }
  if (!engine::WriteFileAtomic(tableFile, tableBytes)) return fail(tableFile, false);
  if (words && !engine::WriteFileAtomic(wordFile, *words)) return fail(wordFile, false);
  host_.ActiveTableList()->Update();
  host_.ReportTableList()->Update();

  engine::Workspace& ws = host_.Workspace();
  ws.ActiveTableFile = tableFile;
  ws.ActiveWordListFile = engine::DeriveWordListName(tableFile);
  host_.ProcLoadEvalTable();
  Recalc();
}

}  // namespace tables
