#include "shell/word_list_saver.h"

#include <cstdio>

#include "engine/errors.h"
#include "engine/file_names.h"
#include "engine/workspace.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "shell/autosave_timer.h"

namespace shell {

namespace {

constexpr const char* kPartlyRead =
    "The file was read only in part; writing it would lose the rest.";
constexpr const char* kNotTheList = "The words in memory belong to another word list.";
constexpr const char* kLoseAddedWords =
    "The words added since the last save cannot be saved. Close anyway and lose them?";
// Why another program's words cannot be kept beside ours.
constexpr const char* kTheirsPassTheLimit =
    "the other program's list holds more than 16368 entries, so both sets of words cannot be "
    "kept. Answer No to keep yours.";
constexpr const char* kBothPassTheLimit =
    "the two sets of words together make more than 16368 entries, so both cannot be kept. "
    "Answer No to keep yours.";
// The same before a command that replaces the list in memory (a switch of table).
constexpr const char* kGoOnWithoutAddedWords =
    "The words added since the last save cannot be saved. Go on anyway and lose them?";

}  // namespace

WordListSaver::WordListSaver(engine::Workspace& workspace, QWidget* parent, AutosaveTimer& autosave)
    : workspace_(workspace), parent_(parent), autosave_(autosave) {}

bool WordListSaver::save(Mode mode) {
  engine::Workspace& ws = workspace_;
  const std::string file = ws.activeWordListFile;
  if (!ws.WordListChanged()) {
    ws.SaveChangedWordList();  // writes nothing; the list turns sorted as at any save
    return true;
  }
  if (ws.WordListOwner() != file) {
    const char* reason =
        ws.WordListLoadedPartly() || ws.WordListOwner().empty() ? kPartlyRead : kNotTheList;
    const std::string message = engine::CannotCreateMessage(file, reason);
    if (mode == Mode::Quiet) return sayOnTheWayOut(message);
    platform::showAppError(platform::fileMessageText(message));
    return askLoseAddedWords(mode);
  }
  if (ws.WordListChangedOnDisk()) {
    platform::Choice choice = platform::Choice::Yes;  // asking nothing: keep both
    if (mode != Mode::Quiet)
      choice = platform::askYesNoCancel(
          parent_, QStringLiteral("Confirm"),
          platform::FilePath::fromBytes(engine::NamePart(file)).displayName() +
              QStringLiteral(" was changed by another program. Keep both sets of words?"));
    if (choice == platform::Choice::Cancel) return false;
    if (choice == platform::Choice::Yes) {
      engine::ReadStatus read = engine::ReadStatus::Unreadable;
      std::string reason;
      try {
        read = ws.MergeWordListFromDisk();
      } catch (const engine::EngineError&) {
        reason = kBothPassTheLimit;  // the merge's only failure
      }
      if (read == engine::ReadStatus::TooManyLines) reason = kTheirsPassTheLimit;
      if (read != engine::ReadStatus::Ok && mode != Mode::Quiet) {
        // Nothing was merged: No, at the question asked again, writes ours.
        platform::showAppError(
            platform::fileMessageText(reason.empty() ? engine::CannotOpenMessage(file)
                                                     : engine::NamePart(file) + ": " + reason));
        return false;
      }
    }
  }
  engine::WriteError error;
  if (ws.SaveChangedWordList(&error) == engine::SaveResult::WriteFailed) {
    const std::string message = engine::CannotCreateMessage(file, error.Reason());
    if (mode == Mode::Quiet) return sayOnTheWayOut(message);
    platform::showAppError(platform::fileMessageText(message));
    // A command goes no further; only the close may go on without the words.
    return mode == Mode::Close && askLoseAddedWords(mode);
  }
  autosave_.noteSaved();
  return true;
}

bool WordListSaver::askLoseAddedWords(Mode mode) {
  // Enter keeps the words: only a deliberate Yes gives them up.
  return platform::askYesNo(
      parent_, QStringLiteral("Confirm"),
      QString::fromLatin1(mode == Mode::Close ? kLoseAddedWords : kGoOnWithoutAddedWords), true);
}

bool WordListSaver::sayOnTheWayOut(const std::string& message) {
  // Ended from outside, nobody can be asked; the terminal or the session log still hears it.
  std::fprintf(stderr, "numoria: %s\n",
               platform::fileMessageText(message)
                   .replace(u'\n', QStringLiteral(": "))
                   .toLocal8Bit()
                   .constData());
  return true;
}

std::optional<QString> WordListSaver::autosave() {
  engine::Workspace& ws = workspace_;
  // A file another program changed is left to the next save, which asks.
  if (!ws.WordListChanged() || ws.WordListChangedOnDisk()) return std::nullopt;
  engine::WriteError error;
  if (ws.AutosaveWordList(&error) != engine::SaveResult::WriteFailed) return std::nullopt;
  return platform::fileMessageText(
             engine::CannotCreateMessage(engine::NamePart(ws.activeWordListFile), error.Reason()))
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void WordListSaver::saveWithoutWindow() {
  engine::Workspace& ws = workspace_;
  if (!ws.WordListChanged()) return;
  try {
    // Nobody can be asked: both sets of words are kept.
    if (ws.WordListChangedOnDisk()) ws.MergeWordListFromDisk();
  } catch (const engine::EngineError&) {
  }
  ws.AutosaveWordList();
}

}  // namespace shell
