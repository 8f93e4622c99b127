// TGauge95: a row of boxes of which a share proportional to the progress is lit. Paints
// its whole rectangle through an off-screen buffer so it does not flicker.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

#include "shell/gauge_logic.h"

namespace shell {

class TGauge95 : public QWidget {
  Q_OBJECT
 public:
  explicit TGauge95(QWidget* parent = nullptr);

  TAlign Align() const { return model_.Align; }
  void SetAlign(TAlign align);
  TBevelStyle BevelStyle() const { return model_.BevelStyle; }
  void SetBevelStyle(TBevelStyle style);
  QColor BoxColor() const;  // the palette's highlight until set
  void SetBoxColor(const QColor& color);
  int BoxCount() const { return model_.BoxCount; }
  void SetBoxCount(std::int16_t count);
  int BoxWidth() const { return model_.BoxWidth; }
  void SetBoxWidth(std::int16_t width);
  QColor Color() const;  // the palette's window colour until set
  void SetColor(const QColor& color);
  std::int32_t MinValue() const { return model_.MinValue; }
  void SetMinValue(std::int32_t value);
  std::int32_t MaxValue() const { return model_.MaxValue; }
  void SetMaxValue(std::int32_t value);
  std::int32_t Progress() const { return model_.Progress; }
  void SetProgress(std::int32_t value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool on);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool on) { parentShowHint_ = on; }
  bool ShowHint() const;
  void SetShowHint(bool on);

  // Position and size through the bounds rule.
  void SetBounds(int left, int top, int width, int height);

  const Gauge95Model& Model() const { return model_; }
  // The colour lit boxes get now (BoxColor, or the inactive-caption colour when disabled).
  QColor LitColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyBounds();

  Gauge95Model model_;
  std::optional<QColor> boxColor_;
  std::optional<QColor> color_;
  bool parentColor_ = true;
  bool parentShowHint_ = true;
  bool showHint_ = false;
  bool applying_ = false;
};

}  // namespace shell
