// The two-state pictures of the entry panel's buttons (Qt greys the disabled state).
#pragma once

#include <QIcon>

namespace shell {

enum class Glyph { Calc, Clear, Add };
QIcon buttonGlyph(Glyph glyph);

}  // namespace shell
