// The case indicator of the status line: a filled circle with a thin outline, red while the
// active table tells capitals from small letters, lime otherwise.
#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

class CaseIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit CaseIndicator(QWidget* parent = nullptr);
  QColor brushColor() const { return brush_; }
  void setBrushColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_ = QColor(0, 255, 0);
};

}  // namespace widgets
