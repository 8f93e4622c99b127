// BoxMeter: a row of boxes of which a share proportional to the progress is lit. Paints
// its whole rectangle through an off-screen buffer so it does not flicker.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

#include "widgets/box_meter_model.h"

namespace widgets {

class BoxMeter : public QWidget {
  Q_OBJECT
 public:
  explicit BoxMeter(QWidget* parent = nullptr);

  Align align() const { return model_.align; }
  void setAlign(Align align);
  BevelStyle bevelStyle() const { return model_.bevelStyle; }
  void setBevelStyle(BevelStyle style);
  QColor boxColor() const;  // the palette's highlight until set
  void setBoxColor(const QColor& color);
  int boxCount() const { return model_.boxCount; }
  void setBoxCount(std::int16_t count);
  int boxWidth() const { return model_.boxWidth; }
  void setBoxWidth(std::int16_t width);
  QColor color() const;  // the palette's window colour until set
  void setColor(const QColor& color);
  std::int32_t minValue() const { return model_.minValue; }
  void setMinValue(std::int32_t value);
  std::int32_t maxValue() const { return model_.maxValue; }
  void setMaxValue(std::int32_t value);
  std::int32_t progress() const { return model_.progress; }
  void setProgress(std::int32_t value);
  bool parentColor() const { return parentColor_; }
  void setParentColor(bool on);
  bool parentShowHint() const { return parentShowHint_; }
  void setParentShowHint(bool on) { parentShowHint_ = on; }
  bool showHint() const;
  void setShowHint(bool on);

  // Position and size through the bounds rule.
  void setBounds(int left, int top, int width, int height);

  const BoxMeterModel& model() const { return model_; }
  // The colour lit boxes get now (BoxColor, or the inactive-caption colour when disabled).
  QColor litColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyBounds();
  void updateAccessibleName();

  BoxMeterModel model_;
  std::int64_t accessiblePercent_ = -1;
  std::optional<QColor> boxColor_;
  std::optional<QColor> color_;
  bool parentColor_ = true;
  bool parentShowHint_ = true;
  bool showHint_ = false;
  bool applying_ = false;
};

}  // namespace widgets
