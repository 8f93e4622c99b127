/*
 * Draws button pictures in memory, each call making a new pixmap. Letter pictures share LetterFont
 * and, except the ringed Enochian one, GlyphPicture; bar pictures pass a small drawing function to
 * Drawn. Both ways start from a transparent image, paint with QPainter, end the painter and only
 * then convert to QPixmap. A QPixmap needs a QGuiApplication, so these functions must not run
 * before one exists.
 */
#include "pads/pad_pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pads {
namespace {

constexpr int kBarPicture = 16;

// A new QImage holds uninitialised memory, so the fill is needed before any painting.
QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// No smoothing keeps the letters two-coloured, as a monochrome bitmap would be.
QFont LetterFont(const QString& family, int pixels, bool bold = false, bool italic = false) {
  QFont font(family);
  // Pixels, not points, keep the letter the same size inside its fixed picture at any screen
  // resolution.
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QPixmap GlyphPicture(int w, int h, const QString& text, const QFont& font) {
  QImage image = Blank(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(image.rect(), Qt::AlignCenter, text);
  // The painter must let go of the image before it is converted.
  p.end();
  return QPixmap::fromImage(image);
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
QPixmap Drawn(void (*draw)(QPainter&)) {
  QImage image = Blank(kBarPicture, kBarPicture);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  draw(p);
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

QPixmap GreekLetterPicture(const QString& capitalAndSmall) {
  return GlyphPicture(45, 30, capitalAndSmall, LetterFont(QStringLiteral("DejaVu Sans"), 22));
}

QPixmap HebrewLetterPicture(const QString& letter) {
  return GlyphPicture(25, 30, letter, LetterFont(QStringLiteral("DejaVu Sans"), 24));
}

// Enochian has no glyphs in our fonts: the Latin letter in a ringed serif italic, so it
// reads as a picture rather than a caption.
QPixmap EnochianLetterPicture(const QString& latinLetter) {
  QImage image = Blank(40, 40);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setPen(QPen(Qt::black, 2));
  // The two-pixel pen reaches one pixel to each side of the line, so a 35-pixel ring starting at 2
  // covers 1 to 38 and stays within 40.
  p.drawEllipse(QRect(2, 2, 35, 35));
  p.setFont(LetterFont(QStringLiteral("DejaVu Serif"), 24, true, true));
  p.drawText(image.rect(), Qt::AlignCenter, latinLetter);
  p.end();
  return QPixmap::fromImage(image);
}

QPixmap SendPicture() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
  });
}

QPixmap ClearPicture() {
  return Drawn([](QPainter& p) {
    // Handle, then the bristles sweeping down to the left.
    p.setPen(QPen(QColor(128, 64, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 2), QPointF(8, 8));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 200, 80));
    QPainterPath head;
    head.moveTo(8.5, 6.0);
    head.lineTo(10.5, 8.0);
    head.lineTo(5.0, 14.5);
    head.lineTo(1.5, 11.0);
    head.closeSubpath();
    p.drawPath(head);
  });
}

QPixmap NewPicture() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Coordinates ending in .5 centre the one-pixel pen on whole pixels, which keeps straight
    // edges sharp under antialiasing.
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5),
                             QPointF(13.5, 14.5), QPointF(3.5, 14.5)}));
    p.drawPolyline(QPolygonF({QPointF(10.5, 1.5), QPointF(10.5, 4.5), QPointF(13.5, 4.5)}));
  });
}

QPixmap OpenPicture() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 190, 60));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6.5, 3.5), QPointF(7.5, 5.0),
                             QPointF(14.5, 5.0), QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
  });
}

QPixmap ChangePicture() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 200, 40));
    p.drawPolygon(QPolygonF({QPointF(11, 1.5), QPointF(14.5, 5), QPointF(5, 14.5),
                             QPointF(1.5, 14.5), QPointF(1.5, 11)}));
    // Parts the tip from the shaft with a line across the lower left corner.
    p.drawLine(QPointF(1.5, 11), QPointF(5, 14.5));
  });
}

QPixmap SaveAsPicture() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 60, 160));
    // Runs from 1.5 to 14.5, so the outline fills pixels 1 to 14 and leaves one clear on every
    // side.
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
  });
}

}  // namespace pads
