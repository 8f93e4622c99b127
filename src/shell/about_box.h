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

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* lblAbove = nullptr;
  QToolButton* btnProgram = nullptr;  // the picture with the name and version
  QLabel* lblBelow = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace shell
