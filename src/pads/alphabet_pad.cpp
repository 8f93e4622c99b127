#include "pads/alphabet_pad.h"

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

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("panTop"));
  bar->setGeometry(0, 0, layout.clientSize.width(), kTopBarHeight);
  sendButton_ = MakeBarButton(bar, "btnSend1", QStringLiteral("Send"), SendPicture(), 4);
  sendButton_->setDefault(true);
  clearButton_ = MakeBarButton(bar, "btnClear", QString(), ClearPicture(), 84);
  clearButton_->setStatusTip(QStringLiteral("Clear"));
  clearButton_->setAccessibleName(QStringLiteral("Clear"));
  clearButton_->setAccessibleDescription(QStringLiteral("Clear"));
  if (layout.popupHints) clearButton_->setToolTip(QStringLiteral("Clear"));

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("panButtons"));
  panel->setGeometry(0, kTopBarHeight, layout.clientSize.width(),
                     layout.clientSize.height() - kTopBarHeight);

  for (const auto& b : layout.buttons) {
    const QRect geometry(QPoint(4 + layout.gridStep.width() * (b.column - 1),
                                4 + layout.gridStep.height() * (b.row - 1)),
                         layout.buttonSize);
    auto* button = MakePadButton(panel, QStringLiteral("SpeedButton%1").arg(b.number), geometry,
                                 layout.captionPixels);
    const QPixmap picture = layout.picture(QString::fromUtf8(b.glyphs));
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(ButtonCaption(b.caption));
    FitCaption(button);
    connect(button, &QToolButton::clicked, this, [this, &b] {
      if (layout_.appendsScript && host_.workspace().table.Utf8())
        AppendTextToBox(lettersBox_, QString::fromUtf8(b.glyphs).right(1));
      else
        AppendToBox(lettersBox_, b.appends);
    });
  }

  lettersBox_ =
      MakeLettersBox(panel, layout.lettersBox.x(), layout.lettersBox.y(), layout.lettersWidth);
  descriptionLabel_ = MakeDescriptionLabel(panel, layout.label.x(), layout.label.y());
  descriptionBox_ = MakeDescriptionBox(panel, layout.descriptionBox.x(), layout.descriptionBox.y(),
                                       layout.descriptionWidth);
  descriptionLabel_->setBuddy(descriptionBox_);

  connect(sendButton_, &QPushButton::clicked, this, &AlphabetPad::send);
  connect(clearButton_, &QPushButton::clicked, this, &AlphabetPad::clear);
  descriptionBox_->setFocus();
}

void AlphabetPad::send() {
  SendEntry(host_, lettersBox_, descriptionBox_, layout_.separator);
}

void AlphabetPad::clear() {
  lettersBox_->clear();
  descriptionBox_->clear();
}

void AlphabetPad::keyPressEvent(QKeyEvent* event) {
  // The boxes pass Enter on: it is Send's wherever the focus is.
  if (IsEnterKey(event)) {
    send();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AlphabetPad::closeEvent(QCloseEvent* event) {
  host_.setPadOpen(layout_.kind, false);
  event->accept();
}

}  // namespace pads
