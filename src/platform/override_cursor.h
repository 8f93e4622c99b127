// One override cursor for a scope: the normal pointer over a message box or a modal window,
// whatever the busy state has set, restored however the scope ends.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace platform {

class OverrideCursor {
 public:
  explicit OverrideCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
  ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
  OverrideCursor(const OverrideCursor&) = delete;
  OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace platform
