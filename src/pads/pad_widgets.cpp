#include "pads/pad_widgets.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "engine/text.h"
#include "pads/pad_text.h"
#include "platform/help_service.h"
#include "platform/latin1.h"

namespace pads {

QPushButton* MakeBarButton(QWidget* bar, const char* name, const QString& caption,
                           const QPixmap& picture, int x) {
  auto* button = new QPushButton(QIcon(picture), caption, bar);
  button->setObjectName(name);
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
  box->setMaxLength(static_cast<int>(engine::kMaxText));
  // Selectable with the mouse for copying, but Tab passes it by.
  box->setFocusPolicy(Qt::ClickFocus);
  return box;
}

QLineEdit* MakeDescriptionBox(QWidget* parent, int x, int y, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName("Edit2");
  box->setGeometry(x, y, width, kBoxHeight);
  box->setFocusPolicy(Qt::StrongFocus);
  return box;
}

QLabel* MakeDescriptionLabel(QWidget* parent, int x, int y) {
  auto* label = new QLabel("Description", parent);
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
  QFont font("Arial");
  font.setPixelSize(captionPixels);
  button->setFont(font);
  return button;
}

QString ButtonCaption(std::string_view text) {
  QString caption = platform::ToQt(text);
  caption.replace('&', "&&");
  return caption;
}

void AppendToBox(QLineEdit* letters, std::string_view add) {
  letters->setText(platform::ToQt(AppendToLetters(platform::FromQt(letters->text()), add)));
}

void SendEntry(host::Host& host, const QLineEdit* letters, const QLineEdit* description,
               std::string_view separator) {
  // Calc would be refused while a long command runs: keep the user's text in the entry box.
  {
    host::CommandScope probe(host);
    if (!probe) return;
  }
  host.setEntryText(ComposeEntry(platform::FromQt(letters->text()),
                                 platform::FromQt(description->text()), separator));
  host.runCalc();
}

void PreparePadWindow(QWidget* pad, const char* objectName, const QString& caption,
                      int helpContext) {
  pad->setObjectName(objectName);
  pad->setWindowTitle(caption);
  pad->setAttribute(Qt::WA_DeleteOnClose);
  platform::SetHelpContext(pad, helpContext);
  pad->move(0, 0);
}

}  // namespace pads
