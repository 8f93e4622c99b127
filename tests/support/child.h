// Finds a window's widget, menu or action by its objectName, as help and layouts name it.
// Only objects of that window count, not those of windows it owns (a dialog, a pad), so a
// name two windows share is still found in the right one. A missing or doubled name ends
// the test run with a message that says which.
#pragma once

#include <QMenu>
#include <QObject>
#include <QWidget>
#include <QtGlobal>
#include <memory>

namespace testing_support {

// The window an object belongs to: its nearest ancestor window that is not a pop-up menu.
inline const QObject* OwningWindow(const QObject* object) {
  for (const QObject* up = object->parent(); up; up = up->parent()) {
    const auto* widget = qobject_cast<const QWidget*>(up);
    if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) return widget;
  }
  return nullptr;
}

template <class T>
T* child(QObject* window, const char* objectName) {
  if (!window) qFatal("child<%s>(\"%s\"): no window", T::staticMetaObject.className(), objectName);
  T* found = nullptr;
  const QString name = QString::fromLatin1(objectName);
  for (T* candidate : window->findChildren<T*>(name)) {
    if (OwningWindow(candidate) != window) continue;
    if (found)
      qFatal("child<%s>(\"%s\"): two in %s", T::staticMetaObject.className(), objectName,
             qPrintable(window->objectName()));
    found = candidate;
  }
  if (!found)
    qFatal("child<%s>(\"%s\"): none in %s", T::staticMetaObject.className(), objectName,
           qPrintable(window->objectName()));
  return found;
}

template <class T>
T* child(const QObject& window, const char* objectName) {
  return child<T>(const_cast<QObject*>(&window), objectName);
}

// The same where the test asks whether it is there at all: nullptr when it is not.
template <class T>
T* findNamed(const QObject& window, const QString& objectName) {
  for (T* candidate : window.findChildren<T*>(objectName))
    if (OwningWindow(candidate) == &window) return candidate;
  return nullptr;
}
template <class T>
T* findNamed(const QObject* window, const QString& objectName) {
  return findNamed<T>(*window, objectName);
}
template <class T, class W>
T* findNamed(const std::unique_ptr<W>& window, const QString& objectName) {
  return findNamed<T>(*window, objectName);
}

template <class T, class W>
T* child(const std::unique_ptr<W>& window, const char* objectName) {
  return child<T>(window.get(), objectName);
}

// Entry `index` of a pop-up menu, as a right click offers it.
template <class W>
QAction* popupEntry(W&& window, const char* menuName, int index) {
  return child<QMenu>(window, menuName)->actions().at(index);
}

}  // namespace testing_support
