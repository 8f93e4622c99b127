#include "shell/about_box.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <array>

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

// Text slanted by drawing it upright into a picture and the picture sheared. Sheared text
// itself is filled from the glyphs' outlines, which cost the splash more than all the
// window's text; upright, it comes from the glyph cache the window's text fills anyway.
template <typename Draw>
void DrawSlanted(QPainter& p, const QRect& box, double baselineY, Draw draw) {
  const qreal ratio = p.device()->devicePixelRatioF();
  QImage upright((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  upright.setDevicePixelRatio(ratio);
  upright.fill(Qt::transparent);
  {
    QPainter q(&upright);
    draw(q, QRect(QPoint(0, 0), box.size()));
  }
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  SlantAbout(p, baselineY);
  // In bands of a few rows: a sheared fill of a hundred lines or more is split by the raster
  // engine among paint threads, which the start-up would create for this one picture. A
  // shear moves rows only sideways, so the bands meet without a seam.
  constexpr int kBandRows = 16;
  for (int top = 0; top < box.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, box.height() - top);
    const QRectF source(0, top * ratio, upright.width(), rows * ratio);
    p.drawImage(QRectF(box.left(), box.top() + top, box.width(), rows), upright, source);
  }
  p.restore();
}

class SlantedLabel : public QLabel {
 public:
  SlantedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawSlanted(p, rect(), height() / 2.0, [this](QPainter& upright, const QRect& box) {
      upright.setFont(font());
      upright.setPen(palette().color(foregroundRole()));
      upright.drawText(box, int(alignment()), text());
    });
  }
};

// A raised button's frame in the style's colours, drawn square-cut without antialiasing: the
// style's own rounded frame of this size sends its fill to three paint threads, which the
// start-up would create for this one picture.
void DrawButtonFrame(QPainter& p, const QRect& r, const QPalette& palette) {
  const QColor behind = palette.color(QPalette::Window);
  p.fillRect(r, behind);
  const QColor base = palette.color(QPalette::Button).darker(103);
  QLinearGradient fill(0, r.top(), 0, r.bottom());
  fill.setColorAt(0, base.lighter(124));
  fill.setColorAt(1, base.lighter(102));
  p.fillRect(r.adjusted(1, 1, -1, -1), fill);
  const QColor outline = behind.darker(140);
  p.setPen(outline);
  p.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
  p.drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
  p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 2);
  p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
  p.setPen(QColor(255, 255, 255));
  p.drawLine(r.left() + 2, r.top() + 1, r.right() - 2, r.top() + 1);
  // The rounded corners: the pixels the curve crosses, between the outline and behind it.
  const auto mix = [&](int outlineShare) {
    const auto part = [&](int a, int b) { return (a * outlineShare + b * (4 - outlineShare)) / 4; };
    return QColor(part(outline.red(), behind.red()), part(outline.green(), behind.green()),
                  part(outline.blue(), behind.blue()));
  };
  for (const QPoint& at : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
    const int dx = at.x() == r.left() ? 1 : -1;
    const int dy = at.y() == r.top() ? 1 : -1;
    p.setPen(mix(2));
    p.drawPoint(at.x() + dx, at.y());
    p.drawPoint(at.x(), at.y() + dy);
    p.drawPoint(at.x() + dx, at.y() + dy);
    p.setPen(mix(3));
    p.drawPoint(at.x() + 2 * dx, at.y());
    p.drawPoint(at.x(), at.y() + 2 * dy);
  }
}

// The picture in its button frame, prepared once and painted by one plain widget. A click
// on it closes the box as anywhere else; Space does as on the button it looks like.
class ProgramButton : public QWidget {
 public:
  ProgramButton(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
    // Focus shown once the user moves by keyboard, as the style shows it on buttons.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
      p.setPen(palette().color(QPalette::Highlight));
      p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
      window()->close();
    else
      QWidget::keyPressEvent(event);
  }

 private:
  QPixmap picture_;
};

