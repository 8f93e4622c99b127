// The custom key pad: 64 buttons whose strings come from a "*.pad" layout file.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "host/host.h"
#include "pads/pad_file.h"
#include "platform/file_path.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pads {

class CustomPad : public QWidget {
  Q_OBJECT
 public:
  explicit CustomPad(host::Host& host, QWidget* parent = nullptr);

  // The entries in full (lines past the 64th included).
  const std::vector<std::string>& padEntries() const { return padText_.entries; }
  const std::string& padFileName() const { return padFileName_.bytes(); }
  const QStringList& openHistory() const { return openHistory_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Widgets {
    QWidget* topBar = nullptr;                           // panTop
    QPushButton* sendButton = nullptr;                   // btnSend1
    QPushButton* clearButton = nullptr;                  // btnClear
    QPushButton* newButton = nullptr;                    // btnNew
    QPushButton* openButton = nullptr;                   // btnOpen
    QPushButton* changeButton = nullptr;                 // btnChange
    QPushButton* saveAsButton = nullptr;                 // btnSaveAs
    QWidget* entryBand = nullptr;                        // panEntry
    QLineEdit* lettersBox = nullptr;                     // Edit1
    QLabel* descriptionLabel = nullptr;                  // Label1
    QLineEdit* descriptionBox = nullptr;                 // Edit2
    QWidget* buttonPanel = nullptr;                      // panButtons
    std::array<QToolButton*, kPadButtons> padButtons{};  // SpeedButton1 ... SpeedButton64
  };
  struct Actions {
    QAction* send = nullptr;
    QAction* clear = nullptr;
    QAction* newPad = nullptr;
    QAction* openPad = nullptr;
    QAction* changePad = nullptr;
    QAction* saveAs = nullptr;
  };

  void createWidgets();
  void createActions();
  // The buttons to their actions, the actions to the commands.
  void connectCommands();

  // The bar's commands.
  void send();
  void clear();
  void newPad();
  void openPad();
  void changePad();
  void saveAs();
  // Entries onto the 64 buttons.
  void setButtons();

  // The entries, the file they belong to and the caption, changed together only after the
  // file has been written.
  struct State {
    PadText text;
    platform::FilePath fileName;
    QString caption;
  };
  void adopt(State state);
  // Reports a failure in the error box; true when written.
  bool write(const platform::FilePath& path, const PadText& text);
  // Whether a write to path would be refused, said in the error box before anything is edited.
  bool writable(const platform::FilePath& path);
  // The editor shows entries; its lines when the user changed them.
  bool editEntries(const std::vector<std::string>& entries, std::vector<std::string>& edited);
  // Writes the edited lines; a failed write brings the editor back with them, so only its
  // Cancel gives the edit up. false when it was given up.
  bool writeEdited(const platform::FilePath& path, std::vector<std::string>& lines);
  host::Host& host_;
  Widgets ui_;
  Actions actions_;
  PadText padText_;
  platform::FilePath padFileName_;
  QStringList openHistory_;
  std::array<QString, kPadButtons> appends_;  // what each button adds, with its space
  // The pad's keys are UTF-8 (a pad written for a UTF-8 table): shown and edited so.
  bool utf8_ = false;
};

}  // namespace pads
