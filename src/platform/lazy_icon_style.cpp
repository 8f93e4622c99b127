#include "platform/lazy_icon_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Stands for the base style's icon and asks for it on the first real use. Every call goes
// to that icon at a device pixel ratio of 1: the outer QIcon has already applied the ratio.
class LazyIconEngine : public QIconEngine {
 public:
  LazyIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
      : style_(const_cast<QStyle*>(style)), which_(which), widget_(const_cast<QWidget*>(widget)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (qApp->devicePixelRatio() <= 1.0) return Real().actualSize(size, mode, state);
    return Real().pixmap(size, 1.0, mode, state).size();  // the icon would scale size again
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Real().pixmap(size / scale, scale, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Real().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
               QIcon::State state) override {
    Real().addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  QString iconName() override { return Real().name(); }
  bool isNull() override { return Real().isNull(); }
  QString key() const override { return QStringLiteral("LazyStandardIcon"); }
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }

 private:
  QIcon& Real() {
    if (!resolved_) {
      resolved_ = true;
      if (auto* proxy = qobject_cast<QProxyStyle*>(style_.data()))
        real_ = proxy->baseStyle()->standardIcon(which_, nullptr, widget_.data());
    }
    return real_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  QPointer<QWidget> widget_;
  bool resolved_ = false;
  QIcon real_;  // implicitly shared: a clone that changes it detaches
};

}  // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                  const QWidget* widget) const {
  // An option does not outlive the call, and at a ratio above 1 the outer icon scales
  // requests in ways a stand-in cannot pass on exactly: ask at once then.
  if (option || qApp->devicePixelRatio() > 1.0)
    return QProxyStyle::standardIcon(standardIcon, option, widget);
  return QIcon(new LazyIconEngine(this, standardIcon, widget));
}

}  // namespace platform
