#include "tables/list_editor.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "engine/file_io.h"
#include "engine/lines.h"
#include "platform/dialogs.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/override_cursor.h"
#include "platform/script_conversion.h"

namespace tables {

namespace {

constexpr QChar kParagraphSeparator(0x2029);
constexpr QChar kLineSeparator(0x2028);

bool IsBreak(QChar c) {
  return c == kParagraphSeparator || c == kLineSeparator || c == u'\n' || c == u'\r';
}

// Bytes a stretch of editor text takes once written: each line break is CR LF; a character
// is one byte in Latin-1 and one to three in UTF-8 (each half of a surrogate pair two, so
// the pair four).
std::size_t BytesOf(const QString& text, bool utf8) {
  std::size_t bytes = static_cast<std::size_t>(text.size());
  for (QChar c : text) {
    if (c == kParagraphSeparator || c == kLineSeparator || c == u'\n')
      ++bytes;
    else if (utf8 && c.unicode() >= 0x80)
      bytes += c.unicode() < 0x800 || c.isSurrogate() ? 1u : 2u;
  }
  return bytes;
}

// A text written as lines gets a line end after its last line too: a pad's keys, and a word
// list, whose save writes one after every entry. A table is written as it stands.
constexpr std::size_t kFinalLineEnd = 2;

// Every line break of pasted text as one '\n', so it becomes a plain line break.
QString NormaliseBreaks(QString text) {
  text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
  text.replace(u'\r', u'\n');
  text.replace(kParagraphSeparator, u'\n');
  text.replace(kLineSeparator, u'\n');
  return text;
}

// How the text becomes bytes, as ListEditor::textBytes() writes it: Latin-1, UTF-8,
// Latin-1 until a letter beyond it appears and then the whole text as UTF-8 (a pad's keys,
// an 8-bit table), or as Calc stores entry text under an 8-bit or a UTF-8 table (a word
// list).
enum class Encoding { Latin1, Utf8, Utf8WhenNeeded, Entries8Bit, EntriesUtf8, EntriesUtf8Spelled };

bool IsEntryText(Encoding encoding) {
  return encoding == Encoding::Entries8Bit || encoding == Encoding::EntriesUtf8 ||
         encoding == Encoding::EntriesUtf8Spelled;
}

// A letter that Latin-1 has not; the editor's own line breaks are written as CR LF.
bool BeyondLatin1(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c > u'\xFF' && !IsBreak(c); });
}

bool WrittenAsUtf8(const QString& text, Encoding encoding) {
  return encoding == Encoding::Utf8 || encoding == Encoding::EntriesUtf8 ||
         encoding == Encoding::EntriesUtf8Spelled ||
         (encoding == Encoding::Utf8WhenNeeded && BeyondLatin1(text));
}

// The editor's text as written: each line break CR LF, no line end after the last line.
platform::TableBytes Encode(QString text, Encoding encoding) {
  text.replace(kParagraphSeparator, u'\n');
  text.replace(kLineSeparator, u'\n');
  platform::TableBytes result;
  std::string& bytes = result.bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()) + static_cast<std::size_t>(text.size()) / 16);
  if (IsEntryText(encoding)) {
    // Line by line, as Calc converts an entry; no cut, as the list cuts its entries when
    // it reads them.
    const platform::TableForm form = encoding == Encoding::Entries8Bit ? platform::kEightBitForm
                                     : encoding == Encoding::EntriesUtf8
                                         ? platform::kUtf8LettersForm
                                         : platform::kUtf8SpelledForm;
    qsizetype start = 0;
    for (;;) {
      const qsizetype end = text.indexOf(u'\n', start);
      const QString typed = text.mid(start, end < 0 ? -1 : end - start);
      platform::TableBytes line =
          platform::toTableBytes(typed, form, std::numeric_limits<std::size_t>::max());
      // A spelled letter ends in a blank ("omega "), which Calc's trimming takes off the end
      // of an entry: without it, the line would be a second entry beside Calc's own.
      if (!form.scriptLetters && BeyondLatin1(typed))
        while (!line.bytes.empty() && line.bytes.back() == ' ') line.bytes.pop_back();
      bytes += line.bytes;
      result.dropped += line.dropped;
      if (end < 0) break;
      bytes += "\r\n";
      start = end + 1;
    }
    return result;
  }
  std::string text8;
  if (WrittenAsUtf8(text, encoding)) {
    const QByteArray encoded = text.toUtf8();
    text8.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
  } else {
    text8 = platform::fromQt(text);
  }
  for (char c : text8) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return result;
}

