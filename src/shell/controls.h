// Small controls of the main window that Qt has no match for: the case indicator circle
// and the tall brace between the report buttons and the table list.
#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace shell {

// A filled circle with a thin outline (Shape1).
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  QColor BrushColor() const { return brush_; }
  void SetBrushColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_ = QColor(0, 255, 0);
};

// A grey "{" as tall as the box, pointing at the buttons on its left (Label1).
class TBrace : public QWidget {
  Q_OBJECT
 public:
  explicit TBrace(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

enum class Glyph { Calc, Clear, Add };
// The two-state pictures of the entry panel's buttons (Qt greys the disabled state).
QIcon ButtonGlyph(Glyph glyph);

}  // namespace shell
