#include "pads/enochian_glyphs.h"

#include <QImage>
#include <QtTest>
#include <set>

class TestEnochianGlyphs : public QObject {
  Q_OBJECT

 private:
  // The pixels the glyph covers, as a picture of 40 x 40 shows it.
  static QByteArray Coverage(char letter) {
    const QImage image = pads::enochianGlyphPixmap(letter, 40).toImage();
    QByteArray bits;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        bits.append(qAlpha(image.pixel(x, y)) > 127 ? '1' : '0');
    return bits;
  }

 private slots:
  void everyLetterIsDrawnInsideItsBox() {
    const QRectF box(0, 0, 1, 1);
    for (char letter : pads::kEnochianLetters) {
      const QPainterPath glyph = pads::enochianGlyph(letter);
      QVERIFY2(!glyph.isEmpty(), qPrintable(QString(QLatin1Char(letter))));
      const QRectF bounds = glyph.boundingRect();
      QVERIFY2(box.contains(bounds), qPrintable(QString(QLatin1Char(letter))));
      // A letter, not a speck: it spans a good part of the box both ways.
      QVERIFY2(bounds.width() > 0.3 && bounds.height() > 0.5,
               qPrintable(QString(QLatin1Char(letter))));
      const QByteArray bits = Coverage(letter);
      QVERIFY2(bits.count('1') > 40, qPrintable(QString(QLatin1Char(letter))));
    }
  }

  // Two letters that looked alike would read as one: no two pictures are the same.
  void lettersAreDistinct() {
    std::set<QByteArray> seen;
    const std::string letters = std::string(pads::kEnochianLetters) + "Y";
    for (char letter : letters)
      QVERIFY2(seen.insert(Coverage(letter)).second, qPrintable(QString(QLatin1Char(letter))));
  }

  void otherNamesOfALetterGiveItsGlyph() {
    const struct { char asked, letter; } same[] = {{'a', 'A'}, {'z', 'Z'}, {'K', 'C'}, {'V', 'U'}};
    for (const auto& c : same)
      QCOMPARE(pads::enochianGlyph(c.asked), pads::enochianGlyph(c.letter));
    for (char none : {'J', 'W', '1', ' ', '\0'}) QVERIFY(pads::enochianGlyph(none).isEmpty());
    QVERIFY(pads::EnochianGlyphPicture(QString()).toImage().pixel(20, 20) == 0);
  }

  void padPictureIsTheGlyphAtFortyPixels() {
    const QPixmap picture = pads::EnochianGlyphPicture(QStringLiteral("M"));
    QCOMPARE(picture.size(), QSize(40, 40));
    QCOMPARE(picture.toImage(), pads::enochianGlyphPixmap('M', 40).toImage());
  }
};

QTEST_MAIN(TestEnochianGlyphs)
#include "tst_enochian_glyphs.moc"