// Bytes of a whole text in the given encoding.
std::size_t TextBytesOf(const QString& text, Encoding encoding) {
  if (IsEntryText(encoding)) return Encode(text, encoding).bytes.size();
  return BytesOf(text, WrittenAsUtf8(text, encoding));
}

// The text box that refuses any edit which would grow the text past the capacity, counted as
// it is written (CR LF line ends, the last line's line end, the encoding the text will be
// written in), so that whatever it holds can be written and loaded again by every user of
// the editor. Each path that inserts text is checked before the edit, which keeps the undo
// history intact.
class CapacityEdit : public QPlainTextEdit {
 public:
  explicit CapacityEdit(QWidget* parent, std::function<void()> refused)
      : QPlainTextEdit(parent), refused_(std::move(refused)) {
    connect(document(), &QTextDocument::contentsChange, this, [this] { entryBytes_.reset(); });
  }

  void SetEncoding(Encoding encoding) {
    encoding_ = encoding;
    entryBytes_.reset();
  }
  // Whether the text gets a line end after its last line once written.
  void SetFinalLineEnd(bool finalLineEnd) { finalLineEnd_ = finalLineEnd; }
  Encoding GetEncoding() const { return encoding_; }

  std::size_t Bytes() const {
    const QTextDocument* doc = document();
    if (encoding_ == Encoding::Latin1)
      return static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
    if (!IsEntryText(encoding_)) return TextBytesOf(doc->toRawText(), encoding_);
    // Converting is dearer than counting: done once per state of the text.
    if (!entryBytes_) entryBytes_ = TextBytesOf(doc->toRawText(), encoding_);
    return *entryBytes_;
  }
  // Bytes() and the line end that the last line gets when it is not empty.
  std::size_t WrittenBytes() const {
    return Bytes() + (finalLineEnd_ && document()->lastBlock().length() > 1 ? kFinalLineEnd : 0);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!isReadOnly() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
      if (!Fits(QStringLiteral("\n"))) return Refuse(e);
      // Shift+Enter would insert a line separator; the editor knows only line breaks.
      QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
      QPlainTextEdit::keyPressEvent(&plain);
      e->setAccepted(plain.isAccepted());
      return;
    }
    const QString text = e->text();
    if (!isReadOnly() && !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t') &&
        !Fits(text))
      return Refuse(e);
    QPlainTextEdit::keyPressEvent(e);
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (isReadOnly() || !source->hasText()) return;
    const QString text = NormaliseBreaks(source->text());
    if (!Fits(text)) {
      refused_();
      return;
    }
    insertPlainText(text);
  }

  void inputMethodEvent(QInputMethodEvent* e) override {
    if (!isReadOnly() && !Fits(e->commitString())) return Refuse(e);
    QPlainTextEdit::inputMethodEvent(e);
  }

 private:
  // True when replacing the selection by `inserted` keeps the written text within the
  // capacity, or at least does not make an over-long text longer.
  bool Fits(const QString& inserted) const {
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const std::size_t now = WrittenBytes();
    std::size_t after = FinalLineEndAfter(start, end, inserted);
    if (encoding_ == Encoding::Utf8WhenNeeded || IsEntryText(encoding_)) {
      // One letter beyond Latin-1, typed or left, turns the whole text into UTF-8; a letter
      // typed into a word list may compose with the one before it.
      QString text = document()->toRawText();
      text.replace(start, end - start, inserted);
      after += TextBytesOf(text, encoding_);
    } else {
      const bool utf8 = encoding_ == Encoding::Utf8;
      after += Bytes() - BytesOf(cursor.selectedText(), utf8) + BytesOf(inserted, utf8);
    }
    return after <= platform::kMaxTextFileBytes || after <= now;
  }

  // The last line's line end once [start, end) is replaced by inserted.
  std::size_t FinalLineEndAfter(int start, int end, const QString& inserted) const {
    if (!finalLineEnd_) return 0;
    const QTextDocument* doc = document();
    if (end < doc->characterCount() - 1) return WrittenBytes() - Bytes();  // the end stays
    QChar last;
    if (!inserted.isEmpty())
      last = inserted.back();
    else if (start > 0)
      last = doc->characterAt(start - 1);
    else
      return 0;  // nothing left
    return IsBreak(last) ? 0 : kFinalLineEnd;
  }

  void Refuse(QEvent* e) {
    e->accept();
    refused_();
  }

  std::function<void()> refused_;
  Encoding encoding_ = Encoding::Latin1;
  bool finalLineEnd_ = true;
  mutable std::optional<std::size_t> entryBytes_;  // Bytes() of an entry text
};

