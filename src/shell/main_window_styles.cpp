// The two styles (Extended and Small) with their heights, the hints in the status line,
// and the controls that follow the window's width.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>

#include "shell/main_window.h"
#include "shell/settings.h"
#include "widgets/box_meter.h"
#include "widgets/case_indicator.h"

namespace shell {

void MainWindow::toggleShowHints() {
  showHints_ = !showHints_;
  actions_.showHints->setChecked(showHints_);
  applyHintColour();
}

void MainWindow::applyHintColour() {
  // Off: the text stays in place in the panel's own colour, so it cannot be seen.
  QPalette pal = ui_.statusLine->palette();
  pal.setColor(QPalette::WindowText, showHints_ ? QColor(Qt::black) : pal.color(QPalette::Window));
  ui_.statusLine->setPalette(pal);
}

void MainWindow::setStyle(const char* name) {
  styleName_ = name;
  actions_.extendedStyle->setChecked(styleName_ == kStyleExtended);
  actions_.smallStyle->setChecked(styleName_ == kStyleCalculator);
  // While busy the panels stay off; leaveBusy gives them the style's state at the end.
  const bool extended = styleName_ == kStyleExtended && !busy_.busy();
  ui_.tablePanel->setEnabled(extended);
  ui_.reportPanel->setEnabled(extended);
  applyStyleHeight();
  resize(kClientWidth, height());
  ui_.entryBox->setFocus();
}

int MainWindow::styleClientHeight() const {
  if (actions_.extendedStyle->isChecked()) return kExtendedClientHeight;
  if (actions_.smallStyle->isChecked()) return kSmallClientHeight;
  return -1;
}

void MainWindow::applyStyleHeight() {
  const int client = styleClientHeight();
  if (client < 0) {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  // The menu bar may wrap on a narrow window; the client area keeps its height.
  const int bar = menuBar()->heightForWidth(width());
  const int total = client + (bar > 0 ? bar : menuBar()->sizeHint().height());
  if (minimumHeight() != total || maximumHeight() != total) setFixedHeight(total);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  applyStyleHeight();
  // A window manager may ignore the fixed height: the style's height is set back.
  if (styleClientHeight() >= 0 && height() != minimumHeight()) resize(width(), minimumHeight());
}

void MainWindow::layoutWidth() {
  const Widgets& w = ui_;
  const int width = centralWidget()->width();
  w.entryPanel->setGeometry(w.entryPanel->x(), w.entryPanel->y(), width, w.entryPanel->height());
  w.statusLine->setGeometry(w.statusLine->x(), w.statusLine->y(), width, w.statusLine->height());
  w.reportPanel->setGeometry(w.reportPanel->x(), w.reportPanel->y(), width - w.tablePanel->width(),
                             w.reportPanel->height());
  // The outer width less 22, with the designed frame of 8 pixels round the client area.
  w.entryBox->setGeometry(w.entryBox->x(), w.entryBox->y(), width + 8 - 22, w.entryBox->height());
  w.caseIndicator->move(width - 16, w.caseIndicator->y());
  w.progressMeter->setBounds(width - 120, w.progressMeter->y(), w.progressMeter->width(),
                             w.progressMeter->height());
}

}  // namespace shell
