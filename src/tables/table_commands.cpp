#include "tables/table_commands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"
#include "tables/recalculation.h"

namespace tables {

namespace {

void ShowCannotCreate(const std::string& file) {
  platform::showAppError(platform::fileMessageText(engine::CannotCreateMessage(file)));
}

void ShowCannotCreate(const std::string& file, const engine::WriteError& error) {
  platform::showAppError(
      platform::fileMessageText(engine::CannotCreateMessage(file, error.Reason())));
}

// Shown (after a beep, caption "Error") when an 8-bit table whose words hold bytes of 0x80
// and more is given a letter that only a UTF-8 table holds.
constexpr const char* kWordsKeepTableEightBit =
    "Letters beyond Latin-1 would make this a UTF-8 table, which would misread the 8-bit "
    "letters of its word list. Take them out, or put them in a new table without these words.";

// Bytes that a UTF-8 table reads otherwise than an 8-bit one does.
bool HoldsEightBitBytes(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Writes the editor's text to file; after a failure the editor is back at once with the
// user's text, so it can be saved once the cause is mended (or copied out). False when the
// user gave it up (Cancel). keepEightBit: the table's words need it to stay 8-bit, so a
// text that would make it a UTF-8 table is refused the same way, before anything is written.
bool WriteEditedText(ListEditor& editor, const QString& caption, const std::string& file,
                     QWidget* parent, bool keepEightBit = false) {
  for (;;) {
    if (keepEightBit && editor.textIsUtf8()) {
      platform::showMessage(parent, platform::MsgKind::Error, QStringLiteral("Error"),
                            QString::fromLatin1(kWordsKeepTableEightBit), true);
      if (!editor.showAgainToRetry(caption)) return false;
      continue;
    }
    // Said as Calc says it of an entry: the letters are left out, not stored as "?".
    if (const int dropped = editor.droppedCharacters())
      platform::showMessage(parent, platform::MsgKind::Warning, QStringLiteral("Warning"),
                            platform::droppedCharactersText(dropped), true);
    engine::WriteError error;
    if (engine::WriteFileAtomic(file, editor.textBytes(), &error)) return true;
    ShowCannotCreate(file, error);
    if (!editor.showAgainToRetry(caption)) return false;
  }
}

void ShowCannotOpen(const std::string& file) {
  platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(file)));
}

void ShowCapacityExceeded(QWidget* parent) {
  platform::showMessage(parent, platform::MsgKind::Error, QStringLiteral("Error"),
                        QString::fromLatin1(kCapacityExceeded), true);
}

QString Shown(const std::string& path) {
  return platform::FilePath::fromBytes(engine::NamePart(path)).displayName();
}

// A table name the file system can take as "<name>.tab" in the program directory.
bool TooLongForTableName(const std::string& name) {
  return name.size() + 4 > NAME_MAX;
}

bool IsUsableTableName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && !TooLongForTableName(name);
}

QString ReplaceQuestion(const QString& tableName, bool hasWords) {
  QString question = QStringLiteral("Replace the existing table ") + tableName + u'?';
  if (hasWords)
    question += QStringLiteral(
        "\nIts word list will be emptied, or replaced by the base table's words if Copy Words "
        "copies them.");
  return question;
}

// Removes a regular file only, so a directory of that name is never touched.
void RemoveFile(const std::string& path) {
  if (engine::FileExists(path)) std::remove(path.c_str());
}

}  // namespace

TableCommands::TableCommands(host::Host& host, NewTableDialog& newTableDialog)
    : host_(host), newTableDialog_(newTableDialog) {}

void TableCommands::editValues() {
  host::CommandScope guard(host_);
  if (!guard) return;
  editFile(host_.workspace().activeTableFile, true);
}

void TableCommands::editWords() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const std::string file = host_.workspace().activeWordListFile;
  if (!engine::FileExists(file)) return;
  // The editor is to show the entries added since the last save.
  if (!host_.saveWordListIfPresent()) return;
  editFile(file, false);
}