// Assistive tools see the picture as the button it looks like, named by its name.
QAccessibleInterface* ProgramButtonRole(const QString& className, QObject* object) {
  if (className != QLatin1StringView("QWidget")) return nullptr;
  auto* button = dynamic_cast<ProgramButton*>(object);
  return button ? new QAccessibleWidget(button, QAccessible::Button) : nullptr;
}

// The ring's 22 points on the unit circle from the top, worked out when the program is
// built: at run time the sines would read libm's tables, 180 KB of the start-up's memory.
constexpr int kRingPoints = 22;
constexpr double kPi = 3.14159265358979323846;

constexpr double Wrapped(double x) {  // into [-pi, pi]
  while (x > kPi) x -= 2 * kPi;
  while (x < -kPi) x += 2 * kPi;
  return x;
}

constexpr double SineOf(double x) {  // on [-pi, pi] the series is exact to a double's precision
  double term = x, sum = x;
  for (int n = 1; n < 30; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

constexpr std::array<QPointF, kRingPoints> RingPoints() {
  std::array<QPointF, kRingPoints> points{};
  for (int i = 0; i < kRingPoints; ++i) {
    const double a = i * 2 * kPi / kRingPoints - kPi / 2;
    points[std::size_t(i)] = QPointF(SineOf(Wrapped(a + kPi / 2)), SineOf(Wrapped(a)));
  }
  return points;
}
constexpr std::array<QPointF, kRingPoints> kRing = RingPoints();

// Name and version in bold italic highlight over parchment with a ring of 22 points, one
// per letter of the old alphabets, in its button frame: the picture of the button.
QPixmap ProgramPicture(const QSize& buttonSize, const QPalette& palette, const QFont& font) {
  QPixmap pm(buttonSize);
  QPainter p(&pm);
  DrawButtonFrame(p, pm.rect(), palette);
  constexpr int kMargin = 3;
  p.translate(kMargin, kMargin);
  const QSize size = buttonSize - QSize(2 * kMargin, 2 * kMargin);
  const QRect area(QPoint(0, 0), size);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient parchment(0, 0, 0, size.height());
  parchment.setColorAt(0, QColor(252, 247, 230));
  parchment.setColorAt(1, QColor(222, 206, 166));
  p.fillRect(area, parchment);

  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  const double radius = size.height() * 0.42;
  p.setPen(QPen(QColor(150, 120, 60, 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
  p.drawEllipse(centre, radius * 0.62, radius * 0.62);
  for (const QPointF& unit : kRing) {
    const QPointF at = centre + radius * unit;
    p.setBrush(QColor(140, 100, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, 1.6, 1.6);
  }

  // The window's bold face at twice its size: a face of another size would cost the start-up
  // a font engine of its own.
  QFont title = font;
  title.setBold(true);
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  DrawSlanted(p, area, centre.y(), [&](QPainter& upright, const QRect& box) {
    upright.setFont(title);
    upright.translate(QRectF(box).center());
    upright.scale(2, 2);
    const QRectF half(-box.width() / 4.0, -box.height() / 4.0, box.width() / 2.0,
                      box.height() / 2.0);
    const QString name = QString::fromLatin1(kProgramNameAndVersion);
    upright.setPen(QColor(255, 255, 255, 200));
    upright.drawText(half.translated(0.5, 0.5), Qt::AlignCenter, name);
    upright.setPen(highlight);
    upright.drawText(half, Qt::AlignCenter, name);
  });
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

  static const bool roleInstalled = [] {
    QAccessible::installFactory(&ProgramButtonRole);
    return true;
  }();
  (void)roleInstalled;
  const QSize buttonSize(299, 94);
  ui_.programButton = new ProgramButton(ProgramPicture(buttonSize, palette(), font()), ui_.panel);
  ui_.programButton->setObjectName("btnProgram");
  ui_.programButton->setGeometry(QRect(QPoint(12, 28), buttonSize));
  // For screen readers; the picture shows it.
  ui_.programButton->setAccessibleName(QString::fromLatin1(kProgramNameAndVersion));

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
