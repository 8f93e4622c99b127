/*
 * Checks how the meter model keeps its size, box count and progress in step, without drawing
 * anything. The tests drive a fresh model through its setters, then read its public fields or ask
 * for lit boxes and box rectangles. Several setters resize the control, so the order of setup
 * calls matters.
 */
#include "widgets/box_meter_model.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// The main window's meter: no bevel, 22 boxes of 4 pixels, 89 x 14 at (352, 6).
BoxMeterModel MainWindowMeter() {
  BoxMeterModel m;
  m.setBevelStyle(BevelStyle::None);
  m.setBoxCount(22);
  m.setBoxWidth(4);
  // Bounds go last because the setters above resize the control: dropping the bevel after this
  // call would cut the height from 14 to 12. With no bevel, (89 - 1) / 4 gives exactly 22 boxes,
  // so nothing is snapped.
  m.setBounds(352, 6, 89, 14);
  return m;
}

TEST(BoxMeterModel, NewControlHasItsDefaults) {
  BoxMeterModel m;
  EXPECT_EQ(m.bounds, (MeterRect{0, 0, 243, 24}));
  EXPECT_EQ(m.boxCount, 20);
  EXPECT_EQ(m.boxWidth, 12);
  EXPECT_EQ(m.bevelStyle, BevelStyle::Lowered);
  // The default size already obeys the bounds rule: 12 x 20 + 3 wide.
  m.setBounds(0, 0, 243, 24);
  EXPECT_EQ(m.bounds, (MeterRect{0, 0, 243, 24}));
  EXPECT_EQ(m.boxCount, 20);
}

TEST(BoxMeterModel, MainWindowMeterKeepsItsDesignedBounds) {
  BoxMeterModel m = MainWindowMeter();
  EXPECT_EQ(m.bounds, (MeterRect{352, 6, 89, 14}));
  EXPECT_EQ(m.boxCount, 22);
}