QString EditorText(const std::string& bytes, bool utf8) {
  std::string text;
  text.reserve(bytes.size());
  engine::ForEachLineBreak(bytes, [&text](const engine::Line& line) {
    text += line.text;
    if (!line.end.empty()) text += '\n';
  });
  return platform::fromTableBytes(text, utf8);
}

}  // namespace

ListEditor::ListEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEdit"));
  setWindowTitle(QStringLiteral("Edit"));
  platform::setHelpContext(this, 7);

  createWidgets();

  move(0, 0);
  resize(kOuterWidth, kOuterHeight);
}

// The text box, the menu bar above it and the retry buttons below it, which only
// showAgainToRetry shows.
void ListEditor::createWidgets() {
  auto* edit = new CapacityEdit(this, [this] {
    platform::showMessage(this, platform::MsgKind::Error, QStringLiteral("Error"),
                          QString::fromLatin1(kCapacityExceeded), true);
  });
  ui_.textBox = edit;
  ui_.textBox->setObjectName(QStringLiteral("memEdit"));
  ui_.textBox->setAccessibleName(QStringLiteral("Text"));
  QPalette pal = ui_.textBox->palette();
  pal.setColor(QPalette::Text, Qt::black);
  ui_.textBox->setPalette(pal);
  ui_.textBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ui_.textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tables, word lists, reports and pads are fields read left to right: a line that starts
  // with a Hebrew word is not turned round, while the word itself still reads right to left.
  QTextOption option = ui_.textBox->document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  ui_.textBox->document()->setDefaultTextOption(option);
  connect(ui_.textBox->document(), &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) {
            if (!loading_ && (removed > 0 || added > 0)) changed_ = true;
          });

  createMenus();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus_.menuBar);
  layout->addWidget(ui_.textBox);

  ui_.retryButtons = new QDialogButtonBox(this);
  ui_.retryButtons->setObjectName(QStringLiteral("btnsRetry"));
  ui_.okButton = ui_.retryButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ui_.okButton->setObjectName(QStringLiteral("btnOK"));
  ui_.okButton->setAccessibleDescription(QStringLiteral("Write the text again"));
  ui_.cancelButton =
      ui_.retryButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ui_.cancelButton->setObjectName(QStringLiteral("btnCancel"));
  ui_.cancelButton->setAccessibleDescription(QStringLiteral("Give the text up"));
  connect(ui_.okButton, &QPushButton::clicked, this, &QWidget::close);
  connect(ui_.cancelButton, &QPushButton::clicked, this, [this] {
    givenUp_ = true;
    close();
  });
  ui_.retryButtons->hide();
  layout->addWidget(ui_.retryButtons);
}

