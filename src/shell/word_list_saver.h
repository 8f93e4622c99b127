// The main window's saves of the word list and what each may say: before a command or a
// table switch, at the close, at a close from outside (nobody to ask), by itself a while
// after a change, and for a lost display (no window at all).
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;
namespace engine {
class Workspace;
}

namespace shell {

class AutosaveTimer;

class WordListSaver {
 public:
  // How a save may talk to the user.
  enum class Mode { Command, Close, Quiet };

  // parent: of the questions and boxes; autosave hears of every save that wrote the list.
  WordListSaver(engine::Workspace& workspace, QWidget* parent, AutosaveTimer& autosave);

  // The save before a command, a switch or the close: only a changed list is written, a
  // file another program changed meanwhile is asked about, and a refused or failed save
  // is said. False: the caller goes no further (the close: the window stays open).
  bool save(Mode mode);
  // The save by itself: the notice for the status line when the write failed.
  std::optional<QString> autosave();
  // The engine-only save for a lost display: no window, no dialog.
  void saveWithoutWindow();

 private:
  bool askLoseAddedWords(Mode mode);
  // A failed save of the quiet close, said on stderr; true: the close goes on.
  static bool sayOnTheWayOut(const std::string& message);

  engine::Workspace& workspace_;
  QWidget* parent_;
  AutosaveTimer& autosave_;
};

}  // namespace shell
