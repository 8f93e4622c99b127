#include "pads/enochian_glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include "engine/text.h"

namespace pads {
namespace {

constexpr qreal kStroke = 0.085;
constexpr qreal kSerif = 0.07;  // half the length of a serif

// The pen's centre line of each letter, in the unit box. Strokes end in short serifs, as the
// script's letters do in the hand they are known from.
class Pen {
 public:
  Pen& move(qreal x, qreal y) {
    path_.moveTo(x, y);
    return *this;
  }
  Pen& line(qreal x, qreal y) {
    path_.lineTo(x, y);
    return *this;
  }
  Pen& quad(qreal cx, qreal cy, qreal x, qreal y) {
    path_.quadTo(cx, cy, x, y);
    return *this;
  }
  Pen& cubic(qreal c1x, qreal c1y, qreal c2x, qreal c2y, qreal x, qreal y) {
    path_.cubicTo(c1x, c1y, c2x, c2y, x, y);
    return *this;
  }
  Pen& footSerif(qreal x, qreal y) { return move(x - kSerif, y).line(x + kSerif, y); }
  Pen& dot(qreal x, qreal y) {
    dots_.addEllipse(QPointF(x, y), kStroke * 0.8, kStroke * 0.8);
    return *this;
  }

  // Stroked and merged at a large scale: both flatten curves to a tolerance in units, which
  // in the unit box would turn every bow into a polygon.
  QPainterPath outline() const {
    constexpr qreal kScale = 1000;
    const QTransform up = QTransform::fromScale(kScale, kScale);
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke * kScale);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = stroker.createStroke(up.map(path_));
    shape.addPath(up.map(dots_));
    shape.setFillRule(Qt::WindingFill);
    return QTransform::fromScale(1 / kScale, 1 / kScale).map(shape.simplified());
  }

