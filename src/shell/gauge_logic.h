// The rules of the box meter, kept apart from painting: property writes, the bounds rule
// that snaps the size to whole boxes, and which boxes are lit.
#pragma once

#include <cstdint>

namespace shell {

enum class TBevelStyle { bsNone, bsLowered, bsRaised };
// Docking in the parent; here it only decides whether the width snaps to whole boxes.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Room the frame and the margins take, by bevel style.
int BorderWidthOf(TBevelStyle style);

struct GaugeRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const GaugeRect&) const = default;
};

struct Gauge95Model {
  TAlign Align = TAlign::alNone;
  TBevelStyle BevelStyle = TBevelStyle::bsLowered;
  std::int16_t BoxCount = 20;
  std::int16_t BoxWidth = 12;
  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 100;
  std::int32_t Progress = 0;
  GaugeRect Bounds{0, 0, 243, 24};

  // Each write returns true when it changed something that must be repainted; a write of
  // the stored value does nothing.
  bool SetMinValue(std::int32_t value);
  bool SetMaxValue(std::int32_t value);
  // Ignored unless MinValue <= value <= MaxValue.
  bool SetProgress(std::int32_t value);
  bool SetBoxCount(std::int16_t value);  // at least 1; resizes through the bounds rule
  bool SetBoxWidth(std::int16_t value);  // at least 3; resizes through the bounds rule
  // Grows or shrinks the size by 2 when a frame appears or goes; no bounds rule.
  bool SetBevelStyle(TBevelStyle style);

  // The bounds rule: the box count follows the requested width; without docking the width
  // snaps to whole boxes; the height keeps room for boxes at least 3 high.
  void SetBounds(int left, int top, int width, int height);

  // 0..100 share of the range (0 when the range is empty), and the boxes it lights.
  double Percent() const;
  int LitBoxes() const;
  // Box i (from 0) in the control's own coordinates.
  GaugeRect BoxRect(int i) const;

 private:
  void RequestBoxBounds();
};

}  // namespace shell