// The File and Edit menus; their actions belong to the menus.
void ListEditor::createMenus() {
  menus_.menuBar = new QMenuBar(this);
  menus_.menuBar->setObjectName(QStringLiteral("MainMenu1"));
  menus_.fileMenu = menus_.menuBar->addMenu(QStringLiteral("&File"));
  menus_.fileMenu->setObjectName(QStringLiteral("File1"));
  actions_.exit = menus_.fileMenu->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
  actions_.exit->setObjectName(QStringLiteral("Exit1"));
  menus_.editMenu = menus_.menuBar->addMenu(QStringLiteral("&Edit"));
  menus_.editMenu->setObjectName(QStringLiteral("Edit1"));
  actions_.cut =
      menus_.editMenu->addAction(QStringLiteral("Cu&t"), ui_.textBox, &QPlainTextEdit::cut);
  actions_.cut->setObjectName(QStringLiteral("Cut2"));
  actions_.cut->setShortcut(QKeySequence::Cut);
  actions_.copy =
      menus_.editMenu->addAction(QStringLiteral("&Copy"), ui_.textBox, &QPlainTextEdit::copy);
  actions_.copy->setObjectName(QStringLiteral("Copy2"));
  actions_.copy->setShortcut(QKeySequence::Copy);
  actions_.paste =
      menus_.editMenu->addAction(QStringLiteral("&Paste"), ui_.textBox, &QPlainTextEdit::paste);
  actions_.paste->setObjectName(QStringLiteral("Paste2"));
  actions_.paste->setShortcut(QKeySequence::Paste);
  actions_.selectAll = menus_.editMenu->addAction(QStringLiteral("&Select all"), ui_.textBox,
                                                  &QPlainTextEdit::selectAll);
  actions_.selectAll->setObjectName(QStringLiteral("Selectall1"));
}

ListEditor::LoadStatus ListEditor::loadFile(const std::string& path, bool utf8, TextKind kind) {
  if (!engine::FileExists(path)) return LoadStatus::Missing;
  std::optional<std::string> bytes = engine::ReadFileBytes(path);
  if (!bytes) return LoadStatus::Unreadable;
  return loadBytes(*bytes, utf8, kind);
}

ListEditor::LoadStatus ListEditor::loadBytes(const std::string& bytes, bool utf8, TextKind kind) {
  if (bytes.size() > platform::kMaxTextFileBytes) return LoadStatus::TooLarge;
  utf8_ = utf8;
  utf8WhenNeeded_ = kind == TextKind::Table;
  entryText_ = kind == TextKind::WordList || kind == TextKind::SpelledWordList;
  spelled_ = kind == TextKind::SpelledWordList;
  finalLineEnd_ = kind != TextKind::Table;
  setText(withStandIns(EditorText(bytes, utf8)));
  return LoadStatus::Ok;
}

void ListEditor::setViewText(const QString& text) {
  setText(text);
}

std::size_t ListEditor::writtenByteCount() const {
  return static_cast<CapacityEdit*>(ui_.textBox)->WrittenBytes();
}

QString ListEditor::withStandIns(QString text) {
  lineSeparatorStandIn_ = paragraphSeparatorStandIn_ = QChar();
  if (!text.contains(kLineSeparator) && !text.contains(kParagraphSeparator)) return text;
  // Two private-use characters the text does not hold stand in for them.
  char16_t c = 0xE000;
  const auto unused = [&] {
    while (text.contains(QChar(c))) ++c;
    return QChar(c++);
  };
  lineSeparatorStandIn_ = unused();
  paragraphSeparatorStandIn_ = unused();
  text.replace(kLineSeparator, lineSeparatorStandIn_);
  text.replace(kParagraphSeparator, paragraphSeparatorStandIn_);
  return text;
}

void ListEditor::setLines(const std::vector<std::string>& lines, bool utf8) {
  utf8_ = utf8;
  utf8WhenNeeded_ = true;
  entryText_ = false;
  finalLineEnd_ = true;
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u'\n';
    text += platform::fromTableBytes(lines[i], utf8);
  }
  setText(withStandIns(text));
}

// The fixed-pitch face is loaded only once the editor is first used: the window is built
// at start-up but may never be opened. Capacity counts bytes, not widths, so nothing
// before that depends on the font.
void ListEditor::ensureFont() {
  if (fontSet_) return;
  fontSet_ = true;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(13);
  ui_.textBox->setFont(font);
}

