#include "widgets/box_meter.h"

#include "widgets/accessible_roles.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace widgets {

BoxMeter::BoxMeter(QWidget* parent) : QWidget(parent) {
  // Paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  applyBounds();
  InstallAccessibleRoles();
  updateAccessibleName();
}

void BoxMeter::updateAccessibleName() {
  // Read out as its value.
  const std::int64_t range = std::int64_t{model_.maxValue} - model_.minValue;
  const std::int64_t done = std::int64_t{model_.progress} - model_.minValue;
  const std::int64_t percent = range > 0 ? done * 100 / range : 0;
  // Only on a change: a long command sets the progress for every word.
  if (percent == accessiblePercent_) return;
  accessiblePercent_ = percent;
  setAccessibleName(QStringLiteral("%1%").arg(percent));
}

void BoxMeter::applyBounds() {
  applying_ = true;
  const MeterRect& r = model_.bounds;
  setGeometry(r.left, r.top, r.width, r.height);
  applying_ = false;
}

void BoxMeter::setBounds(int left, int top, int width, int height) {
  model_.setBounds(left, top, width, height);
  applyBounds();
  update();
}

void BoxMeter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (applying_) return;
  // A size set from outside (a layout, resize()) still obeys the bounds rule.
  MeterRect before = model_.bounds;
  model_.setBounds(x(), y(), width(), height());
  if (!(model_.bounds == MeterRect{x(), y(), width(), height()}) || !(before == model_.bounds))
    applyBounds();
}

void BoxMeter::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
}

void BoxMeter::setAlign(Align align) {
  if (align == model_.align) return;
  model_.align = align;
  setBounds(x(), y(), width(), height());
}

void BoxMeter::setBevelStyle(BevelStyle style) {
  if (model_.setBevelStyle(style)) {
    applyBounds();
    update();
  }
}

QColor BoxMeter::boxColor() const {
  return boxColor_ ? *boxColor_ : palette().color(QPalette::Active, QPalette::Highlight);
}

void BoxMeter::setBoxColor(const QColor& color) {
  if (boxColor_ && *boxColor_ == color) return;
  boxColor_ = color;
  update();
}

void BoxMeter::setBoxCount(std::int16_t count) {
  if (model_.setBoxCount(count)) {
    applyBounds();
    update();
  }
}

void BoxMeter::setBoxWidth(std::int16_t width) {
  if (model_.setBoxWidth(width)) {
    applyBounds();
    update();
  }
}

QColor BoxMeter::color() const {
  return color_ ? *color_ : palette().color(QPalette::Active, QPalette::Window);
}

void BoxMeter::setColor(const QColor& color) {
  if (color_ && *color_ == color && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  update();
}

void BoxMeter::setParentColor(bool on) {
  if (on == parentColor_) return;
  parentColor_ = on;
  update();
}

// Our windows show every hint (on the status line), so following the parent means on.
bool BoxMeter::showHint() const {
  return parentShowHint_ ? true : showHint_;
}

void BoxMeter::setShowHint(bool on) {
  showHint_ = on;
  parentShowHint_ = false;
}

// Only a Progress, MinValue or MaxValue change that lights another number of boxes paints
// (any other would paint the same pixels), and it paints at the next event run, not at once:
// a long command lets events run once a frame, and a flush to the screen per box would cost
// a pass over many short files more than its work.
void BoxMeter::setMinValue(std::int32_t value) {
  const int lit = model_.litBoxes();
  if (model_.setMinValue(value) && model_.litBoxes() != lit) update();
}

void BoxMeter::setMaxValue(std::int32_t value) {
  const int lit = model_.litBoxes();
  if (model_.setMaxValue(value) && model_.litBoxes() != lit) update();
}

void BoxMeter::setProgress(std::int32_t value) {
  const int lit = model_.litBoxes();
  if (!model_.setProgress(value)) return;
  if (model_.litBoxes() != lit) update();
  updateAccessibleName();
}

QColor BoxMeter::litColor() const {
  if (isEnabled()) return boxColor();
  const QPalette& p = palette();
  QColor inactive = p.color(QPalette::Inactive, QPalette::Highlight);
  if (inactive == p.color(QPalette::Active, QPalette::Highlight))
    inactive = p.color(QPalette::Disabled, QPalette::Highlight);
  if (inactive == p.color(QPalette::Active, QPalette::Highlight)) inactive = p.color(QPalette::Mid);
  return inactive;
}

void BoxMeter::paintEvent(QPaintEvent*) {
  const QPalette& pal = palette();
  QPixmap buffer(size());
  QPainter p(&buffer);
  QRect r(0, 0, width(), height());
  const QRect copyBack = r;

  if (model_.bevelStyle != BevelStyle::None) {
    QColor shadow = pal.color(QPalette::Dark);
    QColor light = pal.color(QPalette::Light);
    QColor topLeft = model_.bevelStyle == BevelStyle::Lowered ? shadow : light;
    QColor bottomRight = model_.bevelStyle == BevelStyle::Lowered ? light : shadow;
    p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    r.adjust(1, 1, -1, -1);
  }

  QColor background = color();
  if (parentColor_ && parentWidget())
    background = parentWidget()->palette().color(parentWidget()->backgroundRole());
  p.fillRect(r, background);

  const QColor lit = litColor();
  const int n = model_.litBoxes();
  for (int i = 0; i < n; ++i) {
    MeterRect box = model_.boxRect(i);
    p.fillRect(box.left, box.top, box.width, box.height, lit);
  }
  p.end();

  QPainter screen(this);
  screen.drawPixmap(copyBack, buffer, copyBack);
}

}  // namespace widgets
