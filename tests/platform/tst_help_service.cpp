#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_path.h"
#include "platform/help_service.h"
#include "support/child.h"
#include "support/dialog_script.h"

class TestHelpService : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir tmp_;
  QString helpFile_;

  static QWidget* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QStringLiteral("HelpWindow")) return widget;
    return nullptr;
  }
  static QTextBrowser* HelpText() {
    return testing_support::child<QTextBrowser>(HelpWindow(), "HelpText");
  }
  static QPushButton* Button(const char* name) {
    return testing_support::child<QPushButton>(HelpWindow(), name);
  }

  // The heading shown at the top of the help window.
  static QString TopLine() {
    QTextBrowser* text = HelpText();
    return text->cursorForPosition(QPoint(4, 4)).block().text();
  }

  // Latin-1 bytes, a long contents part and long topics, so a page that is not scrolled to
  // its top, or a page holding more than its topic, shows.
  void WriteHelp(const QString& path) { WriteHelp(path.toStdString()); }
  void WriteHelp(const std::string& path) {
    std::string html = "<html><body><h1><a name=\"contents\"></a>Contents</h1>";
    html += "<p><a href=\"#topic-105\">to 105</a></p>";
    for (int i = 0; i < 200; ++i) html += "<p>filler line</p>";
    for (int topic : {1, 3, 105}) {
      html += "<hr><h2><a name=\"topic-" + std::to_string(topic) + "\"></a>Topic " +
              std::to_string(topic) + " caf\xE9</h2>";
      for (int i = 0; i < 100; ++i) html += "<p>topic text</p>";
    }
    html += "</body></html>";
    std::ofstream(path, std::ios::binary) << html;
  }

  static void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

 private slots:
  void initTestCase() {
    helpFile_ = tmp_.path() + QStringLiteral("/NUMORIA.HLP");
    WriteHelp(helpFile_);
    platform::installHelpKey(*qApp);
    platform::installHelpKey(*qApp);  // a second call must not make F1 act twice
  }
  void init() {
    platform::HelpService::Instance().SetHelpFile(platform::FilePath::fromUserText(helpFile_));
  }
  void cleanup() {
    if (QWidget* window = HelpWindow()) window->hide();
  }

  void contextComesFromTheNearestNumberedParent() {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QWidget(panel);
    auto* button = new QWidget(inner);
    auto* own = new QWidget(inner);
    auto* menu = new QMenu(&window);
    QWidget loose;
    platform::setHelpContext(panel, 2);
    platform::setHelpContext(own, 7);
    platform::setHelpContext(menu, 103);
    platform::setHelpContext(&window, 0);
    QCOMPARE(platform::helpContextOf(button), 2);  // two levels up
    QCOMPARE(platform::helpContextOf(inner), 2);
    QCOMPARE(platform::helpContextOf(own), 7);  // its own wins
    QCOMPARE(platform::helpContextOf(menu), 103);
    QCOMPARE(platform::helpContextOf(&window), 0);
    QCOMPARE(platform::helpContextOf(&loose), 0);
    QCOMPARE(platform::helpContextOf(static_cast<QWidget*>(nullptr)), 0);

    QAction* entry = menu->addAction(QStringLiteral("&Greek"));
    platform::setHelpContext(entry, 105);
    QCOMPARE(platform::helpContextOf(entry), 105);
    QCOMPARE(platform::helpContextOf(menu->addAction(QStringLiteral("plain"))), 0);
  }

  void missingFileIsReportedByName_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << tmp_.path() + QStringLiteral("/absent.HLP");
    QTest::newRow("a_directory") << tmp_.path();
    QTest::newRow("not_set") << QString();
  }
  void missingFileIsReportedByName() {
    QFETCH(QString, file);
    testing_support::DialogScript script;
    platform::HelpService::Instance().SetHelpFile(platform::FilePath::fromUserText(file));
    QVERIFY(!platform::HelpService::Instance().ShowContents());
    QVERIFY(!platform::HelpService::Instance().ShowTopic(3));
    QCOMPARE(script.Texts(), QStringList(2, QStringLiteral("Cannot open help file ") + file));
    QCOMPARE(script.messages[0].kind, platform::MsgKind::Warning);
    QVERIFY(!HelpWindow() || !HelpWindow()->isVisible());
  }

  // The help is read by the bytes of its name: a folder named in Latin-1 ("jos\xe9"),
  // which Qt's file classes would look for under a name with U+FFFD, holds it as any other.
  void helpInAFolderNamedInLatin1Opens() {
    const std::string folder = tmp_.path().toStdString() + "/jos\xe9";
    std::filesystem::create_directory(folder);
    WriteHelp(folder + "/NUMORIA.HLP");
    testing_support::DialogScript script;
    auto& help = platform::HelpService::Instance();
    help.SetHelpFile(platform::FilePath::fromBytes(folder + "/NUMORIA.HLP"));
    QVERIFY(help.ShowContents());
    QVERIFY2(script.Texts().isEmpty(), qPrintable(script.Texts().join(u'\n')));
    QCOMPARE(TopLine(), QStringLiteral("Contents"));
    // A link relative to the file leads beside it, by the same bytes.
    QVERIFY(HelpText()->document()->baseUrl().toEncoded().endsWith("/jos%E9/NUMORIA.HLP"));
  }

  void eachTopicIsAPageOfItsOwn() {
    testing_support::DialogScript script;
    auto& help = platform::HelpService::Instance();
    QVERIFY(help.ShowContents());
    QWidget* window = HelpWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(TopLine(), QStringLiteral("Contents"));
    QVERIFY(!HelpText()->toPlainText().contains(QStringLiteral("Topic 1 ")));

    struct Case {
      int number;
      QString heading;
    };
    const Case cases[] = {
        {3, QString::fromLatin1("Topic 3 caf\xE9")},
        {105, QString::fromLatin1("Topic 105 caf\xE9")},  // the last one runs to the end
        {1, QString::fromLatin1("Topic 1 caf\xE9")},      // the first one
        {77, QStringLiteral("Contents")},                 // no such topic
    };
    for (const Case& c : cases) {
      QVERIFY(help.ShowTopic(c.number));
      QCOMPARE(HelpWindow(), window);  // one window, reused
      QCOMPARE(TopLine(), c.heading);
      const QString page = HelpText()->toPlainText();
      QCOMPARE(page.count(QStringLiteral("Topic ")), c.number == 77 ? 0 : 1);
      QVERIFY(!page.contains(QStringLiteral("filler line")) || c.number == 77);
    }
    QVERIFY(script.messages.empty());
  }

  void backForwardAndContentsWalkTheHistory() {
    auto& help = platform::HelpService::Instance();
    QVERIFY(help.ShowTopic(3));
    QPushButton* back = Button("btnBack");
    QPushButton* forward = Button("btnForward");
    QPushButton* contents = Button("btnContents");
    QVERIFY(back && forward && contents);
    QVERIFY(back->isEnabled());  // the earlier tests' pages are behind it
    QVERIFY(!forward->isEnabled());

    const QString t3 = QString::fromLatin1("Topic 3 caf\xE9");
    const QString t105 = QString::fromLatin1("Topic 105 caf\xE9");
    QTextBrowser* text = HelpText();
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    contents->click();
    QCOMPARE(TopLine(), QStringLiteral("Contents"));
    emit text->anchorClicked(QUrl(QStringLiteral("#topic-105")));  // a link in the page
    QCOMPARE(TopLine(), t105);

    back->click();
    QCOMPARE(TopLine(), QStringLiteral("Contents"));
    back->click();
    QCOMPARE(TopLine(), t3);  // at its top, though it was left scrolled down
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(forward->isEnabled());
    forward->click();
    forward->click();
    QCOMPARE(TopLine(), t105);
    QVERIFY(!forward->isEnabled());

    // A new page after Back drops the pages ahead, as in a browser.
    back->click();
    back->click();
    QVERIFY(help.ShowTopic(1));
    QVERIFY(!forward->isEnabled());
    back->click();
    QCOMPARE(TopLine(), t3);
  }

  // F1 with no set-up in any window: the focused widget's number, else the window's.
  void helpKeyWorksInEveryWindow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* numbered = new QWidget(&window);
    auto* field = new QLineEdit(numbered);
    auto* plain = new QLineEdit(&window);
    layout->addWidget(numbered);
    layout->addWidget(plain);
    platform::setHelpContext(numbered, 3);
    platform::setHelpContext(&window, 105);

    QWidget bare;  // nothing takes the focus, as in the about box
    new QLabel(QStringLiteral("picture"), &bare);
    platform::setHelpContext(&bare, 1);

    QWidget unnumbered;
    auto* loose = new QLineEdit(&unnumbered);

    struct Case {
      QWidget* window;
      QWidget* focus;
      QString heading;
    };
    const Case cases[] = {
        {&window, field, QString::fromLatin1("Topic 3 caf\xE9")},
        {&window, plain, QString::fromLatin1("Topic 105 caf\xE9")},
        {&bare, nullptr, QString::fromLatin1("Topic 1 caf\xE9")},
        {&unnumbered, loose, QStringLiteral("Contents")},
    };
    for (const Case& c : cases) {
      if (QWidget* help = HelpWindow()) help->hide();
      Activate(c.window);
      if (c.focus) c.focus->setFocus();
      QWidget* receiver = c.focus ? c.focus : c.window;
      QTest::keyClick(receiver, Qt::Key_F1);
      QVERIFY(HelpWindow() && HelpWindow()->isVisible());
      QCOMPARE(TopLine(), c.heading);
    }
  }

  // The list editor and the New Table dialog run modally; F1 reaches them all the same, and
  // the help it shows can be used while the dialog stays open.
  void helpKeyWorksInAModalDialog() {
    QVERIFY(platform::HelpService::Instance().ShowContents());
    HelpWindow()->hide();
    QDialog dialog;
    auto* field = new QLineEdit(&dialog);
    platform::setHelpContext(&dialog, 3);
    QString shown, afterBack;
    QTimer::singleShot(0, &dialog, [&] {
      dialog.activateWindow();
      if (!QTest::qWaitForWindowActive(&dialog)) return dialog.reject();
      field->setFocus();
      QTest::keyClick(field, Qt::Key_F1);
      shown = HelpWindow() && HelpWindow()->isVisible() ? TopLine() : QString();
      if (!shown.isEmpty()) {
        // Through the window system, as the user's click comes: a window the dialog blocks
        // would not get it.
        QPushButton* back = Button("btnBack");
        QTest::mouseClick(HelpWindow()->windowHandle(), Qt::LeftButton, {},
                          back->mapTo(HelpWindow(), back->rect().center()));
        afterBack = TopLine();
      }
      dialog.reject();
    });
    dialog.exec();
    QCOMPARE(shown, QString::fromLatin1("Topic 3 caf\xE9"));
    QCOMPARE(afterBack, QStringLiteral("Contents"));
  }

  // The form the existing windows use still works, and does not add a second F1.
  void helpKeyOfAWindowStillWorksOnce() {
    QWidget window;
    auto* field = new QLineEdit(&window);
    platform::setHelpContext(&window, 105);
    platform::installHelpKey(&window);
    Activate(&window);
    field->setFocus();
    QVERIFY(platform::HelpService::Instance().ShowContents());
    Activate(&window);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(TopLine(), QString::fromLatin1("Topic 105 caf\xE9"));
    Button("btnBack")->click();  // one step back is the contents: F1 showed the topic once
    QCOMPARE(TopLine(), QStringLiteral("Contents"));
  }

  void helpKeyInAnOpenMenuShowsTheEntrysTopic() {
    QWidget window;
    QMenu menu(&window);
    platform::setHelpContext(&menu, 3);
    QAction* entry = menu.addAction(QStringLiteral("&Small"));
    menu.addAction(QStringLiteral("unnumbered"));
    platform::setHelpContext(entry, 105);
    window.show();
    menu.popup(QPoint(0, 0));
    QTRY_VERIFY(menu.isVisible());

    menu.setActiveAction(entry);
    QCOMPARE(platform::currentHelpContext(), 105);
    QTest::keyClick(&menu, Qt::Key_F1);
    QVERIFY(HelpWindow() && HelpWindow()->isVisible());
    QCOMPARE(TopLine(), QString::fromLatin1("Topic 105 caf\xE9"));

    menu.setActiveAction(menu.actions().at(1));  // no number of its own: the menu's
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(TopLine(), QString::fromLatin1("Topic 3 caf\xE9"));
  }

  // The shipped help file: every number the windows and menus use has its own page, and
  // every link of the contents leads to one.
  void shippedHelpFileHasEveryTopic() {
    const QString shipped = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                            QStringLiteral("/../../data/NUMORIA.HLP");
    QVERIFY(QFileInfo::exists(shipped));
    auto& help = platform::HelpService::Instance();
    help.SetHelpFile(platform::FilePath::fromUserText(shipped));
    QVERIFY(help.ShowContents());
    const QString contentsTop = TopLine();
    const QString contentsText = HelpText()->toPlainText();
    const int numbers[] = {1,  2,   3,   4,   5,   6,   7,   8,   9,   10,
                           13, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    QSet<QString> headings;
    for (int number : numbers) {
      QVERIFY(help.ShowTopic(number));
      const QString top = TopLine();
      QVERIFY2(top != contentsTop && !top.isEmpty(), qPrintable(QString::number(number)));
      QVERIFY2(!headings.contains(top), qPrintable(top));
      headings.insert(top);
      emit HelpText()->anchorClicked(QUrl(QStringLiteral("#contents")));
      QCOMPARE(HelpText()->toPlainText(), contentsText);
    }
  }
};

QTEST_MAIN(TestHelpService)
#include "tst_help_service.moc"