TEST(BoxMeterModel, ProgressOutsideTheRangeIsIgnored) {
  struct Case {
    const char* name;
    std::int32_t min, max, value, expected;
    bool repaint;
  };
  const Case cases[] = {
      {"above_max", 0, 100, 150, 40, false},
      {"below_min", 0, 100, -1, 40, false},
      {"at_max", 0, 100, 100, 100, true},
      {"at_min", 0, 100, 0, 0, true},
      {"same_value_no_repaint", 0, 100, 40, 40, false},
      {"negative_range", -50, -10, -20, -20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxMeterModel m;
    // Set while the default range still applies; in negative_range, 40 would lie above the maximum
    // of -10 and be ignored.
    m.setProgress(40);
    m.setMinValue(c.min);
    m.setMaxValue(c.max);
    // The result tells whether the stored value changed, so rejected and repeated values both give
    // false.
    EXPECT_EQ(m.setProgress(c.value), c.repaint);
    EXPECT_EQ(m.progress, c.expected);
  }
}

TEST(BoxMeterModel, MinAndMaxDoNotCheckEachOtherOrProgress) {
  BoxMeterModel m;
  m.setProgress(50);
  EXPECT_TRUE(m.setMaxValue(10));
  EXPECT_EQ(m.progress, 50);
  EXPECT_TRUE(m.setMinValue(20));
  EXPECT_EQ(m.minValue, 20);
  EXPECT_EQ(m.maxValue, 10);
  EXPECT_EQ(m.litBoxes(), 0);  // an upside-down range gives a negative share: none lit
}

TEST(BoxMeterModel, BoxCountAndWidthHaveMinimaAndResize) {
  BoxMeterModel m;
  m.setBoxCount(0);
  EXPECT_EQ(m.boxCount, 1);
  EXPECT_EQ(m.bounds.width, 12 * 1 + 3);
  m.setBoxCount(-5);
  EXPECT_EQ(m.boxCount, 1);
  m.setBoxCount(10);
  m.setBoxWidth(2);
  EXPECT_EQ(m.boxWidth, 3);
  EXPECT_EQ(m.bounds.width, 3 * 10 + 3);
  EXPECT_EQ(m.boxCount, 10);
  EXPECT_EQ(m.bounds.height, 24);
}

// Unless docked, the width becomes boxCount x boxWidth plus 3 with a bevel, or plus 1 without. For
// 100 pixels, (100 - 3) / 12 gives 8 whole boxes and a width of 99; without a bevel it is 97.
TEST(BoxMeterModel, BoundsRuleSnapsToWholeBoxes) {
  struct Case {
    const char* name;
    BevelStyle bevel;
    Align align;
    int width, height;
    MeterRect expected;
    int boxCount;
  };
  const Case cases[] = {
      {"bevel_width_100_snaps_to_99", BevelStyle::Lowered, Align::None, 100, 24, {5, 7, 99, 24}, 8},
      {"height_5_grows_to_7", BevelStyle::Lowered, Align::None, 100, 5, {5, 7, 99, 7}, 8},
      {"docked_keeps_width", BevelStyle::Lowered, Align::Client, 100, 24, {5, 7, 100, 24}, 8},
      {"narrower_than_one_box_keeps_one",
       BevelStyle::Lowered,
       Align::None,
       4,
       24,
       {5, 7, 15, 24},
       1},
      {"no_bevel_frame_of_one", BevelStyle::None, Align::None, 100, 3, {5, 7, 97, 5}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxMeterModel m;
    // Alignment must be known before the bounds are set, as it decides whether the width is
    // snapped.
    m.align = c.align;
    m.setBevelStyle(c.bevel);
    m.setBounds(5, 7, c.width, c.height);
    EXPECT_EQ(m.bounds, c.expected);
    EXPECT_EQ(m.boxCount, c.boxCount);
  }
}

TEST(BoxMeterModel, BevelSwitchGrowsOrShrinksByTwo) {
  BoxMeterModel m;
  m.setBounds(0, 0, 243, 24);
  m.setBevelStyle(BevelStyle::None);
  EXPECT_EQ(m.bounds, (MeterRect{0, 0, 241, 22}));
  m.setBevelStyle(BevelStyle::Raised);
  EXPECT_EQ(m.bounds, (MeterRect{0, 0, 243, 24}));
  m.setBevelStyle(BevelStyle::Lowered);
  EXPECT_EQ(m.bounds, (MeterRect{0, 0, 243, 24}));
  EXPECT_EQ(m.boxCount, 20);  // applied directly, not through the bounds rule
}

TEST(BoxMeterModel, LitBoxesFollowThePercent) {
  struct Case {
    const char* name;
    int boxes;
    std::int32_t min, max, progress;
    int lit;
  };
  const Case cases[] = {
      {"half_of_22", 22, 0, 100, 50, 11},     {"99_of_22", 22, 0, 100, 99, 21},
      {"all_22", 22, 0, 100, 100, 22},        {"4_of_20_none", 20, 0, 100, 4, 0},
      {"5_of_20_one", 20, 0, 100, 5, 1},      {"empty_range_none", 20, 7, 7, 7, 0},
      {"offset_range", 10, 100, 200, 150, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxMeterModel m;
    m.setBoxCount(static_cast<std::int16_t>(c.boxes));
    m.setMinValue(c.min);
    m.setMaxValue(c.max);
    // Written straight to the field, so the range check in setProgress plays no part here.
    m.progress = c.progress;
    EXPECT_EQ(m.litBoxes(), c.lit);
  }
}

// Rectangles are relative to the control, so (352, 6) does not appear in them. The left edge is
// the frame plus index x boxWidth: 1 + 21 x 4 = 85, or 2 + 19 x 12 = 230 with a bevel.
TEST(BoxMeterModel, BoxesSitInsideTheFrame) {
  BoxMeterModel meter = MainWindowMeter();
  EXPECT_EQ(meter.boxRect(0), (MeterRect{1, 1, 2, 12}));
  EXPECT_EQ(meter.boxRect(21), (MeterRect{85, 1, 2, 12}));  // last box ends inside 89
  BoxMeterModel bevelled;
  EXPECT_EQ(bevelled.boxRect(0), (MeterRect{2, 2, 10, 20}));
  EXPECT_EQ(bevelled.boxRect(19), (MeterRect{230, 2, 10, 20}));  // before the frame at 242
}

}  // namespace
}  // namespace widgets
