#include <QFontDatabase>
#include <QtTest>

#include "platform/font_family.h"

// The family chosen is the first one installed, in the caller's order; with none installed,
// the first asked for, so the font system still gets the caller's choice to match.
class TestFontFamily : public QObject {
  Q_OBJECT

 private slots:
  void choosesTheFirstInstalled_data();
  void choosesTheFirstInstalled();
  void interfaceFontNamesOneFamily();
};

void TestFontFamily::choosesTheFirstInstalled_data() {
  const QStringList installed = QFontDatabase::families();
  QVERIFY(installed.size() >= 2);
  const QString a = installed.at(0), b = installed.at(1);
  const QString missing = QStringLiteral("No Such Family Numoria"),
                other = QStringLiteral("No Such Family Either");
  QTest::addColumn<QStringList>("preferred");
  QTest::addColumn<QString>("chosen");
  QTest::newRow("first installed") << QStringList{a, b} << a;
  QTest::newRow("order is the caller's") << QStringList{b, a} << b;
  QTest::newRow("missing ones skipped") << QStringList{missing, b, a} << b;
  QTest::newRow("letter case ignored") << QStringList{missing, a.toUpper()} << a.toUpper();
  QTest::newRow("none installed: the first") << QStringList{missing, other} << missing;
  QTest::newRow("nothing asked for") << QStringList{} << QString();
}

void TestFontFamily::choosesTheFirstInstalled() {
  QFETCH(QStringList, preferred);
  QFETCH(QString, chosen);
  QCOMPARE(platform::installedFamily(preferred), chosen);
}

// The windows' face names one family, the one chosen, not the list.
void TestFontFamily::interfaceFontNamesOneFamily() {
  const QFont font = platform::interfaceFont(7);
  QCOMPARE(font.families(),
           QStringList{platform::installedFamily(
               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})});
  QCOMPARE(font.pointSize(), 7);
}

QTEST_MAIN(TestFontFamily)
#include "tst_font_family.moc"
