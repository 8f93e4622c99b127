#include "shell/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "platform/help_service.h"
#include "platform/window_placement.h"

namespace shell {

namespace {

// Italic by slanting the upright face: the start-up then loads no oblique faces of its own.
// About the slant of the font's own oblique cut.
constexpr double kSlant = 0.2;

void SlantAbout(QPainter& p, double baselineY) {
  p.translate(0, baselineY);
  p.shear(-kSlant, 0);
  p.translate(0, -baselineY);
}

class SlantedLabel : public QLabel {
 public:
  SlantedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(foregroundRole()));
    SlantAbout(p, height() / 2.0);
    p.drawText(rect(), int(alignment()), text());
  }
};

// Name and version in bold italic highlight over parchment with a ring of 22 points, one
// per letter of the old alphabets: the picture of the button.
QPixmap ProgramPicture(const QSize& size, const QPalette& palette) {
  QPixmap pm(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient parchment(0, 0, 0, size.height());
  parchment.setColorAt(0, QColor(252, 247, 230));
  parchment.setColorAt(1, QColor(222, 206, 166));
  p.fillRect(pm.rect(), parchment);

  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  const double radius = size.height() * 0.42;
  p.setPen(QPen(QColor(150, 120, 60, 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
  p.drawEllipse(centre, radius * 0.62, radius * 0.62);
  for (int i = 0; i < 22; ++i) {
    double a = i * 2 * M_PI / 22 - M_PI / 2;
    QPointF at(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    p.setBrush(QColor(140, 100, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, 1.6, 1.6);
  }

  // The window's face: a face of its own would cost the start-up another font file.
  QFont title(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 16,
              QFont::Bold);
  p.setFont(title);
  SlantAbout(p, centre.y());
  p.setPen(QColor(255, 255, 255, 200));
  p.drawText(pm.rect().translated(1, 1), Qt::AlignCenter,
             QString::fromLatin1(kProgramNameAndVersion));
  p.setPen(palette.color(QPalette::Active, QPalette::Highlight));
  p.drawText(pm.rect(), Qt::AlignCenter, QString::fromLatin1(kProgramNameAndVersion));
  return pm;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("AboutBox");
  setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(numoria::kName) + u' ');
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(323, 152);
  platform::setHelpContext(this, 13);

  createWidgets();
  platform::centreOnScreen(this, platform::ScreenArea::Available);
}

void AboutBox::createWidgets() {
  ui_.panel = new QFrame(this);
  ui_.panel->setObjectName("Panel1");
  ui_.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.panel->setGeometry(0, 0, 323, 152);

  ui_.textAbove =
      new SlantedLabel(QStringLiteral("The values of words, letter by letter"), ui_.panel);
  ui_.textAbove->setObjectName("lblAbove");
  ui_.textAbove->setAlignment(Qt::AlignCenter);
  ui_.textAbove->setGeometry(8, 6, 307, 18);

  ui_.programButton = new QToolButton(ui_.panel);
  ui_.programButton->setObjectName("btnProgram");
  ui_.programButton->setGeometry(12, 28, 299, 94);
  ui_.programButton->setIconSize(QSize(293, 88));
  ui_.programButton->setIcon(QIcon(ProgramPicture(QSize(293, 88), palette())));
  ui_.programButton->setText(
      QString::fromLatin1(kProgramNameAndVersion));  // for screen readers; the picture shows it
  ui_.programButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ui_.programButton->setAccessibleName(QString::fromLatin1(kProgramNameAndVersion));
  connect(ui_.programButton, &QToolButton::clicked, this, &QDialog::close);

  ui_.textBelow =
      new SlantedLabel(QStringLiteral("Gematria calculator for tables of your own"), ui_.panel);
  ui_.textBelow->setObjectName("lblBelow");
  ui_.textBelow->setAlignment(Qt::AlignCenter);
  ui_.textBelow->setGeometry(8, 127, 307, 18);
}

// Labels and the panel pass their clicks up to here.
void AboutBox::mousePressEvent(QMouseEvent*) {
  close();
}

}  // namespace shell
