// The list editor: one modal text window for tables, word lists, saved reports and pads.
// It holds at most platform::kMaxTextFileBytes bytes as written (CR LF line ends, a line
// end after the last line, a UTF-8 table's letters in their UTF-8 bytes, a pad's or an 8-bit
// table's whole text in UTF-8 once it holds a letter beyond Latin-1, a word list's text as
// Calc stores entry text), whether loaded or typed; a loaded text that is longer once
// written is shown read-only, with the capacity message.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "platform/limits.h"

class QAction;
class QDialogButtonBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace tables {

// Shown (after a beep, caption "Error") when a file or an edit does not fit.
inline constexpr const char* kCapacityExceeded = "Capacity exceeded.  Use an external editor.";

class ListEditor : public QDialog {
  Q_OBJECT
 public:
  explicit ListEditor(QWidget* parent = nullptr);

  enum class LoadStatus { Ok, TooLarge, Missing, Unreadable };
  // What a loaded text is, which decides how textBytes() gives it back.
  enum class TextKind {
    Plain,            // in the encoding it was shown in
    Table,            // a table: an 8-bit one is given back as UTF-8 as a whole (a UTF-8 table)
                      // once it holds a letter beyond Latin-1
    WordList,         // a word list: as Calc stores entry text under its table
                      // (platform::toTableBytes), what the table cannot hold left out
    SpelledWordList,  // the same for a UTF-8 table whose keys are spellings: Hebrew and
                      // Greek typed in are stored spelled
  };
  // The file's bytes as text (CR LF, lone CR and lone LF each one line break).
  // The changed flag is cleared. On failure the text is left as it was.
  // utf8: the bytes are a UTF-8 table's (or its word list's) and are shown and given back
  // as UTF-8; otherwise as Latin-1. Each load sets it and kind anew.
  LoadStatus loadFile(const std::string& path, bool utf8 = false, TextKind kind = TextKind::Plain);
  // The same for bytes not yet on disk: Ok or TooLarge.
  LoadStatus loadBytes(const std::string& bytes, bool utf8 = false,
                       TextKind kind = TextKind::Plain);
  // One line per entry (a pad's keys); clears the changed flag. Shown as UTF-8 when utf8;
  // given back as UTF-8 then, or once the text holds a letter that Latin-1 has not (a pad
  // takes Hebrew or Greek keys that way), else as Latin-1.
  void setLines(const std::vector<std::string>& lines, bool utf8 = false);
  // Text already decoded, for showing read-only (a report's table names are file names).
  void setViewText(const QString& text);
  // The text as lines, one per line break, however the window wraps them; a line break at
  // the very end opens no further line (as when the file is read as lines).
  std::vector<std::string> lines() const;
  // The whole text as bytes, lines separated by CR LF, no line end added after the last.
  std::string textBytes() const;
  // True when textBytes() gives UTF-8.
  bool textIsUtf8() const;
  // The characters of a word list's text that its table cannot hold: textBytes() leaves
  // them out.
  int droppedCharacters() const;
  // Size of textBytes() without building it.
  std::size_t byteCount() const;
  // The same with a line end after a last line that has none, as the text is written as
  // lines: what the capacity counts.
  std::size_t writtenByteCount() const;
  // True when the loaded text is over the capacity once written: it is shown read-only.
  bool overCapacity() const { return overCapacity_; }
  // True when the user edited the text since it was last loaded.
  bool changed() const { return changed_; }
  void setReadOnly(bool readOnly);

  // Sets the caption, shows the window modally (platform::runModal) until it is closed.
  void showModalWithCaption(const QString& caption);
  // After a failed write: the same window again, its text as the user left it, with OK
  // (write it again) and Cancel (give it up) below the text. Closing it as ever is OK, so
  // only Cancel loses the text. False for Cancel.
  bool showAgainToRetry(const QString& caption);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kOuterWidth = 327;
  static constexpr int kOuterHeight = 384;

  struct Widgets {
    QPlainTextEdit* textBox = nullptr;
    QDialogButtonBox* retryButtons = nullptr;  // shown only by showAgainToRetry
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
  };
  struct Menus {
    QMenuBar* menuBar = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
  };
  struct Actions {
    QAction* exit = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* selectAll = nullptr;
  };

  void createWidgets();
  void createMenus();
  void setText(const QString& text);
  QString withStandIns(QString text);
  void ensureFont();
  void applyReadOnly();

  Widgets ui_;
  Menus menus_;
  Actions actions_;

  bool givenUp_ = false;  // Cancel pressed in showAgainToRetry
  bool changed_ = false;
  bool readOnly_ = false;      // as the command asked
  bool overCapacity_ = false;  // the loaded text cannot be written back
  bool utf8_ = false;
  bool utf8WhenNeeded_ = false;  // set by setLines, and by a load of an 8-bit table
  bool entryText_ = false;       // a word list's text
  bool spelled_ = false;         // ... under a UTF-8 table of spelled keys
  bool finalLineEnd_ = true;     // written with a line end after its last line
  // A line separator (U+2028) or paragraph separator (U+2029) inside a line of the file is
  // shown as a private-use character that the text lacks, which is the document's own break
  // otherwise; given back as itself. Null when the file has none.
  QChar lineSeparatorStandIn_;
  QChar paragraphSeparatorStandIn_;
  bool loading_ = false;
  bool placed_ = false;
  bool fontSet_ = false;
};

}  // namespace tables
