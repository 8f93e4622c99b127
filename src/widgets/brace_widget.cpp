/*
 * Draws the brace as one stroked path from the upper right end through the tip to the lower right
 * end, scaled to the widget's current size.
 */
#include "widgets/brace_widget.h"

#include <QPainter>

#include <QPainterPath>
#include "widgets/accessible_roles.h"

namespace widgets {

BraceWidget::BraceWidget(QWidget* parent) : QWidget(parent) {
  InstallAccessibleRoles();
}

void BraceWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = width(), h = height();
  const double right = w * 0.78, stem = w * 0.45, tip = w * 0.12, mid = h / 2;
  const double curl = h * 0.06;
  QPainterPath path;
  // The 1.5 inset keeps the 2.2 wide stroke, 1.1 to each side, from being clipped at the top edge.
  path.moveTo(right, 1.5);
  path.cubicTo(stem, 1.5, stem, curl, stem, curl * 2);
  path.lineTo(stem, mid - curl * 1.5);
  // Two mirrored curves meet at the tip, halfway down.
  path.cubicTo(stem, mid - curl * 0.3, tip + 2, mid, tip, mid);
  path.cubicTo(tip + 2, mid, stem, mid + curl * 0.3, stem, mid + curl * 1.5);
  path.lineTo(stem, h - curl * 2);
  path.cubicTo(stem, h - curl, stem, h - 1.5, right, h - 1.5);
  p.setPen(QPen(QColor(128, 128, 128), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

}  // namespace widgets
