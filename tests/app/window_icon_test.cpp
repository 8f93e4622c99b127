// The window's icon: set before the application object exists, as the window module does,
// and read from the embedded pixels.
#include "app/window_icon.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace {

TEST(WindowIcon, SetBeforeTheApplicationFromTheEmbeddedSizes) {
  app::setWindowIcon();
  int argc = 1;
  char name[] = "window_icon_test";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  const QIcon icon = QGuiApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
  for (const int side : {16, 32, 48}) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    EXPECT_FALSE(pixmap.isNull()) << side;
    EXPECT_EQ(pixmap.size(), QSize(side, side)) << side;
    // The picture itself, not a transparent square.
    EXPECT_GT(qAlpha(pixmap.toImage().pixel(side / 2, side / 2)), 0) << side;
  }
}

}  // namespace
