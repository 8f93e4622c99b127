/*
 * Builds a fixed-size pad window from a layout record: a top bar with Send and Clear, a grid of
 * letter buttons, and boxes for letters and a description. A letter button's click appends to the
 * letters box, either the script letter or its spelling, depending on the table active at that
 * moment. Send hands both boxes to the host through SendEntry, and Enter takes the same path
 * through the send action. Closing the window tells the host that this kind of pad is no longer
 * open.
 */
#include "pads/alphabet_pad.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "pads/pad_pictures.h"
#include "pads/pad_widgets.h"

namespace pads {

AlphabetPad::AlphabetPad(host::Host& host, const AlphabetPadLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), host_(host), layout_(layout) {
  PreparePadWindow(this, layout.objectName, QString::fromUtf8(layout.caption), 5);
  setFixedSize(layout.clientSize);
  // The order matters: connectCommands dereferences both the buttons and the actions, so the two
  // create calls come first.
  createWidgets();
  createActions();
  connectCommands();
  ui_.descriptionBox->setFocus();
}

void AlphabetPad::createWidgets() {
  Widgets& w = ui_;
  const AlphabetPadLayout& layout = layout_;
  w.topBar = new QWidget(this);
  w.topBar->setObjectName(QStringLiteral("panTop"));
  w.topBar->setGeometry(0, 0, layout.clientSize.width(), kTopBarHeight);
  w.sendButton = MakeBarButton(w.topBar, "btnSend1", QStringLiteral("Send"), SendPicture(), 4);
  // The default mark alone does not bring Enter here, as that handling belongs to QDialog and this
  // is a plain QWidget; keyPressEvent does it.
  w.sendButton->setDefault(true);
  w.clearButton = MakeBarButton(w.topBar, "btnClear", QString(), ClearPicture(), 84);
  w.clearButton->setAccessibleName(QStringLiteral("Clear"));
  if (layout.popupHints) w.clearButton->setToolTip(QStringLiteral("Clear"));

  w.buttonPanel = new QWidget(this);
  w.buttonPanel->setObjectName(QStringLiteral("panButtons"));
  w.buttonPanel->setGeometry(0, kTopBarHeight, layout.clientSize.width(),
                             layout.clientSize.height() - kTopBarHeight);

  for (const auto& b : layout.buttons) {
    // Columns and rows count from 1, with a margin of 4 pixels: at a step width of 40, column 3
    // starts at 4 + 40 * 2 = 84.
    const QRect geometry(QPoint(4 + layout.gridStep.width() * (b.column - 1),
                                4 + layout.gridStep.height() * (b.row - 1)),
                         layout.buttonSize);
    auto* button = MakePadButton(w.buttonPanel, QStringLiteral("SpeedButton%1").arg(b.number),
                                 geometry, layout.captionPixels);
    const QPixmap picture = layout.picture(QString::fromUtf8(b.glyphs));
    button->setIcon(picture);
    // Without this the button would scale a larger picture down to the style's icon size.
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(ButtonCaption(b.caption));
    FitCaption(button);
    // The lambda keeps a reference to b, so layout_.buttons must stay in place while the buttons
    // live. right(1) takes the last UTF-16 unit of glyphs, so the letter to append must stand last
    // and fit in one unit.
    connect(button, &QToolButton::clicked, this, [this, &b] {
      // The letter itself only for a table that values the letters; one of spelled keys
      // takes the spelling, whatever its file's encoding.
      if (layout_.appendsScript && host_.workspace().table.ValuesScriptLetters())
        AppendTextToBox(ui_.lettersBox, QString::fromUtf8(b.glyphs).right(1));
      else
        AppendToBox(ui_.lettersBox, b.appends);
    });
  }

  w.lettersBox = MakeLettersBox(w.buttonPanel, layout.lettersBox.x(), layout.lettersBox.y(),
                                layout.lettersWidth);
  w.descriptionLabel = MakeDescriptionLabel(w.buttonPanel, layout.label.x(), layout.label.y());
  w.descriptionBox = MakeDescriptionBox(w.buttonPanel, layout.descriptionBox.x(),
                                        layout.descriptionBox.y(), layout.descriptionWidth);
  w.descriptionLabel->setBuddy(w.descriptionBox);
}

void AlphabetPad::createActions() {
  Actions& a = actions_;
  a.send = MakeSendAction(this);
  a.clear = MakeClearAction(this);
}

void AlphabetPad::connectCommands() {
  BindBarButton(ui_.sendButton, actions_.send, SendKey());
  BindBarButton(ui_.clearButton, actions_.clear);
  // The designed hint, never shown in a pad's window, is what a screen reader tells.
  ui_.clearButton->setStatusTip(ui_.clearButton->accessibleDescription());
  connect(actions_.send, &QAction::triggered, this, &AlphabetPad::send);
  connect(actions_.clear, &QAction::triggered, this, &AlphabetPad::clear);
}

void AlphabetPad::send() {
  SendEntry(host_, ui_.lettersBox, ui_.descriptionBox, layout_.separator);
}

void AlphabetPad::clear() {
  ui_.lettersBox->clear();
  ui_.descriptionBox->clear();
}

void AlphabetPad::keyPressEvent(QKeyEvent* event) {
  // The boxes pass Enter on: it is Send's wherever the focus is.
  if (IsEnterKey(event)) {
    // Returning without the base call leaves the event accepted, so Enter goes no further up the
    // parents.
    actions_.send->trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AlphabetPad::closeEvent(QCloseEvent* event) {
  // Only the closing half is here: the constructor never sets the flag, so the code that opens a
  // pad has to.
  host_.setPadOpen(layout_.kind, false);
  event->accept();
}

}  // namespace pads
