#include "widgets/case_indicator.h"

#include <QPainter>

namespace widgets {

CaseIndicator::CaseIndicator(QWidget* parent) : QWidget(parent) {}

void CaseIndicator::setBrushColor(const QColor& color) {
  if (color == brush_) return;
  brush_ = color;
  update();
}

void CaseIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(brush_);
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

}  // namespace widgets
