/*
 * Tests a box-style progress meter through its pixels, its paint events and its geometry. Each
 * test puts a gauge under a parent on the stack, drives the setters, then compares the result with
 * what the gauge's own model reports. Colours are read from a grabbed image, repaints are counted
 * by an event filter, and sizes are checked after resizes from outside. Nothing is shared between
 * tests, so their order does not matter.
 */
#include <QImage>
#include <QtTest>

#include "widgets/box_meter.h"

using widgets::BevelStyle;
using widgets::BoxMeter;

namespace {

struct PaintCounter : QObject {
  int count = 0;
  // Returning false lets the event go on to the gauge, so counting does not stop the painting.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class TestGauge95 : public QObject {
  Q_OBJECT

 private slots:
  void paintsLitBoxesOverTheParentsColour_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("bevel");
    // The style travels as an int because a test column of the enum type would need a metatype
    // declaration.
    QTest::newRow("enabled_lowered") << true << int(BevelStyle::Lowered);
    QTest::newRow("disabled_raised") << false << int(BevelStyle::Raised);
    QTest::newRow("enabled_no_bevel") << true << int(BevelStyle::None);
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
    // Active and inactive highlights differ so that the disabled row can tell which one is drawn:
    // it expects the inactive grey, not the box colour.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(120, 120, 120));
    parent.setPalette(pal);
    auto* gauge = new BoxMeter(&parent);
    gauge->setBevelStyle(static_cast<BevelStyle>(bevel));
    gauge->setBoxColor(QColor(200, 0, 0));
    gauge->setProgress(50);  // 10 of 20 boxes
    gauge->setEnabled(enabled);
    // grab() renders the gauge without showing it. The pixel checks below use widget coordinates
    // directly, which holds only while image and gauge sizes match.
    const QImage image = gauge->grab().toImage();
    QCOMPARE(image.size(), gauge->size());

    const QColor lit = enabled ? QColor(200, 0, 0) : QColor(120, 120, 120);
    const widgets::BoxMeterModel& m = gauge->model();
    const auto centre = [&](int box) {
      widgets::MeterRect r = m.boxRect(box);
      return QPoint(r.left + r.width / 2, r.top + r.height / 2);
    };
    QCOMPARE(image.pixelColor(centre(0)), lit);
    QCOMPARE(image.pixelColor(centre(9)), lit);
    QCOMPARE(image.pixelColor(centre(10)), QColor(10, 200, 30));  // unlit: background
    // left + width is the first column to the right of box 0.
    QCOMPARE(image.pixelColor(m.boxRect(0).left + m.boxRect(0).width, centre(0).y()),
             QColor(10, 200, 30));  // the gap between boxes
    if (bevel != int(BevelStyle::None)) {
      const bool lowered = bevel == int(BevelStyle::Lowered);
      const QColor topLeft = lowered ? QColor(1, 2, 3) : QColor(250, 251, 252);
      const QColor bottomRight = lowered ? QColor(250, 251, 252) : QColor(1, 2, 3);
      // Edges are sampled 5 pixels along, away from the corners where light and dark sides meet.
      QCOMPARE(image.pixelColor(0, 5), topLeft);
      QCOMPARE(image.pixelColor(5, 0), topLeft);
      QCOMPARE(image.pixelColor(image.width() - 1, 5), bottomRight);
      QCOMPARE(image.pixelColor(5, image.height() - 1), bottomRight);
    }
  }

  void emptyRangeLightsNothing() {
    QWidget parent;
    auto* gauge = new BoxMeter(&parent);
    gauge->setBoxColor(Qt::red);
    // With the maximum at 0, progress 0 sits at both ends of the range; it must count as empty,
    // not full.
    gauge->setMaxValue(0);
    gauge->setProgress(0);
    const QImage image = gauge->grab().toImage();
    const widgets::MeterRect r = gauge->model().boxRect(0);
    QVERIFY(image.pixelColor(r.left + 1, r.top + 1) != QColor(Qt::red));
  }

  // A long command reports every line; only a report that lights another number of boxes
  // may paint, and the events run between reports paint it then; reports between two event
  // runs paint once.
  void paintsOnlyWhenTheLitBoxesChange() {
    QWidget parent;
    auto* gauge = new BoxMeter(&parent);
    gauge->setBoxCount(22);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Flushes paints left over from showing the window before counting starts.
    QCoreApplication::processEvents();
    PaintCounter paints;
    gauge->installEventFilter(&paints);
    int expected = 0;
    const auto step = [&](auto set, int value) {
      const int before = gauge->model().litBoxes();
      set(value);
      QCoreApplication::processEvents();
      if (gauge->model().litBoxes() != before) ++expected;
      QCOMPARE(paints.count, expected);
    };
    const auto progress = [&](int v) { gauge->setProgress(v); };
    for (int v = 0; v <= 100; ++v) step(progress, v);
    QCOMPARE(paints.count, 22);  // 100 reports, one paint per box
    // Runs 100, 93, down to 2. The first call changes nothing; each later one drops one or two
    // boxes but still costs one paint.
    for (int v = 100; v >= 0; v -= 7) step(progress, v);
    // A range change moves the lit boxes too: 50 of 0..100 is 11 boxes, of 0..200 is 5.
    step(progress, 50);
    step([&](int v) { gauge->setMaxValue(v); }, 200);
    step([&](int v) { gauge->setMaxValue(v); }, 201);  // still 5 boxes: no paint
    step([&](int v) { gauge->setMinValue(v); }, 50);   // none lit
    QCOMPARE(gauge->model().litBoxes(), 0);

    // Many boxes between two event runs: one paint, of the last state.
    gauge->setMinValue(0);
    gauge->setMaxValue(100);
    for (int v = 0; v <= 60; ++v) gauge->setProgress(v);
    // Reset after the setters but before events run, so the single paint counted must be the
    // deferred one; painting inside a setter would leave 0.
    paints.count = 0;
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
  }

  void sizeFromOutsideObeysTheBoundsRule() {
    QWidget parent;
    auto* gauge = new BoxMeter(&parent);
    parent.show();  // a shown control gets its resize at once
    gauge->resize(100, 5);
    // Width snaps down to whole boxes: 8 * 12 + 1 margin + 2 bevel = 99. Dropping the bevel then
    // takes 2 off both dimensions and keeps the 8 boxes.
    QCOMPARE(gauge->size(), QSize(99, 7));
    QCOMPARE(gauge->boxCount(), 8);
    gauge->setBevelStyle(BevelStyle::None);
    QCOMPARE(gauge->size(), QSize(97, 5));
    gauge->setBounds(3, 4, 89, 14);
    QCOMPARE(gauge->geometry(), QRect(3, 4, 85, 14));  // 7 boxes of 12 and a 1-pixel margin
  }
};

QTEST_MAIN(TestGauge95)
#include "tst_box_meter.moc"
