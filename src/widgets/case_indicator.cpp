#include "widgets/case_indicator.h"

#include <QPainter>

#include "widgets/accessible_roles.h"

namespace widgets {

CaseIndicator::CaseIndicator(QWidget* parent) : QWidget(parent) {
  InstallAccessibleRoles();
  setAccessibleName(QStringLiteral("Not case sensitive"));
}

void CaseIndicator::setBrushColor(const QColor& color) {
  if (color == brush_) return;
  brush_ = color;
  // Lime is the colour of a table that does not tell capitals from small letters.
  setAccessibleName(color == QColor(0, 255, 0) ? QStringLiteral("Not case sensitive")
                                               : QStringLiteral("Case sensitive"));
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
