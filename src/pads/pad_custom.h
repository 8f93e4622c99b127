// The custom key pad: 64 buttons whose strings come from a "*.pad" layout file.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "host/host.h"
#include "pads/pad_file.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pads {

class TfrmPadCust : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmPadCust(host::Host& host, QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btnSend1 = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnSaveAs = nullptr;

  // SpeedButton1 .. SpeedButton64; nullptr outside that range.
  QToolButton* SpeedButton(int number) const;
  // The entries in full (lines past the 64th included).
  const std::vector<std::string>& PadEntries() const { return padText_.entries; }
  const std::string& PadFileName() const { return padFileName_; }
  const QStringList& OpenHistory() const { return openHistory_; }

  // Entries onto the 64 buttons.
  void procSetButtons();

 public slots:
  void btnSend1Click();
  void btnClearClick();
  void btnNewClick();
  void btnOpenClick();
  void btnChangeClick();
  void btnSaveAsClick();

 private:
  // The entries, the file they belong to and the caption, changed together only after the
  // file has been written.
  struct State {
    PadText text;
    std::string fileName;
    QString caption;
  };
  void Adopt(State state);
  // Reports a failure in the error box; true when written.
  bool Write(const std::string& path, const PadText& text);
  // The editor shows entries; its lines when the user changed them.
  bool EditEntries(const std::vector<std::string>& entries, std::vector<std::string>& edited);
  void SpeedButtonClick(int index);

  host::Host& host_;
  PadText padText_;
  std::string padFileName_;
  QStringList openHistory_;
  std::array<QToolButton*, kPadButtons> buttons_{};
  std::array<std::string, kPadButtons> appends_;  // what each button adds, with its space
};

}  // namespace pads
