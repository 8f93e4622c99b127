/*
 * Paints an outlined ellipse, a curly brace and small button pictures with antialiased QPainter
 * strokes. The two widgets derive their shapes from their current size at each paint, so a resize
 * needs no stored geometry. The button pictures are instead drawn once per call into a fixed
 * transparent pixmap, which becomes the returned icon.
 */
#include "shell/controls.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(const QColor& color) {
  if (color == brush_) return;
  brush_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(brush_);
  // The pen is centred on the ellipse's edge, so half its width falls outside it. The half-pixel
  // inset and the size reduced by 1 keep the whole outline within the widget.
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

TBrace::TBrace(QWidget* parent) : QWidget(parent) {}

void TBrace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = width(), h = height();
  const double right = w * 0.78, stem = w * 0.45, tip = w * 0.12, mid = h / 2;
  const double curl = h * 0.06;
  QPainterPath path;
  path.moveTo(right, 1.5);
  path.cubicTo(stem, 1.5, stem, curl, stem, curl * 2);
  path.lineTo(stem, mid - curl * 1.5);
  // These two curves meet at the tip, halfway down the left side; the lower half of the path
  // mirrors the upper.
  path.cubicTo(stem, mid - curl * 0.3, tip + 2, mid, tip, mid);
  path.cubicTo(tip + 2, mid, stem, mid + curl * 0.3, stem, mid + curl * 1.5);
  path.lineTo(stem, h - curl * 2);
  path.cubicTo(stem, h - curl, stem, h - 1.5, right, h - 1.5);
  p.setPen(QPen(QColor(128, 128, 128), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

QIcon ButtonGlyph(Glyph glyph) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case Glyph::Calc:  // an equals sign: the value of the entry
      p.setPen(QPen(QColor(0, 120, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 6), QPointF(13, 6));
      p.drawLine(QPointF(3, 10.5), QPointF(13, 10.5));
      break;
    case Glyph::Clear:  // a cross: back to zero
      p.setPen(QPen(QColor(190, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case Glyph::Add:  // a plus: into the word list
      p.setPen(QPen(QColor(0, 60, 170), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      break;
  }
  // Painting must end before the pixmap is handed to the icon.
  p.end();
  return QIcon(pm);
}

}  // namespace shell
