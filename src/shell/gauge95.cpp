/*
 * Wraps a Gauge95Model in a widget: the model decides sizes and the number of lit boxes, while the
 * widget holds colours and paints. Setters pass a value to the model, and when it reports a change
 * they copy its bounds to the widget if these may have moved, then request painting. Sizes also
 * travel the other way, from Qt's resize events into the model. Colours that were not set are
 * looked up in the palette when needed.
 */
#include "shell/gauge95.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace shell {

TGauge95::TGauge95(QWidget* parent) : QWidget(parent) {
  // Paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ApplyBounds();
}

// Copies the model's bounds to the widget. The flag marks the resize event that setGeometry can
// send from within the call, so that resizeEvent does not feed the same size back into the model.
void TGauge95::ApplyBounds() {
  applying_ = true;
  const GaugeRect& r = model_.Bounds;
  setGeometry(r.left, r.top, r.width, r.height);
  applying_ = false;
}

void TGauge95::SetBounds(int left, int top, int width, int height) {
  model_.SetBounds(left, top, width, height);
  ApplyBounds();
  update();
}

void TGauge95::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (applying_) return;
  // A size set from outside (a layout, resize()) still obeys the bounds rule.
  GaugeRect before = model_.Bounds;
  model_.SetBounds(x(), y(), width(), height());
  // The widget is moved to the model's bounds when they differ from the size just given. With
  // 12-wide boxes, a frame and no docking, a resize to width 250 is answered with 243, which is 20
  // boxes plus 3.
  if (!(model_.Bounds == GaugeRect{x(), y(), width(), height()}) || !(before == model_.Bounds))
    ApplyBounds();
}

void TGauge95::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Painting reads the enabled state and the palette, so a change of either makes the picture
  // stale.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
}

void TGauge95::SetAlign(TAlign align) {
  if (align == model_.Align) return;
  model_.Align = align;
  // The alignment decides whether the width snaps, so the current size goes through the bounds
  // rule again; going back to alNone can narrow the widget.
  SetBounds(x(), y(), width(), height());
}

void TGauge95::SetBevelStyle(TBevelStyle style) {
  if (model_.SetBevelStyle(style)) {
    ApplyBounds();
    update();
  }
}

QColor TGauge95::BoxColor() const {
  return boxColor_ ? *boxColor_ : palette().color(QPalette::Active, QPalette::Highlight);
}

void TGauge95::SetBoxColor(const QColor& color) {
  // An unset colour never counts as equal: writing the palette's current highlight still stores
  // it, and later palette changes no longer affect the boxes.
  if (boxColor_ && *boxColor_ == color) return;
  boxColor_ = color;
  update();
}

void TGauge95::SetBoxCount(std::int16_t count) {
  if (model_.SetBoxCount(count)) {
    ApplyBounds();
    update();
  }
}

void TGauge95::SetBoxWidth(std::int16_t width) {
  if (model_.SetBoxWidth(width)) {
    ApplyBounds();
    update();
  }
}

QColor TGauge95::Color() const {
  return color_ ? *color_ : palette().color(QPalette::Active, QPalette::Window);
}

void TGauge95::SetColor(const QColor& color) {
  // Writing the stored colour again still has an effect while the parent's colour is followed,
  // because it ends that following.
  if (color_ && *color_ == color && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  update();
}

void TGauge95::SetParentColor(bool on) {
  if (on == parentColor_) return;
  parentColor_ = on;
  update();
}

// Our windows show every hint (on the status line), so following the parent means on.
bool TGauge95::ShowHint() const {
  return parentShowHint_ ? true : showHint_;
}

void TGauge95::SetShowHint(bool on) {
  showHint_ = on;
  parentShowHint_ = false;
}

// A Progress, MinValue or MaxValue change repaints at once, so the meter is current even
// while a long command keeps the thread busy.
void TGauge95::SetMinValue(std::int32_t value) {
  if (model_.SetMinValue(value)) repaint();
}

void TGauge95::SetMaxValue(std::int32_t value) {
  if (model_.SetMaxValue(value)) repaint();
}

void TGauge95::SetProgress(std::int32_t value) {
  if (model_.SetProgress(value)) repaint();
}

QColor TGauge95::LitColor() const {
  if (isEnabled()) return BoxColor();
  const QPalette& p = palette();
  QColor inactive = p.color(QPalette::Inactive, QPalette::Highlight);
  // A disabled meter should look different from an enabled one, so a palette whose inactive
  // highlight equals the active one falls back to the disabled highlight, then to Mid.
  if (inactive == p.color(QPalette::Active, QPalette::Highlight))
    inactive = p.color(QPalette::Disabled, QPalette::Highlight);
  if (inactive == p.color(QPalette::Active, QPalette::Highlight)) inactive = p.color(QPalette::Mid);
  return inactive;
}

void TGauge95::paintEvent(QPaintEvent*) {
  const QPalette& pal = palette();
  QPixmap buffer(size());
  QPainter p(&buffer);
  QRect r(0, 0, width(), height());
  const QRect copyBack = r;

  if (model_.BevelStyle != TBevelStyle::bsNone) {
    QColor shadow = pal.color(QPalette::Dark);
    QColor light = pal.color(QPalette::Light);
    QColor topLeft = model_.BevelStyle == TBevelStyle::bsLowered ? shadow : light;
    QColor bottomRight = model_.BevelStyle == TBevelStyle::bsLowered ? light : shadow;
    p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    // Drawn after the top and left edges, these two take the corners they share with them.
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    r.adjust(1, 1, -1, -1);
  }

  QColor background = Color();
  // Without a parent widget there is nothing to follow, and Color() stays in use.
  if (parentColor_ && parentWidget())
    background = parentWidget()->palette().color(parentWidget()->backgroundRole());
  p.fillRect(r, background);

  const QColor lit = LitColor();
  const int n = model_.LitBoxes();
  for (int i = 0; i < n; ++i) {
    GaugeRect box = model_.BoxRect(i);
    p.fillRect(box.left, box.top, box.width, box.height, lit);
  }
  p.end();

  QPainter screen(this);
  screen.drawPixmap(copyBack, buffer, copyBack);
}

}  // namespace shell