 private:
  QPainterPath path_;
  QPainterPath dots_;
};

Pen Draw(char letter) {
  Pen p;
  switch (letter) {
    case 'A':  // Un: a stem with a pointed flag on its left
      p.move(0.62, 0.12).line(0.62, 0.88).footSerif(0.62, 0.88);
      p.move(0.62, 0.14).line(0.26, 0.46).line(0.62, 0.6);
      break;
    case 'B':  // Pa: a V, its right arm capped
      p.move(0.22, 0.22).quad(0.22, 0.12, 0.32, 0.14).line(0.47, 0.86).line(0.74, 0.14);
      p.move(0.66, 0.14).line(0.84, 0.14);
      break;
    case 'C':
    case 'K':  // Veh: two bows hung on a stem at the right
      p.move(0.68, 0.12).line(0.68, 0.88);
      p.move(0.68, 0.14).cubic(0.2, 0.12, 0.2, 0.5, 0.68, 0.5);
      p.move(0.68, 0.5).cubic(0.14, 0.5, 0.14, 0.9, 0.68, 0.86);
      break;
    case 'D':  // Gal: a stem whose foot curls away to the left
      p.move(0.5, 0.12).line(0.74, 0.12);
      p.move(0.62, 0.12).line(0.62, 0.74).quad(0.62, 0.88, 0.44, 0.88).quad(0.26, 0.88, 0.26, 0.74);
      break;
    case 'E':  // Graph: a roof bent down into a stem at the right, its corner drawn out
      p.move(0.2, 0.28).line(0.2, 0.2).line(0.62, 0.2).quad(0.72, 0.2, 0.72, 0.32).line(0.72, 0.88);
      p.move(0.7, 0.22).line(0.84, 0.12);
      p.footSerif(0.72, 0.88);
      break;
    case 'F':  // Or: a stem under a hooked arm, crossed low down
      p.move(0.4, 0.88).line(0.4, 0.14).line(0.74, 0.14).line(0.74, 0.36);
      p.move(0.22, 0.62).line(0.58, 0.62);
      p.footSerif(0.4, 0.88);
      break;
    case 'G':  // Ged: a stem with a bowl at its foot and a hooked top
      p.move(0.2, 0.22).quad(0.22, 0.12, 0.36, 0.12).line(0.36, 0.86);
      p.move(0.36, 0.46).cubic(0.9, 0.44, 0.9, 0.9, 0.36, 0.86);
      break;
    case 'H':  // Na: two arches meeting low in the middle
      p.move(0.14, 0.86).cubic(0.12, 0.2, 0.48, 0.2, 0.5, 0.66);
      p.cubic(0.52, 0.2, 0.88, 0.2, 0.86, 0.86);
      p.footSerif(0.14, 0.86).footSerif(0.86, 0.86);
      break;
    case 'I':
    case 'Y':  // Gon: a stem hooked over to the left; Y is Gon with its point
      p.move(0.3, 0.3).quad(0.3, 0.14, 0.44, 0.14).quad(0.56, 0.14, 0.56, 0.3).line(0.56, 0.88);
      p.footSerif(0.56, 0.88);
      if (letter == 'Y') p.dot(0.8, 0.16);
      break;
    case 'L':  // Ur: an open bow with serifs at its ends
      p.move(0.74, 0.3).line(0.74, 0.18).cubic(0.1, 0.08, 0.1, 0.92, 0.74, 0.82).line(0.74, 0.7);
      break;
    case 'M':  // Tal: two bows, one over the other, opening to the left
      p.move(0.26, 0.16).cubic(0.8, 0.08, 0.8, 0.5, 0.42, 0.5);
      p.cubic(0.86, 0.5, 0.86, 0.94, 0.24, 0.86);
      break;
    case 'N':  // Drux: an arch with a tick above its left shoulder
      p.move(0.3, 0.88).line(0.3, 0.5).cubic(0.3, 0.2, 0.7, 0.2, 0.7, 0.5).line(0.7, 0.88);
      p.footSerif(0.3, 0.88).footSerif(0.7, 0.88);
      p.move(0.18, 0.14).line(0.32, 0.26);
      break;
    case 'O':  // Med: a stem whose foot runs out to the right and turns up
      p.move(0.24, 0.12).line(0.46, 0.12);
      p.move(0.35, 0.12).line(0.35, 0.86).line(0.7, 0.86).quad(0.8, 0.86, 0.8, 0.72);
      break;
    case 'P':  // Mals: an omega standing on two feet
      p.move(0.18, 0.86).line(0.38, 0.86).cubic(0.08, 0.62, 0.2, 0.14, 0.5, 0.14);
      p.cubic(0.8, 0.14, 0.92, 0.62, 0.62, 0.86).line(0.82, 0.86);
      break;
    case 'Q':  // Ger: a short stroke curving into a tall stem that hooks back at its foot
      p.move(0.3, 0.14).line(0.3, 0.36).quad(0.3, 0.52, 0.66, 0.5);
      p.move(0.66, 0.14).line(0.66, 0.76).quad(0.66, 0.9, 0.48, 0.9);
      p.footSerif(0.3, 0.14);
      break;
    case 'R':  // Don: a small open hook over a bowl that sweeps out to the right
      p.move(0.66, 0.22).quad(0.56, 0.12, 0.44, 0.2).quad(0.34, 0.34, 0.56, 0.44);
      p.quad(0.24, 0.5, 0.26, 0.74).quad(0.3, 0.9, 0.8, 0.84);
      break;
    case 'S':  // Fam: a long hook, as a long s, barred at the middle
      p.move(0.74, 0.22).quad(0.7, 0.12, 0.56, 0.12).quad(0.44, 0.12, 0.44, 0.3).line(0.44, 0.72);
      p.quad(0.44, 0.88, 0.24, 0.86);
      p.move(0.44, 0.5).line(0.66, 0.5);
      break;
    case 'T':  // Gisg: a beam with a dropped left end over a stem that turns right
      p.move(0.2, 0.34).line(0.2, 0.18).line(0.8, 0.18);
      p.move(0.5, 0.18).line(0.5, 0.72).quad(0.5, 0.88, 0.72, 0.88);
      break;
    case 'U':
    case 'V':  // Van: a long stroke down to the left with a leg set off to the right
      p.move(0.5, 0.12).line(0.64, 0.12);
      p.move(0.58, 0.12).line(0.24, 0.88);
      p.move(0.44, 0.44).line(0.76, 0.88);
      p.footSerif(0.24, 0.88).footSerif(0.76, 0.88);
      break;
    case 'X':  // Pal: a gamma
      p.move(0.36, 0.88).line(0.36, 0.14).line(0.76, 0.14).line(0.76, 0.28);
      p.footSerif(0.36, 0.88);
      break;
    case 'Z':  // Ceph: a stem with a bowl at its head
      p.move(0.36, 0.88).line(0.36, 0.14).cubic(0.9, 0.1, 0.9, 0.56, 0.36, 0.52);
      p.footSerif(0.36, 0.88);
      break;
    default:
      break;
  }
  return p;
}

}  // namespace

QPainterPath enochianGlyph(char latinLetter) {
  return Draw(engine::AsciiUpper(latinLetter)).outline();
}

QPixmap enochianGlyphPixmap(char latinLetter, int side, const QColor& colour) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QPainterPath glyph = enochianGlyph(latinLetter);
  if (!glyph.isEmpty()) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal margin = side * 0.06;
    p.translate(margin, margin);
    p.scale(side - 2 * margin, side - 2 * margin);
    p.fillPath(glyph, colour);
  }
  return QPixmap::fromImage(image);
}

QPixmap EnochianGlyphPicture(const QString& latinLetter) {
  const char letter = latinLetter.isEmpty() ? '\0' : latinLetter.at(0).toLatin1();
  return enochianGlyphPixmap(letter, 40);
}

}  // namespace pads
