#include "pads/alphabet_pad.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "pads/pad_pictures.h"
#include "pads/pad_widgets.h"

namespace pads {

AlphabetPad::AlphabetPad(host::Host& host, const AlphabetPadLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), host_(host), layout_(layout) {
  PreparePadWindow(this, layout.objectName, layout.caption, 5);
  setFixedSize(layout.clientSize);

  auto* bar = new QWidget(this);
  bar->setObjectName("panTop");
  bar->setGeometry(0, 0, layout.clientSize.width(), kTopBarHeight);
  btnSend1 = MakeBarButton(bar, "btnSend1", "Send", SendPicture(), 4);
  btnSend1->setDefault(true);
  btnClear = MakeBarButton(bar, "btnClear", QString(), ClearPicture(), 84);
  btnClear->setStatusTip("Clear");
  if (layout.popupHints) btnClear->setToolTip("Clear");

  auto* panel = new QWidget(this);
  panel->setObjectName("panButtons");
  panel->setGeometry(0, kTopBarHeight, layout.clientSize.width(),
                     layout.clientSize.height() - kTopBarHeight);

  int highest = 0;
  for (const auto& b : layout.buttons) highest = std::max(highest, b.number);
  buttons_.assign(highest + 1, nullptr);
  for (const auto& b : layout.buttons) {
    const QRect geometry(QPoint(4 + layout.gridStep.width() * (b.column - 1),
                                4 + layout.gridStep.height() * (b.row - 1)),
                         layout.buttonSize);
    auto* button = MakePadButton(panel, QString("SpeedButton%1").arg(b.number), geometry,
                                 layout.captionPixels);
    const QPixmap picture = layout.picture(QString::fromUtf8(b.glyphs));
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(ButtonCaption(b.caption));
    connect(button, &QToolButton::clicked, this, [this, &b] { SpeedButtonClick(b); });
    buttons_[b.number] = button;
  }

  Edit1 = MakeLettersBox(panel, layout.lettersBox.x(), layout.lettersBox.y(), layout.lettersWidth);
  Label1 = MakeDescriptionLabel(panel, layout.label.x(), layout.label.y());
  Edit2 = MakeDescriptionBox(panel, layout.descriptionBox.x(), layout.descriptionBox.y(),
                             layout.descriptionWidth);
  Label1->setBuddy(Edit2);

  connect(btnSend1, &QPushButton::clicked, this, &AlphabetPad::btnSendClick);
  connect(btnClear, &QPushButton::clicked, this, &AlphabetPad::btnClearClick);
  // Enter in the description box is the default button's key.
  connect(Edit2, &QLineEdit::returnPressed, this, &AlphabetPad::btnSendClick);
  Edit2->setFocus();
}

QToolButton* AlphabetPad::SpeedButton(int number) const {
  if (number < 0 || number >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[number];
}

void AlphabetPad::SpeedButtonClick(const LetterButton& button) {
  AppendToBox(Edit1, button.appends);
}

void AlphabetPad::btnSendClick() {
  SendEntry(host_, Edit1, Edit2, layout_.separator);
}

void AlphabetPad::btnClearClick() {
  Edit1->clear();
  Edit2->clear();
}

void AlphabetPad::closeEvent(QCloseEvent* event) {
  host_.PadOpen(layout_.kind) = false;
  event->accept();
}

}  // namespace pads
