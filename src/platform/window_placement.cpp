/*
 * Computes window positions in screen coordinates and moves the windows there. placeBeside gathers
 * the anchor's frame, the window's frame size and the screen area, and leaves the arithmetic to
 * besideWithin, which touches no window.
 */
#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// start moved into [low, high - length]; low when the length does not fit.
int Within(int start, int length, int low, int high) {
  // The outer max lets low win: start 50, length 200 in 0 to 100 gives max(0, -100) = 0.
  return std::max(low, std::min(start, high - length));
}

}  // namespace

void centreOnScreen(QWidget* window, ScreenArea area, QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect rect =
      area == ScreenArea::Available ? screen->availableGeometry() : screen->geometry();
  window->move(rect.center() - window->rect().center());
}

QPoint besideWithin(const QRect& anchor, QSize frame, const QRect& area, int gap) {
  const int areaEnd = area.x() + area.width();
  const int right = anchor.x() + anchor.width() + gap;
  const int left = anchor.x() - gap - frame.width();
  int x = right;
  // Area 0 to 1000, anchor at 600 and 300 wide, gap 10, frame 400: right is 910 and ends at 1310,
  // so left, 190, is taken. Were left below 0, Within would pull 910 back to 600, over the anchor.
  if (right + frame.width() > areaEnd) x = left >= area.x() ? left : right;
  x = Within(x, frame.width(), area.x(), areaEnd);
  const int y = Within(anchor.y(), frame.height(), area.y(), area.y() + area.height());
  return {x, y};
}

void placeBeside(QWidget* window, const QWidget* anchor, int gap) {
  QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    window->move(anchor->frameGeometry().topRight() + QPoint(gap, 0));
    return;
  }
  QSize frame = window->frameGeometry().size();
  // Not shown yet, window has no frame: it will have one like anchor's.
  if (frame == window->size()) frame += anchor->frameGeometry().size() - anchor->size();
  window->move(besideWithin(anchor->frameGeometry(), frame, screen->availableGeometry(), gap));
}

}  // namespace platform
