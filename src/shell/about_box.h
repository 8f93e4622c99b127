// The about box: the program's name and version on a picture; a click anywhere closes it,
// and closing frees it. Also the splash screen while the program starts.
#pragma once

#include <QDialog>

#include "numoria_version.h"

class QFrame;
class QLabel;

namespace shell {

inline constexpr const char* kProgramNameAndVersion = numoria::kNameAndVersion;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Widgets {
    QFrame* panel = nullptr;
    QLabel* textAbove = nullptr;
    QWidget* programButton = nullptr;  // the picture with the name and version
    QLabel* textBelow = nullptr;
  };

  void createWidgets();

  Widgets ui_;
};

}  // namespace shell
