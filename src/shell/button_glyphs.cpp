#include "shell/button_glyphs.h"

#include <QPainter>
#include <QPixmap>

namespace shell {

QIcon buttonGlyph(Glyph glyph) {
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
  p.end();
  return QIcon(pm);
}

}  // namespace shell
