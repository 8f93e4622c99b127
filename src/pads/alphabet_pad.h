// The window the three alphabet pads are built on: a top bar, a grid of letter buttons
// described by a table, the letters box and the description box.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <span>

#include "host/host.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pads {

struct LetterButton {
  int number;  // SpeedButton<number>
  int row;     // from 1, top
  int column;  // from 1, left
  const char* caption;
  const char* appends;
  const char* glyphs;  // UTF-8, drawn on the button's picture
};

struct AlphabetPadLayout {
  const char* objectName;
  const char* caption;
  host::PadKind kind;
  QSize clientSize;
  std::span<const LetterButton> buttons;
  QSize buttonSize;
  QSize gridStep;  // from one button to the next column / row
  int captionPixels;
  QPixmap (*picture)(const QString& glyphs);
  // Inside the button panel, below the grid.
  QPoint lettersBox;
  int lettersWidth;
  QPoint label;
  QPoint descriptionBox;
  int descriptionWidth;
  const char* separator;
  bool popupHints;  // the Clear button's hint as a tool tip too
  // Under a UTF-8 table the buttons append their letter (the last of the glyphs) instead of
  // its spelling, which such a table does not value.
  bool appendsScript;
};

class AlphabetPad : public QWidget {
  Q_OBJECT
 public:
  host::PadKind kind() const { return layout_.kind; }

 protected:
  AlphabetPad(host::Host& host, const AlphabetPadLayout& layout, QWidget* parent);
  // FormClose: the window is freed (WA_DeleteOnClose) and its open flag cleared.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Widgets {
    QWidget* topBar = nullptr;            // panTop
    QPushButton* sendButton = nullptr;    // btnSend1
    QPushButton* clearButton = nullptr;   // btnClear
    QWidget* buttonPanel = nullptr;       // panButtons, the letter buttons SpeedButton<n>
    QLineEdit* lettersBox = nullptr;      // Edit1
    QLabel* descriptionLabel = nullptr;   // Label1
    QLineEdit* descriptionBox = nullptr;  // Edit2
  };
  struct Actions {
    QAction* send = nullptr;
    QAction* clear = nullptr;
  };

  void createWidgets();
  void createActions();
  // The buttons to their actions, the actions to the commands.
  void connectCommands();

  // Send: the composed entry to the main window, which runs Calc.
  void send();
  void clear();

  host::Host& host_;
  const AlphabetPadLayout& layout_;
  Widgets ui_;
  Actions actions_;
};

}  // namespace pads
