/*
 * Runs a list widget that shows the files of a directory matching a mask against a real temporary
 * directory. Qt Test calls initTestCase first, which fills the directory, and the later slots
 * share it while each builds its own widget. Expected row numbers rest on four names matching
 * "*.tab", so a slot that adds such a file has to remove it again. The slots for foreign name
 * bytes and for the empty directory use directories of their own.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "platform/file_list_box.h"

class TestFileListBox : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir tmp_;
  std::string dir_;

  // The unnamed stream is closed at the end of the statement, so the file is on disk when this
  // returns.
  void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }
  static QStringList Texts(const platform::FileListBox& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
    return texts;
  }

 private slots:
  void initTestCase() {
    dir_ = tmp_.path().toStdString();
    // The last two names must stay out of the list: in "d.tab.bak" the extension is there, but not
    // at the end.
    for (const char* name : {"b.tab", "A.TAB", "c.Tab", "notes.txt", "d.tab.bak"}) Touch(name);
    // Its name fits the mask but it is a directory, so no expected list holds it.
    std::filesystem::create_directory(dir_ + "/x.tab");
    std::filesystem::create_symlink(dir_ + "/gone.tab", dir_ + "/y.tab");  // dangling
    // A link to an existing regular file counts as a file, which is why z.tab is expected and the
    // dangling y.tab is not.
    std::filesystem::create_symlink(dir_ + "/b.tab", dir_ + "/z.tab");
  }

  void listsMatchingRegularFilesInOrder_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");
    const QStringList tabs = {QStringLiteral("A.TAB"), QStringLiteral("b.tab"),
                              QStringLiteral("c.Tab"), QStringLiteral("z.tab")};
    QTest::newRow("lower_mask_any_case_names") << "*.tab" << tabs;
    QTest::newRow("upper_mask") << "*.TAB" << tabs;
    // The four names have one character before the dot, so "?" gives the same rows as "*".
    QTest::newRow("question_mark") << "?.tab" << tabs;
    QTest::newRow("nothing_matches") << "*.rpt" << QStringList{};
  }
  void listsMatchingRegularFilesInOrder() {
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    platform::FileListBox list;
    list.setDirectory(dir_);
    // Here the mask comes after the directory, while other slots set it first; either order must
    // end with a filled list.
    list.setMask(mask.toStdString());
    QCOMPARE(Texts(list), expected);
  }

  void fullNameJoinsTheDirectory() {
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setDirectory(dir_);
    QCOMPARE(list.itemName(1), std::string("b.tab"));
    QCOMPARE(list.fullName(1), dir_ + "/b.tab");
    QCOMPARE(list.rowOf(dir_ + "/c.Tab"), 2);
    QCOMPARE(list.rowOf(dir_ + "/C.TAB"), -1);  // exact names only
    QCOMPARE(list.fullName(99), std::string());

    // The directory's own trailing slash must not be doubled when the name is joined on.
    platform::FileListBox slashed;
    slashed.setMask("*.tab");
    slashed.setDirectory(dir_ + "/");
    QCOMPARE(slashed.fullName(0), dir_ + "/A.TAB");
  }

  void singleSelection() {
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setDirectory(dir_);
    QCOMPARE(list.itemIndex(), -1);
    QCOMPARE(list.selectedFullName(), std::string());
    list.setItemIndex(2);
    QCOMPARE(list.itemIndex(), 2);
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.selectedFullName(), dir_ + "/c.Tab");
    list.setItemIndex(0);
    QCOMPARE(list.selectedRows(), std::vector<int>{0});
    // count() is 4 and the last row is 3, so this index is out of range and clears the selection
    // rather than leaving row 0 chosen.
    list.setItemIndex(list.count());
    QCOMPARE(list.itemIndex(), -1);
    QVERIFY(list.selectedRows().empty());
    QVERIFY(list.editTriggers() == QAbstractItemView::NoEditTriggers);
  }

  void updateRereadsAndClearsTheSelection() {
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setDirectory(dir_);
    list.setItemIndex(1);
    // The new name sorts into row 1, where the selected b.tab was; an index kept over the refresh
    // would then point at another file.
    Touch("aa.tab");
    QCOMPARE(list.count(), 4);  // re-reads only when asked
    list.refresh();
    QCOMPARE(list.count(), 5);
    QCOMPARE(list.itemName(1), std::string("aa.tab"));
    QCOMPARE(list.itemIndex(), -1);
    QVERIFY(list.selectedRows().empty());
    // Later slots count on the four original matches.
    std::filesystem::remove(dir_ + "/aa.tab");
  }

  void multiSelectionRowsInListOrder() {
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setMultiSelect(true);
    list.setDirectory(dir_);
    QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.show();
    // The clicks below need item rectangles from a window that is really laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // As the user does it: click, then Ctrl+click further rows.
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
      const QRect rect = list.visualItemRect(list.item(row));
      QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    click(3, Qt::NoModifier);
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    // The clicks went 3, 0, 2, yet the rows come back ascending. The extra parentheses keep the
    // macro from splitting its arguments at the commas in the braces.
    QCOMPARE(list.selectedRows(), (std::vector<int>{0, 2, 3}));
    list.setMultiSelect(false);
    QVERIFY(list.selectedRows().empty());
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
  }

  void nameBytesSurviveWhenTheyAreNotUtf8() {
    QTemporaryDir other;
    const std::string dir = other.path().toStdString();
    const std::string latin1 = "caf\xE9.tab";  // not valid UTF-8
    std::ofstream(dir + "/" + latin1) << "x";
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setDirectory(dir);
    QCOMPARE(list.count(), 1);
    // Decoding the name to QString turns the byte E9 into U+FFFD, which encodes back as three
    // other bytes; the widget has to hand out the original bytes, not its display text.
    QCOMPARE(list.itemName(0), latin1);
    QCOMPARE(list.fullName(0), dir + "/" + latin1);
    QVERIFY(std::filesystem::exists(list.fullName(0)));
    QCOMPARE(list.rowOf(dir + "/" + latin1), 0);
  }

  void emptyDirectoryListsNothing() {
    QTemporaryDir empty;
    platform::FileListBox list;
    list.setMask("*.tab");
    list.setDirectory(empty.path().toStdString());
    QCOMPARE(list.count(), 0);
    // With no rows, even 0 is out of range.
    list.setItemIndex(0);
    QCOMPARE(list.itemIndex(), -1);
  }
};

QTEST_MAIN(TestFileListBox)
#include "tst_file_list_box.moc"
