// The application's style with standard icons made on first use. A window that sets such
// an icon at creation but is shown much later (or never) then costs nothing at start-up;
// on a desktop the first icon loads the whole icon theme.
#pragma once

#include <QProxyStyle>

namespace platform {

class LazyIconStyle : public QProxyStyle {
 public:
  LazyIconStyle() = default;  // over the style the application would have chosen

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace platform
