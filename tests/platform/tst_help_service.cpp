#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>
#include <fstream>

#include "platform/help_service.h"
#include "support/dialog_script.h"

class TestHelpService : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir tmp_;
  QString helpFile_;

  static QTextBrowser* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "HelpWindow") return qobject_cast<QTextBrowser*>(widget);
    return nullptr;
  }

  // The heading shown at the top of the help window.
  static QString TopLine(QTextBrowser* window) {
    return window->cursorForPosition(QPoint(4, 4)).block().text();
  }

  // Latin-1 bytes, a long contents part and topics far down, so scrolling shows.
  void WriteHelp(const QString& path) {
    std::string html = "<html><body><h1><a name=\"contents\"></a>Contents</h1>";
    for (int i = 0; i < 200; ++i) html += "<p>filler line</p>";
    for (int topic : {1, 3, 105}) {
      html += "<h2><a name=\"topic-" + std::to_string(topic) + "\"></a>Topic " +
              std::to_string(topic) + " caf\xE9</h2>";
      for (int i = 0; i < 100; ++i) html += "<p>topic text</p>";
    }
    for (int i = 0; i < 200; ++i) html += "<p>more filler</p>";
    html += "</body></html>";
    std::ofstream(path.toStdString(), std::ios::binary) << html;
  }

 private slots:
  void initTestCase() {
    helpFile_ = tmp_.path() + "/NUMORIA.HLP";
    WriteHelp(helpFile_);
  }
  void cleanup() {
    if (QTextBrowser* window = HelpWindow()) window->hide();
  }

  void contextComesFromTheNearestNumberedParent() {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QWidget(panel);
    auto* button = new QWidget(inner);
    auto* own = new QWidget(inner);
    auto* menu = new QMenu(&window);
    QWidget loose;
    platform::SetHelpContext(panel, 2);
    platform::SetHelpContext(own, 7);
    platform::SetHelpContext(menu, 103);
    platform::SetHelpContext(&window, 0);
    QCOMPARE(platform::HelpContextOf(button), 2);  // two levels up
    QCOMPARE(platform::HelpContextOf(inner), 2);
    QCOMPARE(platform::HelpContextOf(own), 7);  // its own wins
    QCOMPARE(platform::HelpContextOf(menu), 103);
    QCOMPARE(platform::HelpContextOf(&window), 0);
    QCOMPARE(platform::HelpContextOf(&loose), 0);
    QCOMPARE(platform::HelpContextOf(static_cast<QWidget*>(nullptr)), 0);

    QAction* entry = menu->addAction("&Greek");
    platform::SetHelpContext(entry, 105);
    QCOMPARE(platform::HelpContextOf(entry), 105);
    QCOMPARE(platform::HelpContextOf(menu->addAction("plain")), 0);
  }

  void missingFileIsReportedByName_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << tmp_.path() + "/absent.HLP";
    QTest::newRow("a_directory") << tmp_.path();
    QTest::newRow("not_set") << QString();
  }
  void missingFileIsReportedByName() {
    QFETCH(QString, file);
    testing_support::DialogScript script;
    platform::HelpService::Instance().SetHelpFile(file);
    QVERIFY(!platform::HelpService::Instance().ShowContents());
    QVERIFY(!platform::HelpService::Instance().ShowTopic(3));
    QCOMPARE(script.Texts(), QStringList(2, "Cannot open help file " + file));
    QCOMPARE(script.messages[0].kind, platform::MsgKind::Warning);
    QVERIFY(!HelpWindow() || !HelpWindow()->isVisible());
  }

  void topicOpensAtItsAnchor() {
    testing_support::DialogScript script;
    platform::HelpService::Instance().SetHelpFile(helpFile_);
    QVERIFY(platform::HelpService::Instance().ShowContents());
    QTextBrowser* window = HelpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QVERIFY(window->toPlainText().contains(QString::fromLatin1("Topic 3 caf\xE9")));
    QCOMPARE(TopLine(window), QString("Contents"));

    QVERIFY(platform::HelpService::Instance().ShowTopic(3));
    QCOMPARE(HelpWindow(), window);  // one window, reused
    QCOMPARE(TopLine(window), QString::fromLatin1("Topic 3 caf\xE9"));
    QVERIFY(platform::HelpService::Instance().ShowTopic(105));
    QCOMPARE(TopLine(window), QString::fromLatin1("Topic 105 caf\xE9"));
    QVERIFY(script.messages.empty());
  }

  void helpKeyShowsTheFocusedWidgetsTopic() {
    platform::HelpService::Instance().SetHelpFile(helpFile_);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* numbered = new QWidget(&window);
    auto* field = new QLineEdit(numbered);
    auto* plain = new QLineEdit(&window);
    layout->addWidget(numbered);
    layout->addWidget(plain);
    platform::SetHelpContext(numbered, 3);
    platform::InstallHelpKey(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QTextBrowser* help = HelpWindow();
    QVERIFY(help && help->isVisible());
    QCOMPARE(TopLine(help), QString::fromLatin1("Topic 3 caf\xE9"));

    help->hide();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F1);
    QVERIFY(help->isVisible());
    QCOMPARE(TopLine(help), QString("Contents"));
  }

  void helpKeyInAnOpenMenuShowsTheEntrysTopic() {
    platform::HelpService::Instance().SetHelpFile(helpFile_);
    QWidget window;
    platform::InstallHelpKey(&window);
    QMenu menu(&window);
    platform::SetHelpContext(&menu, 3);
    QAction* entry = menu.addAction("&Small");
    menu.addAction("unnumbered");
    platform::SetHelpContext(entry, 105);
    window.show();
    menu.popup(QPoint(0, 0));
    QTRY_VERIFY(menu.isVisible());

    menu.setActiveAction(entry);
    QTest::keyClick(&menu, Qt::Key_F1);
    QTextBrowser* help = HelpWindow();
    QVERIFY(help && help->isVisible());
    QCOMPARE(TopLine(help), QString::fromLatin1("Topic 105 caf\xE9"));

    menu.setActiveAction(menu.actions().at(1));  // no number of its own: the menu's
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(TopLine(help), QString::fromLatin1("Topic 3 caf\xE9"));
  }
};

QTEST_MAIN(TestHelpService)
#include "tst_help_service.moc"
