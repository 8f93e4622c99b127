// The about box: the program's name and version on a picture; a click anywhere closes it,
// and closing frees it. Also the splash screen while the program starts.
#pragma once

#include <QDialog>

#include "numoria_version.h"

class QFrame;
class QLabel;
class QToolButton;

namespace shell {

inline constexpr const char* kProgramNameAndVersion = numoria::kNameAndVersion;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QFrame* panel_ = nullptr;               // Panel1
  QLabel* textAbove_ = nullptr;           // lblAbove
  QToolButton* programButton_ = nullptr;  // btnProgram: the picture with the name and version
  QLabel* textBelow_ = nullptr;           // lblBelow
};

}  // namespace shell
