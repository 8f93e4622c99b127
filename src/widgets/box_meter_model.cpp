/*
 * Keeps the meter's size, box count and lit share consistent. Changes of box count or width work
 * out a new width and pass it through setBounds, which derives the count back from it. Painting
 * then takes its boxes from litBoxes and boxRect, which rely on those bounds.
 */
#include "widgets/box_meter_model.h"

namespace widgets {

int borderWidthOf(BevelStyle style) {
  return style == BevelStyle::None ? 1 : 3;
}

bool BoxMeterModel::setMinValue(std::int32_t value) {
  if (value == minValue) return false;
  minValue = value;
  return true;
}

bool BoxMeterModel::setMaxValue(std::int32_t value) {
  if (value == maxValue) return false;
  maxValue = value;
  return true;
}

bool BoxMeterModel::setProgress(std::int32_t value) {
  // The range is checked only here; the minimum and maximum can later move past the stored
  // progress.
  if (value == progress || value < minValue || value > maxValue) return false;
  progress = value;
  return true;
}

bool BoxMeterModel::setBoxCount(std::int16_t value) {
  if (value == boxCount) return false;
  boxCount = value < 1 ? 1 : value;
  requestBoxBounds();
  return true;
}

bool BoxMeterModel::setBoxWidth(std::int16_t value) {
  if (value == boxWidth) return false;
  boxWidth = value < 3 ? 3 : value;
  requestBoxBounds();
  return true;
}

void BoxMeterModel::requestBoxBounds() {
  // Inverse of setBounds, so the count survives: 12 * 20 + 1 + 2 = 243, and there (243 - 3) / 12
  // gives 20 again.
  int width = boxWidth * boxCount + 1 + (bevelStyle != BevelStyle::None ? 2 : 0);
  setBounds(bounds.left, bounds.top, width, bounds.height);
}

bool BoxMeterModel::setBevelStyle(BevelStyle style) {
  if (style == bevelStyle) return false;
  bool hadFrame = bevelStyle != BevelStyle::None;
  bool hasFrame = style != BevelStyle::None;
  int delta = hasFrame == hadFrame ? 0 : (hasFrame ? 2 : -2);
  bevelStyle = style;
  // The 2 equals the difference between the two border widths, so the room left for boxes stays
  // the same.
  bounds.width += delta;
  bounds.height += delta;
  return true;
}

void BoxMeterModel::setBounds(int left, int top, int width, int height) {
  int b = borderWidthOf(bevelStyle);
  int w = width - b;
  int h = height - b - 1;
  if (w < boxWidth) w = boxWidth;
  if (h < 3) h = 3;
  boxCount = static_cast<std::int16_t>(w / boxWidth);
  // Lowered with 12-wide boxes, a requested 250 leaves 247, so 20 boxes and a final width of 243;
  // a docked meter keeps 250.
  if (align == Align::None) w = boxCount * boxWidth;
  bounds = {left, top, b + w, b + h + 1};
}

double BoxMeterModel::percent() const {
  if (maxValue == minValue) return 0;
  // Converted before subtracting, since the span of two 32-bit values can overflow 32 bits.
  return (static_cast<double>(progress) - minValue) / (static_cast<double>(maxValue) - minValue) *
         100;
}

int BoxMeterModel::litBoxes() const {
  // Same order of operations as the meter always used, so edge values light the same boxes.
  // progress may lie outside a range changed after it was set; clamp before converting.
  double n = percent() * boxCount * 0.01;
  if (n >= boxCount) return boxCount;
  if (n <= 0) return 0;
  // Rounds down: progress 52 of 0..100 with 20 boxes gives 10.4, so 10 are lit.
  return static_cast<int>(n);
}

MeterRect BoxMeterModel::boxRect(int i) const {
  int inset = bevelStyle == BevelStyle::None ? 0 : 1;
  int b = borderWidthOf(bevelStyle);
  // Two pixels less than the pitch leave a gap between neighbours.
  return {inset + 1 + i * boxWidth, inset + 1, boxWidth - 2, bounds.height - b - 1};
}

}  // namespace widgets
