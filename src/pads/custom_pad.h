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
  host::Host& host_;
  QLineEdit* lettersBox_ = nullptr;      // Edit1
  QLineEdit* descriptionBox_ = nullptr;  // Edit2
  QLabel* descriptionLabel_ = nullptr;   // Label1
  QPushButton* sendButton_ = nullptr;    // btnSend1
  QPushButton* clearButton_ = nullptr;   // btnClear
  QPushButton* newButton_ = nullptr;     // btnNew
  QPushButton* openButton_ = nullptr;    // btnOpen
  QPushButton* changeButton_ = nullptr;  // btnChange
  QPushButton* saveAsButton_ = nullptr;  // btnSaveAs
  PadText padText_;
  platform::FilePath padFileName_;
  QStringList openHistory_;
  std::array<QToolButton*, kPadButtons> buttons_{};
  std::array<QString, kPadButtons> appends_;  // what each button adds, with its space
  // The pad's keys are UTF-8 (a pad written for a UTF-8 table): shown and edited so.
  bool utf8_ = false;
};

}  // namespace pads
