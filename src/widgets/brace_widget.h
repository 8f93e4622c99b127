// A grey "{" as tall as the widget, pointing at what stands on its left.
#pragma once

#include <QWidget>

namespace widgets {

class BraceWidget : public QWidget {
  Q_OBJECT
 public:
  explicit BraceWidget(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