void TableCommands::editFile(const std::string& file, bool values) {
  ListEditor& editor = host_.listEditor();
  editor.setReadOnly(false);
  // A UTF-8 table and its word list are shown in their letters; the words typed are stored
  // as Calc stores them under the table.
  const engine::EvaluationTable& table = host_.workspace().table;
  const bool utf8 = table.Utf8();
  const ListEditor::TextKind kind = values ? ListEditor::TextKind::Table
                                    : utf8 && !table.ValuesScriptLetters()
                                        ? ListEditor::TextKind::SpelledWordList
                                        : ListEditor::TextKind::WordList;
  if (editor.loadFile(file, utf8, kind) != ListEditor::LoadStatus::Ok) {
    ShowCapacityExceeded(host_.parentWindow());
    return;
  }
  // A file that cannot be written is shown, not edited, and the user is told so first.
  engine::WriteError refusal;
  const bool writable = engine::CanWriteFile(file, &refusal);
  if (!writable)
    platform::showAppError(
        platform::fileMessageText(engine::CannotCreateMessage(file, refusal.Reason())));
  editor.setReadOnly(!writable);
  host::BusyScope busy(host_);
  const QString caption = Shown(file);
  editor.showModalWithCaption(caption);
  editor.setReadOnly(false);
  if (!editor.changed()) return;
  bool keepEightBit = false;
  if (values && !utf8) {
    const engine::WordList& words = host_.workspace().wordList;  // with the unsaved entries
    for (std::size_t i = 0; i < words.Count() && !keepEightBit; ++i)
      keepEightBit = HoldsEightBitBytes(words[i]);
  }
  if (!WriteEditedText(editor, caption, file, host_.parentWindow(), keepEightBit)) return;
  // Entries added since the last save would be lost by the reload.
  if (values && !host_.saveWordListIfPresent()) return;
  host_.loadActiveTable();
  recalculateWords();
}

void TableCommands::deleteActiveTable() {
  host::CommandScope guard(host_);
  if (!guard) return;
  engine::Workspace& ws = host_.workspace();
  const QString name = Shown(ws.activeTableFile);
  if (!platform::askYesNo(host_.parentWindow(), QStringLiteral("Confirm"),
                          QStringLiteral("Are you sure you want to delete ") + name + u'?'))
    return;
  host::BusyScope busy(host_);
  RemoveFile(ws.activeTableFile);
  // Only the table's own list: of X.tab and x.tab, X.tab's is X.wdb, never x.wdb.
  RemoveFile(engine::OwnWordListFile(ws.activeTableFile));
  const std::string next = host_.refreshTableListsAfterDelete();
  host_.selectActiveTable(next);
  ws.activeTableFile = next;
  host_.loadActiveTable();
}

void TableCommands::recalculate() {
  host::CommandScope guard(host_);
  if (!guard) return;
  recalculateWords();
}

void TableCommands::recalculateWords() {
  engine::Workspace& ws = host_.workspace();
  if (ws.wordList.Count() == 0) return;
  host::BusyScope busy(host_);
  try {
    RecalculateWordList(ws.table, ws.wordList, [this](double p) { host_.reportProgress(p); });
  } catch (const engine::EngineError& e) {
    platform::showAppError(platform::fromTableBytes(e.what(), ws.table.Utf8()));
  }
}

