/*
 * Checks where a window is placed beside an anchor window, with a gap of 8 pixels, inside a usable
 * screen area. Each table row gives an area, an anchor, a frame size and the expected top left
 * corner. The loop makes one call per row and names the row when it fails.
 */
#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(BesideWithin, StaysInTheAreaAndBesideTheAnchorWhenItCan) {
  // A 1024x768 screen whose panel takes the bottom 32 pixels, and a second one on its right.
  const QRect first(0, 0, 1024, 736);
  const QRect second(1024, 0, 1024, 736);
  struct Case {
    const char* what;
    QRect area;
    QRect anchor;
    QSize frame;
    QPoint expected;
  };
  // Right is tried first: 100 + 465 + 8 = 573. If the frame would pass the area's edge, left is
  // tried: 600 - 8 - 300 = 292. With room on neither side it is pressed in: 1024 - 300 = 724.
  const Case cases[] = {
      {"fits on the right", first, {100, 50, 465, 300}, {300, 200}, {573, 50}},
      {"reaches the right edge exactly", first, {100, 50, 616, 300}, {300, 200}, {724, 50}},
      {"left of a window at the right", first, {600, 100, 424, 300}, {300, 200}, {292, 100}},
      {"left edge exactly", first, {308, 100, 700, 300}, {300, 200}, {0, 100}},
      {"centred, no room either side: pressed in",
       first,
       {280, 234, 464, 300},
       {300, 200},
       {724, 234}},
      {"below the bottom: moved up", first, {100, 600, 300, 300}, {300, 200}, {408, 536}},
      {"above the top: moved down", first, {100, -40, 300, 300}, {300, 200}, {408, 0}},
      {"larger than the area: its top left", first, {100, 100, 300, 300}, {1200, 900}, {0, 0}},
      {"on the second screen", second, {1100, 50, 465, 300}, {300, 200}, {1573, 50}},
      {"second screen, left of it", second, {1700, 50, 300, 300}, {300, 200}, {1392, 50}},
  };
  for (const Case& c : cases) {
    const QPoint placed = platform::besideWithin(c.anchor, c.frame, c.area, 8);
    EXPECT_EQ(placed, c.expected) << c.what << ": " << placed.x() << "," << placed.y();
  }
}

}  // namespace
