#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnScreen(QWidget* window, ScreenArea area, QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect rect =
      area == ScreenArea::Available ? screen->availableGeometry() : screen->geometry();
  window->move(rect.center() - window->rect().center());
}

}  // namespace platform