void TableCommands::newTable() {
  host::CommandScope guard(host_);
  if (!guard) return;
  QWidget* parent = host_.parentWindow();
  const std::optional<QString> typed =
      platform::inputQuery(parent, QStringLiteral("Table Name [no extension]"),
                           QStringLiteral("Prompt"), QStringLiteral("tablenam"), 255);
  if (!typed) return;
  const std::string name = platform::FilePath::fromUserText(*typed).bytes();
  // Refused before any dialog opens, so no edit is lost: an empty name would make the hidden
  // file ".tab", a "/" would reach into another folder, a long one cannot be created.
  if (!IsUsableTableName(name)) {
    // A name too long for the file system is said with the system's reason for it.
    if (TooLongForTableName(name)) {
      engine::WriteError tooLong;
      tooLong.code = ENAMETOOLONG;
      ShowCannotCreate(name + ".tab", tooLong);
    } else {
      ShowCannotCreate(name + ".tab");
    }
    return;
  }
  // The question and the captions name the file that is really replaced, in its own case.
  const std::string tableFile = engine::ResolveCase(name + ".tab");
  const bool tableExisted = engine::FileExists(tableFile);
  const std::string wordFile = engine::DeriveWordListName(tableFile);
  const bool wordsExisted = engine::FileExists(wordFile);
  // A file that cannot be written (a folder of that name, a read-only table) is said before
  // the question and the editor, not after the user's edit.
  for (const std::string& file : {tableFile, wordFile}) {
    engine::WriteError error;
    if (!engine::CanWriteFile(file, &error)) {
      platform::showAppError(
          platform::fileMessageText(engine::CannotCreateMessage(file, error.Reason())));
      return;
    }
  }
  if (tableExisted && !platform::askYesNo(parent, QStringLiteral("Confirm"),
                                          ReplaceQuestion(Shown(tableFile), wordsExisted)))
    return;

  host::BusyScope busy(host_);
  newTableDialog_.showForBaseTable();
  const std::string base = newTableDialog_.baseTable();
  const bool copyWords = newTableDialog_.copyWords();

  // The previous table's word list goes to its file before anything is written, so a
  // copy of it includes the unsaved entries, and replacing that very table cannot bring
  // the old entries back over the new file.
  if (!host_.saveWordListIfPresent()) return;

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
  // said: the message was shown already; error: the reason of a failed write.
  auto fail = [&](const std::string& file, bool opening, bool say = true,
                  const engine::WriteError* error = nullptr) {
    if (say || error) {
      if (opening)
        ShowCannotOpen(file);
      else if (error)
        ShowCannotCreate(file, *error);
      else
        ShowCannotCreate(file);
    }
    restore(tableFile, tableExisted, oldTable);
    restore(wordFile, wordsExisted, oldWords);
    host_.refreshTableLists();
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
  // With nothing to copy, the replaced table's own words would be recalculated under values
  // they were never meant for: they go, as without Copy Words.
  if (!words && wordsExisted) words = std::string();

  std::string tableBytes = engine::JoinLines(tableLines);
  ListEditor& editor = host_.listEditor();
  editor.setReadOnly(false);
  // A UTF-8 base is shown, and given back, in its letters.
  const bool utf8 = engine::IsUtf8Table(tableLines);
  if (editor.loadBytes(tableBytes, utf8, ListEditor::TextKind::Table) ==
      ListEditor::LoadStatus::Ok) {
    const QString caption = Shown(tableFile);
    editor.showModalWithCaption(caption);
    const bool keepEightBit = !utf8 && words && HoldsEightBitBytes(*words);
    if (!WriteEditedText(editor, caption, tableFile, parent, keepEightBit))
      return fail(tableFile, false, false);
  } else {
    // A copy too large for the editor is still a table: it is made active unedited.
    ShowCapacityExceeded(parent);
    engine::WriteError error;
    if (!engine::WriteFileAtomic(tableFile, tableBytes, &error))
      return fail(tableFile, false, false, &error);
  }
  engine::WriteError error;
  if (words && !engine::WriteFileAtomic(wordFile, *words, &error))
    return fail(wordFile, false, true, &error);
  host_.refreshTableLists();

  engine::Workspace& ws = host_.workspace();
  ws.activeTableFile = tableFile;
  ws.activeWordListFile = engine::DeriveWordListName(tableFile);
  host_.loadActiveTable();
  recalculateWords();
}

}  // namespace tables
