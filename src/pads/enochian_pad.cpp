/*
 * Describes the Enochian pad as data and leaves its behaviour to AlphabetPad. A table gives the 21
 * buttons, and a layout gathers that table with sizes, positions and options. The constructor only
 * passes the layout on.
 */
#include "pads/enochian_pad.h"

#include "pads/enochian_glyphs.h"
#include "pads/pad_pictures.h"

namespace pads {
namespace {

// Rows run in grid order, not by button number: number 6, ger (Q), stands at row 3, column 1,
// after number 12.
constexpr LetterButton kEnochianButtons[] = {
    {1, 1, 1, "un (A)", "A", "A"},    {2, 1, 2, "pe (B)", "B", "B"},
    {3, 1, 3, "veh (C)", "C", "C"},   {4, 1, 4, "gal (D)", "D", "D"},
    {5, 1, 5, "graph (E)", "E", "E"}, {7, 1, 6, "orth (F)", "F", "F"},
    {8, 1, 7, "ged (G)", "G", "G"},   {9, 2, 1, "na-hath(H)", "H", "H"},
    {10, 2, 2, "gon (I)", "I", "I"},  {15, 2, 3, "ur (L)", "L", "L"},
    {11, 2, 4, "tal (M)", "M", "M"},  {13, 2, 5, "drun (N)", "N", "N"},
    {14, 2, 6, "med (O)", "O", "O"},  {12, 2, 7, "mals (P)", "P", "P"},
    {6, 3, 1, "ger (Q)", "Q", "Q"},   {16, 3, 2, "don (R)", "R", "R"},
    {17, 3, 3, "fam (S)", "S", "S"},  {18, 3, 4, "gisa (T)", "T", "T"},
    {21, 3, 5, "vau (U)", "U", "U"},  {20, 3, 6, "pal (X)", "X", "X"},
    {19, 3, 7, "ceph (Z)", "Z", "Z"},
};

// Seven columns at a step of 66 less the last one-pixel gap take 461, the width of the letters
// box.
const AlphabetPadLayout kEnochianLayout = {
    .objectName = "frmPadEnoch",
    .caption = "Enochian Entry Pad",
    .kind = host::PadKind::Enochian,
    .clientSize = QSize(469, 277),
    .buttons = kEnochianButtons,
    .buttonSize = QSize(65, 60),
    .gridStep = QSize(66, 61),
    .captionPixels = 13,
    .picture = EnochianGlyphPicture,
    .lettersBox = QPoint(4, 188),
    .lettersWidth = 461,
    .label = QPoint(8, 215),
    .descriptionBox = QPoint(92, 215),
    .descriptionWidth = 373,
    .separator = " : ",
    .popupHints = true,
    .appendsScript = false,
};

}  // namespace

EnochianPad::EnochianPad(host::Host& host, QWidget* parent)
    : AlphabetPad(host, kEnochianLayout, parent) {}

}  // namespace pads
