/*
 * Builds the widgets that pads are made of and holds the steps they share for appending and
 * sending. The Make functions give each widget its parent, which owns it, and leave keyboard focus
 * to the description box alone. An append goes through the length rules before it reaches the
 * letters box. Send joins letters, separator and description as text, puts the result in the
 * host's entry box and starts Calc.
 */
#include "pads/pad_widgets.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "engine/text.h"
#include "pads/pad_text.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"

namespace pads {

QPushButton* MakeBarButton(QWidget* bar, const char* name, const QString& caption,
                           const QPixmap& picture, int x) {
  auto* button = new QPushButton(QIcon(picture), caption, bar);
  button->setObjectName(name);
  // At 80 wide, buttons placed at 4, 84, 164 and so on stand edge to edge.
  button->setGeometry(x, 4, 80, 25);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeLettersBox(QWidget* parent, int x, int y, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName("Edit1");
  box->setGeometry(x, y, width, kBoxHeight);
  box->setReadOnly(true);
  box->setAccessibleName(QStringLiteral("Letters"));
  box->setMaxLength(static_cast<int>(engine::kMaxText));
  // Selectable with the mouse for copying; neither Tab nor a click takes the focus from
  // the description box, so Enter and typing stay there.
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

QLineEdit* MakeDescriptionBox(QWidget* parent, int x, int y, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName("Edit2");
  box->setGeometry(x, y, width, kBoxHeight);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setAccessibleName(QStringLiteral("Description"));
  return box;
}

QLabel* MakeDescriptionLabel(QWidget* parent, int x, int y) {
  auto* label = new QLabel(QStringLiteral("Description"), parent);
  label->setObjectName("Label1");
  label->move(x, y);
  label->adjustSize();
  return label;
}

QToolButton* MakePadButton(QWidget* parent, const QString& name, const QRect& geometry,
                           int captionPixels) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFont(CaptionFont(captionPixels));
  return button;
}

QAction* MakePadAction(QWidget* pad, const char* name, const QString& text,
                       const QList<QKeySequence>& keys) {
  auto* action = new QAction(text, pad);
  action->setObjectName(QLatin1StringView(name));
  action->setShortcuts(keys);
  // Works from any widget in the pad's window but not from other windows; Qt honours the shortcut
  // only once the action is added to a widget.
  action->setShortcutContext(Qt::WindowShortcut);
  pad->addAction(action);
  return action;
}

QAction* MakeSendAction(QWidget* pad) {
  return MakePadAction(pad, "sendAction", QStringLiteral("&Send"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Return)});
}

QAction* MakeClearAction(QWidget* pad) {
  return MakePadAction(pad, "clearAction", QStringLiteral("C&lear"),
                       {QKeySequence(Qt::CTRL | Qt::Key_L)});
}

QKeySequence SendKey() {
  return QKeySequence(Qt::Key_Enter);
}

void BindBarButton(QPushButton* button, QAction* action, const QKeySequence& told) {
  // Through the action, a click and the shortcut take the same path.
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // enabledChanged reports later changes only, so the present state is copied first.
  button->setEnabled(action->isEnabled());
  QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
  const QKeySequence key = told.isEmpty() ? action->shortcut() : told;
  // iconText drops the mnemonic mark, so "&Send" with Ctrl+Return reads as "Send (Ctrl+Return)".
  button->setAccessibleDescription(
      QStringLiteral("%1 (%2)").arg(action->iconText(), key.toString(QKeySequence::NativeText)));
}

QFont CaptionFont(int pixels) {
  QFont font(QStringLiteral("Liberation Sans"));
  // Tried in order; the style hint guides the choice if neither is installed.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

// Call it once the geometry, caption and icon are set, as it measures against the present size.
void FitCaption(QToolButton* button) {
  const QSize designed = button->size();
  // The size hint is the style's own need, two spaces of room round the caption included.
  QFont font = button->font();
  // An 11-pixel font is tried at 10, 9 and 8; if that is not enough, the caption stays too wide.
  while (button->sizeHint().width() > designed.width() && font.pixelSize() > 8) {
    font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
  }
  QSize icon = button->iconSize();
  while (button->sizeHint().height() > designed.height() && icon.height() > 12) {
    // The width follows the height: 45 x 30 becomes 43 x 29.
    icon = icon.scaled(icon.width(), icon.height() - 1, Qt::KeepAspectRatio);
    button->setIconSize(icon);
  }
}

QString ElidedCaption(const QToolButton* button, const QString& text) {
  // A control character shows as a blank: a tab, measured to its tab stop, cut even a short
  // key's caption.
  QString shown = text;
  for (QChar& c : shown)
    if (c < u' ') c = u' ';
  const QFontMetrics metrics(button->font());
  // A 70-pixel button with 3-pixel spaces leaves 70 - 8 - 6 = 56. Elide before ButtonCaptionText,
  // or doubled ampersands would count towards the width.
  const int room = button->width() - 8 - 2 * metrics.horizontalAdvance(u' ');
  return metrics.elidedText(shown, Qt::ElideRight, room);
}

bool IsEnterKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QString ButtonCaption(std::string_view text) {
  return ButtonCaptionText(platform::toQt(text));
}

QString ButtonCaptionText(const QString& text) {
  QString caption = text;
  // Qt takes a single ampersand as a mnemonic mark; doubled, it shows as one.
  caption.replace(u'&', QStringLiteral("&&"));
  return caption;
}

// The round trip through bytes picks the path: text that survives it is joined and cut as bytes,
// while other text stays a QString so that its letters are not lost.
void AppendToBox(QLineEdit* letters, std::string_view add) {
  const QString text = letters->text();
  const std::string bytes = platform::fromQt(text);
  // Letters a script table's keys put in the box stay when the table changes to an 8-bit one.
  if (platform::toQt(bytes) != text) {
    AppendTextToBox(letters, platform::toQt(add));
    return;
  }
  letters->setText(platform::toQt(AppendToLetters(bytes, add)));
}

void AppendTextToBox(QLineEdit* letters, const QString& add) {
  // With no description ComposeEntryText returns just the cut letters, which serves as the length
  // limit here.
  letters->setText(ComposeEntryText(letters->text() + add, QString(), QString()));
}

void SendEntry(host::Host& host, const QLineEdit* letters, const QLineEdit* description,
               std::string_view separator) {
  // Calc would be refused while a long command runs: keep the user's text in the entry box.
  {
    // Lives only for this block, so it has ended before runCalc starts.
    host::CommandScope probe(host);
    if (!probe) return;
  }
  // As text: a description typed in Hebrew or Greek reaches Calc's conversion whole.
  host.setEntryBoxText(
      ComposeEntryText(letters->text(), description->text(), platform::toQt(separator)));
  host.runCalc();
}

QString ComposeEntryText(const QString& letters, const QString& description,
                         const QString& separator) {
  using platform::cutTypedText;
  const QString d = cutTypedText(description);
  // Without a description the separator is dropped too.
  if (d.isEmpty()) return cutTypedText(letters);
  return cutTypedText(cutTypedText(letters) + separator + d);
}

void PreparePadWindow(QWidget* pad, const char* objectName, const QString& caption,
                      int helpContext) {
  pad->setObjectName(objectName);
  pad->setWindowTitle(caption);
  // Closing deletes the pad, so it must come from new and no pointer to it may be used afterwards.
  pad->setAttribute(Qt::WA_DeleteOnClose);
  platform::setHelpContext(pad, helpContext);
  pad->move(0, 0);
}

}  // namespace pads