void ListEditor::setText(const QString& text) {
  ensureFont();  // lays the text out once, in the face it is shown in
  loading_ = true;
  static_cast<CapacityEdit*>(ui_.textBox)
      ->SetEncoding(entryText_        ? (!utf8_     ? Encoding::Entries8Bit
                                         : spelled_ ? Encoding::EntriesUtf8Spelled
                                                    : Encoding::EntriesUtf8)
                    : utf8_           ? Encoding::Utf8
                    : utf8WhenNeeded_ ? Encoding::Utf8WhenNeeded
                                      : Encoding::Latin1);
  static_cast<CapacityEdit*>(ui_.textBox)->SetFinalLineEnd(finalLineEnd_);
  ui_.textBox->setPlainText(text);
  loading_ = false;
  changed_ = false;
  // Lone LF or CR line ends grow once written as CR LF: such a text is shown, not edited.
  overCapacity_ = writtenByteCount() > platform::kMaxTextFileBytes;
  applyReadOnly();
}

void ListEditor::applyReadOnly() {
  ui_.textBox->setReadOnly(readOnly_ || overCapacity_);
}

std::vector<std::string> ListEditor::lines() const {
  std::vector<std::string> lines;
  // The document holds no CR or LF of its own, so each line break here is one CR LF.
  const std::string bytes = textBytes();
  engine::ForEachLineBreak(bytes,
                           [&lines](const engine::Line& line) { lines.emplace_back(line.text); });
  return lines;
}

std::string ListEditor::textBytes() const {
  std::string bytes = Encode(ui_.textBox->document()->toRawText(),
                             static_cast<CapacityEdit*>(ui_.textBox)->GetEncoding())
                          .bytes;
  // The stand-ins back as the separators they stand for, in their UTF-8 bytes.
  const auto restore = [&bytes](QChar standIn, QChar separator) {
    if (standIn.isNull()) return;
    const std::string from = QString(standIn).toStdString();
    const std::string to = QString(separator).toStdString();
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
  };
  restore(lineSeparatorStandIn_, kLineSeparator);
  restore(paragraphSeparatorStandIn_, kParagraphSeparator);
  return bytes;
}

bool ListEditor::textIsUtf8() const {
  return WrittenAsUtf8(ui_.textBox->document()->toRawText(),
                       static_cast<CapacityEdit*>(ui_.textBox)->GetEncoding());
}

int ListEditor::droppedCharacters() const {
  const Encoding encoding = static_cast<CapacityEdit*>(ui_.textBox)->GetEncoding();
  if (encoding != Encoding::Entries8Bit) return 0;  // only an 8-bit table leaves letters out
  return Encode(ui_.textBox->document()->toRawText(), encoding).dropped;
}

std::size_t ListEditor::byteCount() const {
  return static_cast<CapacityEdit*>(ui_.textBox)->Bytes();
}

void ListEditor::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  applyReadOnly();
}

void ListEditor::showModalWithCaption(const QString& caption) {
  setWindowTitle(caption);
  ensureFont();
  ui_.textBox->setFocus();
  platform::OverrideCursor arrow(Qt::ArrowCursor);
  // Said before the window opens, as for a file too large to load; a viewer needs no word.
  if (overCapacity_ && !readOnly_)
    platform::showMessage(this, platform::MsgKind::Error, QStringLiteral("Error"),
                          QString::fromLatin1(kCapacityExceeded), true);
  platform::runModal(this);
}

bool ListEditor::showAgainToRetry(const QString& caption) {
  givenUp_ = false;
  ui_.retryButtons->show();
  showModalWithCaption(caption);
  ui_.retryButtons->hide();
  return !givenUp_;
}

void ListEditor::showEvent(QShowEvent* event) {
  ensureFont();
  QDialog::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // The designed size is the outer one; the frame is known only once the window shows.
  const QSize frame = frameGeometry().size() - geometry().size();
  resize(QSize(kOuterWidth, kOuterHeight) - frame);
  move(0, 0);
}

}  // namespace tables
