// The rules of the box meter, kept apart from painting: property writes, the bounds rule
// that snaps the size to whole boxes, and which boxes are lit.
#pragma once

#include <cstdint>

namespace widgets {

enum class BevelStyle { None, Lowered, Raised };
// Docking in the parent; here it only decides whether the width snaps to whole boxes.
enum class Align { None, Top, Bottom, Left, Right, Client };

// Room the frame and the margins take, by bevel style.
int borderWidthOf(BevelStyle style);

struct MeterRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const MeterRect&) const = default;
};

struct BoxMeterModel {
  Align align = Align::None;
  BevelStyle bevelStyle = BevelStyle::Lowered;
  std::int16_t boxCount = 20;
  std::int16_t boxWidth = 12;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 100;
  std::int32_t progress = 0;
  MeterRect bounds{0, 0, 243, 24};

  // Each write returns true when it changed something that must be repainted; a write of
  // the stored value does nothing.
  bool setMinValue(std::int32_t value);
  bool setMaxValue(std::int32_t value);
  // Ignored unless MinValue <= value <= MaxValue.
  bool setProgress(std::int32_t value);
  bool setBoxCount(std::int16_t value);  // at least 1; resizes through the bounds rule
  bool setBoxWidth(std::int16_t value);  // at least 3; resizes through the bounds rule
  // Grows or shrinks the size by 2 when a frame appears or goes; no bounds rule.
  bool setBevelStyle(BevelStyle style);

  // The bounds rule: the box count follows the requested width; without docking the width
  // snaps to whole boxes; the height keeps room for boxes at least 3 high.
  void setBounds(int left, int top, int width, int height);

  // 0..100 share of the range (0 when the range is empty), and the boxes it lights.
  double percent() const;
  int litBoxes() const;
  // Box i (from 0) in the control's own coordinates.
  MeterRect boxRect(int i) const;

 private:
  void requestBoxBounds();
};

}  // namespace widgets
