/*
 * Checks the sizing and lighting arithmetic of Gauge95Model by plain calls and comparisons. The
 * setters affect one another: bevel, box count and box width resize Bounds, while SetBounds works
 * out BoxCount again from the width, so the order of calls matters. An undocked control is box
 * width times box count wide, plus 3 with a bevel or 1 without. LitBoxes turns range and progress
 * into a number of boxes, and BoxRect places them.
 */
#include "shell/gauge_logic.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// The main window's meter: no bevel, 22 boxes of 4 pixels, 89 x 14 at (352, 6).
Gauge95Model MainWindowMeter() {
  // Bounds come last because the other setters resize the control. With no bevel (89 - 1) / 4 is
  // exactly 22, so nothing is snapped.
  Gauge95Model m;
  m.SetBevelStyle(TBevelStyle::bsNone);
  m.SetBoxCount(22);
  m.SetBoxWidth(4);
  m.SetBounds(352, 6, 89, 14);
  return m;
}

TEST(Gauge95Model, NewControlHasItsDefaults) {
  Gauge95Model m;
  EXPECT_EQ(m.Bounds, (GaugeRect{0, 0, 243, 24}));
  EXPECT_EQ(m.BoxCount, 20);
  EXPECT_EQ(m.BoxWidth, 12);
  EXPECT_EQ(m.BevelStyle, TBevelStyle::bsLowered);
  // The default size already obeys the bounds rule: 12 x 20 + 3 wide.
  m.SetBounds(0, 0, 243, 24);
  EXPECT_EQ(m.Bounds, (GaugeRect{0, 0, 243, 24}));
  EXPECT_EQ(m.BoxCount, 20);
}

TEST(Gauge95Model, MainWindowMeterKeepsItsDesignedBounds) {
  Gauge95Model m = MainWindowMeter();
  EXPECT_EQ(m.Bounds, (GaugeRect{352, 6, 89, 14}));
  EXPECT_EQ(m.BoxCount, 22);
}

TEST(Gauge95Model, ProgressOutsideTheRangeIsIgnored) {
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
    Gauge95Model m;
    // Set under the default range; the later range changes do not clamp it, so in negative_range
    // it is still 40 when -20 arrives.
    m.SetProgress(40);
    m.SetMinValue(c.min);
    m.SetMaxValue(c.max);
    EXPECT_EQ(m.SetProgress(c.value), c.repaint);
    EXPECT_EQ(m.Progress, c.expected);
  }
}

TEST(Gauge95Model, MinAndMaxDoNotCheckEachOtherOrProgress) {
  Gauge95Model m;
  m.SetProgress(50);
  EXPECT_TRUE(m.SetMaxValue(10));
  EXPECT_EQ(m.Progress, 50);
  EXPECT_TRUE(m.SetMinValue(20));
  EXPECT_EQ(m.MinValue, 20);
  EXPECT_EQ(m.MaxValue, 10);
  EXPECT_EQ(m.LitBoxes(), 0);  // an upside-down range gives a negative share: none lit
}

TEST(Gauge95Model, BoxCountAndWidthHaveMinimaAndResize) {
  Gauge95Model m;
  m.SetBoxCount(0);
  EXPECT_EQ(m.BoxCount, 1);
  EXPECT_EQ(m.Bounds.width, 12 * 1 + 3);
  m.SetBoxCount(-5);
  EXPECT_EQ(m.BoxCount, 1);
  m.SetBoxCount(10);
  // A width below 3 is raised to 3, and the resize keeps the ten boxes.
  m.SetBoxWidth(2);
  EXPECT_EQ(m.BoxWidth, 3);
  EXPECT_EQ(m.Bounds.width, 3 * 10 + 3);
  EXPECT_EQ(m.BoxCount, 10);
  EXPECT_EQ(m.Bounds.height, 24);
}

