/*
 * Renders a gauge off screen and checks single pixels, then checks the size the gauge takes when
 * it is resized from outside. The pixel tests ask the gauge's own model where each box lies, so
 * they follow the layout instead of fixed coordinates. Every gauge is a child of a parent on the
 * stack, which deletes it when the test ends.
 */
#include <QImage>
#include <QtTest>

#include "shell/gauge95.h"

using shell::TBevelStyle;
using shell::TGauge95;

class TestGauge95 : public QObject {
  Q_OBJECT

 private slots:
  void paintsLitBoxesOverTheParentsColour_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("bevel");
    QTest::newRow("enabled_lowered") << true << int(TBevelStyle::bsLowered);
    QTest::newRow("disabled_raised") << false << int(TBevelStyle::bsRaised);
    QTest::newRow("enabled_no_bevel") << true << int(TBevelStyle::bsNone);
  }
  void paintsLitBoxesOverTheParentsColour() {
    QFETCH(bool, enabled);
    QFETCH(int, bevel);
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    pal.setColor(QPalette::Dark, QColor(1, 2, 3));
    pal.setColor(QPalette::Light, QColor(250, 251, 252));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    // The disabled row expects this Inactive highlight for its lit boxes, not the box colour. All
    // the colours differ, so a pixel tells which source painted it.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(120, 120, 120));
    parent.setPalette(pal);
    auto* gauge = new TGauge95(&parent);
    gauge->SetBevelStyle(static_cast<TBevelStyle>(bevel));
    gauge->SetBoxColor(QColor(200, 0, 0));
    gauge->SetProgress(50);  // 10 of 20 boxes
    gauge->setEnabled(enabled);
    const QImage image = gauge->grab().toImage();
    QCOMPARE(image.size(), gauge->size());

    const QColor lit = enabled ? QColor(200, 0, 0) : QColor(120, 120, 120);
    const shell::Gauge95Model& m = gauge->Model();
    const auto centre = [&](int box) {
      shell::GaugeRect r = m.BoxRect(box);
      return QPoint(r.left + r.width / 2, r.top + r.height / 2);
    };
    QCOMPARE(image.pixelColor(centre(0)), lit);
    QCOMPARE(image.pixelColor(centre(9)), lit);
    QCOMPARE(image.pixelColor(centre(10)), QColor(10, 200, 30));  // unlit: background
    // Left plus width is the first column past box 0, so this samples the gap and not the box's
    // last column.
    QCOMPARE(image.pixelColor(m.BoxRect(0).left + m.BoxRect(0).width, centre(0).y()),
             QColor(10, 200, 30));  // the gap between boxes
    if (bevel != int(TBevelStyle::bsNone)) {
      const bool lowered = bevel == int(TBevelStyle::bsLowered);
      const QColor topLeft = lowered ? QColor(1, 2, 3) : QColor(250, 251, 252);
      const QColor bottomRight = lowered ? QColor(250, 251, 252) : QColor(1, 2, 3);
      QCOMPARE(image.pixelColor(0, 5), topLeft);
      QCOMPARE(image.pixelColor(5, 0), topLeft);
      QCOMPARE(image.pixelColor(image.width() - 1, 5), bottomRight);
      QCOMPARE(image.pixelColor(5, image.height() - 1), bottomRight);
    }
  }

  // With maximum and progress both 0, the progress equals the maximum, yet that must not count as
  // full.
  void emptyRangeLightsNothing() {
    QWidget parent;
    auto* gauge = new TGauge95(&parent);
    gauge->SetBoxColor(Qt::red);
    gauge->SetMaxValue(0);
    gauge->SetProgress(0);
    const QImage image = gauge->grab().toImage();
    const shell::GaugeRect r = gauge->Model().BoxRect(0);
    QVERIFY(image.pixelColor(r.left + 1, r.top + 1) != QColor(Qt::red));
  }

  void sizeFromOutsideObeysTheBoundsRule() {
    QWidget parent;
    auto* gauge = new TGauge95(&parent);
    parent.show();  // a shown control gets its resize at once
    gauge->resize(100, 5);
    // Each box takes 12 pixels, plus a 1-pixel margin and 2 for the bevel: 100 holds 8 boxes, and
    // 8 * 12 + 1 + 2 = 99. Without the bevel both sides shrink by 2, to 97 by 5.
    QCOMPARE(gauge->size(), QSize(99, 7));
    QCOMPARE(gauge->BoxCount(), 8);
    gauge->SetBevelStyle(TBevelStyle::bsNone);
    QCOMPARE(gauge->size(), QSize(97, 5));
    gauge->SetBounds(3, 4, 89, 14);
    QCOMPARE(gauge->geometry(), QRect(3, 4, 85, 14));  // 7 boxes of 12 and a 1-pixel margin
  }
};

QTEST_MAIN(TestGauge95)
#include "tst_gauge95.moc"
