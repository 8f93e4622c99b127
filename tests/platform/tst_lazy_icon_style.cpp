#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QtTest>

#include "platform/lazy_icon_style.h"

using platform::LazyIconStyle;

Q_DECLARE_METATYPE(QStyle::StandardPixmap)
Q_DECLARE_METATYPE(QStyle::PixelMetric)

// The stand-in icon must draw exactly what the wrapped style would have drawn, wherever the
// program shows a standard icon: buttons, list items, message boxes.
class TestLazyIconStyle : public QObject {
  Q_OBJECT

 private slots:
  void pixmapsMatchWrappedStyle_data();
  void pixmapsMatchWrappedStyle();
  void iconsCopiedBeforeFirstUseStayAlike();
};

void TestLazyIconStyle::pixmapsMatchWrappedStyle_data() {
  QTest::addColumn<QStyle::StandardPixmap>("which");
  QTest::addColumn<QStyle::PixelMetric>("metric");
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<bool>("withWidget");

  struct Row {
    const char* name;
    QStyle::StandardPixmap which;
    QStyle::PixelMetric metric;
    bool withWidget;
  };
  // An unknown value stands for an icon the style does not have: the stand-in must be
  // null too, or a button would reserve room for nothing.
  const Row rows[] = {
      {"ok button", QStyle::SP_DialogOkButton, QStyle::PM_ButtonIconSize, false},
      {"report file item", QStyle::SP_FileIcon, QStyle::PM_ListViewIconSize, false},
      {"small file item", QStyle::SP_FileIcon, QStyle::PM_SmallIconSize, false},
      {"warning box", QStyle::SP_MessageBoxWarning, QStyle::PM_MessageBoxIconSize, true},
      {"error box", QStyle::SP_MessageBoxCritical, QStyle::PM_MessageBoxIconSize, true},
      {"question box", QStyle::SP_MessageBoxQuestion, QStyle::PM_MessageBoxIconSize, true},
      {"information box", QStyle::SP_MessageBoxInformation, QStyle::PM_MessageBoxIconSize, true},
      {"icon the style lacks", static_cast<QStyle::StandardPixmap>(QStyle::SP_CustomBase + 1),
       QStyle::PM_ButtonIconSize, false},
  };
  for (const Row& row : rows)
    for (qreal ratio : {1.0, 2.0})
      QTest::addRow("%s @%gx", row.name, ratio)
          << row.which << row.metric << ratio << row.withWidget;
}

void TestLazyIconStyle::pixmapsMatchWrappedStyle() {
  QFETCH(QStyle::StandardPixmap, which);
  QFETCH(QStyle::PixelMetric, metric);
  QFETCH(qreal, ratio);
  QFETCH(bool, withWidget);

  LazyIconStyle lazy;
  QStyle* base = lazy.baseStyle();
  QMessageBox widget;
  const QWidget* owner = withWidget ? &widget : nullptr;
  const int extent = base->pixelMetric(metric, nullptr, owner);
  const QSize size(extent, extent);

  const QIcon expected = base->standardIcon(which, nullptr, owner);
  const QIcon actual = lazy.standardIcon(which, nullptr, owner);

  QCOMPARE(actual.isNull(), expected.isNull());
  QCOMPARE(actual.actualSize(size), expected.actualSize(size));
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
    const QPixmap want = expected.pixmap(size, ratio, mode);
    const QPixmap got = actual.pixmap(size, ratio, mode);
    QCOMPARE(got.isNull(), want.isNull());
    QCOMPARE(got.size(), want.size());
    QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
    QCOMPARE(got.toImage(), want.toImage());
  }
}

// QIcon copies share the engine; a copy handed out before anything was drawn must still
// resolve to the same picture, and a clone made on change must keep it.
void TestLazyIconStyle::iconsCopiedBeforeFirstUseStayAlike() {
  LazyIconStyle lazy;
  const int extent = lazy.baseStyle()->pixelMetric(QStyle::PM_ButtonIconSize);
  const QSize size(extent, extent);
  const QImage want =
      lazy.baseStyle()->standardIcon(QStyle::SP_DialogOkButton).pixmap(size).toImage();

  const QIcon first = lazy.standardIcon(QStyle::SP_DialogOkButton);
  QIcon copy = first;
  QPixmap extra(size);
  extra.fill(Qt::red);
  copy.addPixmap(extra, QIcon::Active);  // detaches the copy through clone()

  QCOMPARE(first.pixmap(size).toImage(), want);
  QCOMPARE(copy.pixmap(size).toImage(), want);
  QCOMPARE(copy.pixmap(size, QIcon::Active).toImage(), extra.toImage());
  QCOMPARE(first.pixmap(size, QIcon::Active).toImage(),
           lazy.baseStyle()
               ->standardIcon(QStyle::SP_DialogOkButton)
               .pixmap(size, QIcon::Active)
               .toImage());
}

QTEST_MAIN(TestLazyIconStyle)
#include "tst_lazy_icon_style.moc"
