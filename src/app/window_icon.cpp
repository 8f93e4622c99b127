#include "app/window_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace app {

namespace {

constexpr int kSmall = 32;
constexpr int kLarge = 48;

// QIcon(fileName) would scan the icon-engine plugins for the suffix; this engine reads the
// embedded PNGs itself.
class EmbeddedIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    const int side = size.width() <= kSmall && size.height() <= kSmall ? kSmall : kLarge;
    const QPixmap image(QStringLiteral(":/numoria/numoria-%1.png").arg(side));
    if (image.isNull() || image.size() == size) return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return {QSize(kSmall, kSmall), QSize(kLarge, kLarge)};
  }
  QIconEngine* clone() const override { return new EmbeddedIconEngine; }
  bool isNull() override { return false; }
};

}  // namespace

void setWindowIcon() {
  QGuiApplication::setWindowIcon(QIcon(new EmbeddedIconEngine));
}

}  // namespace app