TEST(Gauge95Model, BoundsRuleSnapsToWholeBoxes) {
  struct Case {
    const char* name;
    TBevelStyle bevel;
    TAlign align;
    int width, height;
    GaugeRect expected;
    int boxCount;
  };
  // With a bevel, 100 wide holds (100 - 3) / 12 = 8 whole boxes and shrinks to 99. Four pixels
  // hold none, so one box is kept and the width grows to 15.
  const Case cases[] = {
      {"bevel_width_100_snaps_to_99",
       TBevelStyle::bsLowered,
       TAlign::alNone,
       100,
       24,
       {5, 7, 99, 24},
       8},
      {"height_5_grows_to_7", TBevelStyle::bsLowered, TAlign::alNone, 100, 5, {5, 7, 99, 7}, 8},
      {"docked_keeps_width", TBevelStyle::bsLowered, TAlign::alClient, 100, 24, {5, 7, 100, 24}, 8},
      {"narrower_than_one_box_keeps_one",
       TBevelStyle::bsLowered,
       TAlign::alNone,
       4,
       24,
       {5, 7, 15, 24},
       1},
      {"no_bevel_frame_of_one", TBevelStyle::bsNone, TAlign::alNone, 100, 3, {5, 7, 97, 5}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gauge95Model m;
    // The bounds rule depends on alignment and bevel, so both are set before SetBounds.
    m.Align = c.align;
    m.SetBevelStyle(c.bevel);
    m.SetBounds(5, 7, c.width, c.height);
    EXPECT_EQ(m.Bounds, c.expected);
    EXPECT_EQ(m.BoxCount, c.boxCount);
  }
}

TEST(Gauge95Model, BevelSwitchGrowsOrShrinksByTwo) {
  Gauge95Model m;
  m.SetBounds(0, 0, 243, 24);
  m.SetBevelStyle(TBevelStyle::bsNone);
  EXPECT_EQ(m.Bounds, (GaugeRect{0, 0, 241, 22}));
  m.SetBevelStyle(TBevelStyle::bsRaised);
  EXPECT_EQ(m.Bounds, (GaugeRect{0, 0, 243, 24}));
  m.SetBevelStyle(TBevelStyle::bsLowered);
  EXPECT_EQ(m.Bounds, (GaugeRect{0, 0, 243, 24}));
  EXPECT_EQ(m.BoxCount, 20);  // applied directly, not through the bounds rule
}

TEST(Gauge95Model, LitBoxesFollowThePercent) {
  struct Case {
    const char* name;
    int boxes;
    std::int32_t min, max, progress;
    int lit;
  };
  // Shares are cut down to whole boxes: 99 percent of 22 is 21.78, so 21 light; 4 percent of 20 is
  // 0.8, so none does.
  const Case cases[] = {
      {"half_of_22", 22, 0, 100, 50, 11},     {"99_of_22", 22, 0, 100, 99, 21},
      {"all_22", 22, 0, 100, 100, 22},        {"4_of_20_none", 20, 0, 100, 4, 0},
      {"5_of_20_one", 20, 0, 100, 5, 1},      {"empty_range_none", 20, 7, 7, 7, 0},
      {"offset_range", 10, 100, 200, 150, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gauge95Model m;
    m.SetBoxCount(static_cast<std::int16_t>(c.boxes));
    m.SetMinValue(c.min);
    m.SetMaxValue(c.max);
    m.Progress = c.progress;
    EXPECT_EQ(m.LitBoxes(), c.lit);
  }
}

TEST(Gauge95Model, BoxesSitInsideTheFrame) {
  // A box starts at frame + index x box width and is 2 narrower than that width: 1 + 21 x 4 = 85
  // here, 2 + 19 x 12 = 230 with the bevel.
  Gauge95Model meter = MainWindowMeter();
  EXPECT_EQ(meter.BoxRect(0), (GaugeRect{1, 1, 2, 12}));
  EXPECT_EQ(meter.BoxRect(21), (GaugeRect{85, 1, 2, 12}));  // last box ends inside 89
  Gauge95Model bevelled;
  EXPECT_EQ(bevelled.BoxRect(0), (GaugeRect{2, 2, 10, 20}));
  EXPECT_EQ(bevelled.BoxRect(19), (GaugeRect{230, 2, 10, 20}));  // before the frame at 242
}

}  // namespace
}  // namespace shell
