/*
 * Keeps the box meter's numbers consistent without any Qt dependency. Changes of box count or
 * width become a requested total width, and SetBounds turns that width back into a count and final
 * bounds. Range and progress are stored independently of the size and meet the box count only in
 * LitBoxes.
 */
#include "shell/gauge_logic.h"

namespace shell {

int BorderWidthOf(TBevelStyle style) {
  return style == TBevelStyle::bsNone ? 1 : 3;
}

bool Gauge95Model::SetMinValue(std::int32_t value) {
  if (value == MinValue) return false;
  MinValue = value;
  return true;
}

bool Gauge95Model::SetMaxValue(std::int32_t value) {
  if (value == MaxValue) return false;
  MaxValue = value;
  return true;
}

bool Gauge95Model::SetProgress(std::int32_t value) {
  // An out-of-range value is dropped, not clamped, so the previous progress stays.
  if (value == Progress || value < MinValue || value > MaxValue) return false;
  Progress = value;
  return true;
}

bool Gauge95Model::SetBoxCount(std::int16_t value) {
  if (value == BoxCount) return false;
  BoxCount = value < 1 ? 1 : value;
  RequestBoxBounds();
  return true;
}

bool Gauge95Model::SetBoxWidth(std::int16_t value) {
  if (value == BoxWidth) return false;
  BoxWidth = value < 3 ? 3 : value;
  RequestBoxBounds();
  return true;
}

void Gauge95Model::RequestBoxBounds() {
  // Inverse of the width calculation in SetBounds: 20 boxes of 12 with a frame ask for 243, and
  // 243 less 3 divides back into 20.
  int width = BoxWidth * BoxCount + 1 + (BevelStyle != TBevelStyle::bsNone ? 2 : 0);
  SetBounds(Bounds.left, Bounds.top, width, Bounds.height);
}

bool Gauge95Model::SetBevelStyle(TBevelStyle style) {
  if (style == BevelStyle) return false;
  bool hadFrame = BevelStyle != TBevelStyle::bsNone;
  bool hasFrame = style != TBevelStyle::bsNone;
  // Frame and border width change by the same 2, so boxes keep their size and number: 243 by 24
  // becomes 241 by 22 without a frame, still 20 boxes, each 20 high.
  int delta = hasFrame == hadFrame ? 0 : (hasFrame ? 2 : -2);
  BevelStyle = style;
  Bounds.width += delta;
  Bounds.height += delta;
  return true;
}

void Gauge95Model::SetBounds(int left, int top, int width, int height) {
  int b = BorderWidthOf(BevelStyle);
  int w = width - b;
  int h = height - b - 1;
  if (w < BoxWidth) w = BoxWidth;
  if (h < 3) h = 3;
  BoxCount = static_cast<std::int16_t>(w / BoxWidth);
  // A docked meter keeps the leftover width: 250 with a frame holds 20 boxes of 12 and stays 250,
  // where alNone gives 243.
  if (Align == TAlign::alNone) w = BoxCount * BoxWidth;
  Bounds = {left, top, b + w, b + h + 1};
}

double Gauge95Model::Percent() const {
  if (MaxValue == MinValue) return 0;
  // Converting before subtracting avoids integer overflow when the range spans more than 32 bits
  // can hold.
  return (static_cast<double>(Progress) - MinValue) / (static_cast<double>(MaxValue) - MinValue) *
         100;
}

int Gauge95Model::LitBoxes() const {
  // Same order of operations as the meter always used, so edge values light the same boxes.
  // Progress may lie outside a range changed after it was set; clamp before converting.
  double n = Percent() * BoxCount * 0.01;
  if (n >= BoxCount) return BoxCount;
  if (n <= 0) return 0;
  // The fraction is cut off, so a box lights only once fully reached: 52 percent of 20 boxes is
  // 10.4, which lights 10.
  return static_cast<int>(n);
}

GaugeRect Gauge95Model::BoxRect(int i) const {
  int inset = BevelStyle == TBevelStyle::bsNone ? 0 : 1;
  int b = BorderWidthOf(BevelStyle);
  // Boxes start BoxWidth apart but are 2 narrower, which leaves the gaps. With a frame and width
  // 12, box 0 covers columns 2 to 11 and box 1 starts at 14.
  return {inset + 1 + i * BoxWidth, inset + 1, BoxWidth - 2, Bounds.height - b - 1};
}

}  // namespace shell
