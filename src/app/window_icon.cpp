#include "app/window_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace app {

namespace {

constexpr int kSmall = 32;
constexpr int kLarge = 48;

// QIcon(fileName) would look the suffix up among the icon-engine plugins; this engine reads
// the embedded PNGs itself.
class EmbeddedIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    const bool small = size.width() <= kSmall && size.height() <= kSmall;
    QImage& image = small ? small_ : large_;
    // Read once: every top-level window asks for both sizes.
    if (image.isNull()) image = Read(small ? kSmall : kLarge);
    if (image.isNull() || image.size() == size) return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return {QSize(kSmall, kSmall), QSize(kLarge, kLarge)};
  }
  QIconEngine* clone() const override { return new EmbeddedIconEngine(*this); }
  bool isNull() override { return false; }

 private:
  static QImage Read(int side) {
    // Named as PNG with no guessing: a reader left to guess loads every image-format plugin
    // to ask it.
    QImageReader reader(QStringLiteral(":/numoria/numoria-%1.png").arg(side), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
  }

  // Images, not pixmaps: the engine is made before the application object.
  QImage small_;
  QImage large_;
};

}  // namespace

void setWindowIcon() {
  QGuiApplication::setWindowIcon(QIcon(new EmbeddedIconEngine));
}

}  // namespace app
