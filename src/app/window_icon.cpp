#include "app/window_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <cstring>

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
  // Raw pixels, copied row by row: a decoder would map its own code for two small pictures.
  static QImage Read(int side) {
    const QResource resource(QStringLiteral(":/numoria/numoria-%1.bgra").arg(side));
    const qsizetype row = qsizetype{side} * 4;
    if (!resource.isValid() || resource.size() != row * side ||
        resource.compressionAlgorithm() != QResource::NoCompression)
      return {};
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
      std::memcpy(image.scanLine(y), resource.data() + y * row, static_cast<std::size_t>(row));
    return image;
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
