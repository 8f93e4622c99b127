// The 21 Enochian letters as vector glyphs of our own drawing, so the Enochian pad shows the
// script itself; no installed font has it.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <string_view>

namespace pads {

// The Latin letters the pad's buttons carry, in pad order; Gon serves I, Van serves U.
inline constexpr std::string_view kEnochianLetters = "ABCDEFGHILMNOPQRSTUXZ";

// The letter's outline, to be filled, inside the unit box (0,0)-(1,1), y downwards. Y is Gon
// with its point, V is Van, K is Veh. Empty for a letter the script does not have.
QPainterPath enochianGlyph(char latinLetter);

// The glyph filled in colour on transparent, centred in a square of side pixels with a small
// margin.
QPixmap enochianGlyphPixmap(char latinLetter, int side, const QColor& colour = Qt::black);

// The pad's 40 x 40 button picture of a letter given as text ("A"); fits the pad's picture slot.
QPixmap EnochianGlyphPicture(const QString& latinLetter);

}  // namespace pads
