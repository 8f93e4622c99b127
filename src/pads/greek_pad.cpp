/*
 * Describes the Greek pad as data for AlphabetPad, which receives it through the constructor. Each
 * table row holds a button number, its row and column, the caption, the text it adds and the
 * capital and small letter for GreekLetterPicture. The added text ends in a space, so alpha
 * followed by beta yields "alpha beta " with the names kept apart.
 */
#include "pads/greek_pad.h"

#include "pads/pad_pictures.h"

namespace pads {
namespace {

// There is no SpeedButton22; the last two cells of row 3 stay empty.
constexpr LetterButton kGreekButtons[] = {
    {1, 1, 1, "alpha", "alpha ", "\u0391\u03B1"},
    {2, 1, 2, "beta", "beta ", "\u0392\u03B2"},
    {8, 1, 3, "gamma", "gamma ", "\u0393\u03B3"},
    {4, 1, 4, "delta", "delta ", "\u0394\u03B4"},
    {6, 1, 5, "epsilon", "epsilon ", "\u0395\u03B5"},
    {5, 1, 6, "digamma", "digamma ", "\u03DC\u03DD"},
    {25, 1, 7, "zeta", "zeta ", "\u0396\u03B6"},
    {7, 1, 8, "eta", "eta ", "\u0397\u03B7"},
    {26, 1, 9, "theta", "theta ", "\u0398\u03B8"},
    {9, 1, 10, "lota", "iot ", "\u0399\u03B9"},
    {10, 2, 1, "kappa", "kappa ", "\u039A\u03BA"},
    {12, 2, 2, "lambda", "lambda ", "\u039B\u03BB"},
    {13, 2, 3, "mu", "mu ", "\u039C\u03BC"},
    {14, 2, 4, "nu", "nu ", "\u039D\u03BD"},
    {27, 2, 5, "xi sigma", "xisigma ", "\u039E\u03BE"},
    {16, 2, 6, "omicron", "omicron ", "\u039F\u03BF"},
    {18, 2, 7, "pi", "pi ", "\u03A0\u03C0"},
    {19, 2, 8, "psi", "psi ", "\u03A8\u03C8"},
    {11, 2, 9, "koppa", "koppa ", "\u03D8\u03D9"},
    {20, 2, 10, "rho", "rho ", "\u03A1\u03C1"},
    {21, 3, 1, "sampi", "sampi ", "\u03E0\u03E1"},
    {28, 3, 2, "tau", "tau ", "\u03A4\u03C4"},
    {29, 3, 3, "upsilon", "upsilon ", "\u03A5\u03C5"},
    {23, 3, 4, "stigma", "stigma ", "\u03DA\u03DB"},
    {24, 3, 5, "sigma", "sigma ", "\u03A3\u03C3"},
    {17, 3, 6, "phi", "phi ", "\u03A6\u03C6"},
    {15, 3, 7, "omega", "omega ", "\u03A9\u03C9"},
    {3, 3, 8, "chi", "chi ", "\u03A7\u03C7"},
};

// Ten columns at a step of 56 less the last one-pixel gap take 559, the letters box's width; a
// change to the grid means moving the boxes below it too. The separator has no leading space
// because the letters already end in one: "alpha " and "x" join as "alpha : x".
const AlphabetPadLayout kGreekLayout = {
    .objectName = "frmPadGreek",
    .caption = "Greek Entry Pad",
    .kind = host::PadKind::Greek,
    .clientSize = QSize(568, 240),
    .buttons = kGreekButtons,
    .buttonSize = QSize(55, 48),
    .gridStep = QSize(56, 49),
    .captionPixels = 11,
    .picture = GreekLetterPicture,
    .lettersBox = QPoint(4, 152),
    .lettersWidth = 559,
    .label = QPoint(10, 179),
    .descriptionBox = QPoint(92, 179),
    .descriptionWidth = 471,
    .separator = ": ",
    .popupHints = false,
    .appendsScript = true,
};

}  // namespace

GreekPad::GreekPad(host::Host& host, QWidget* parent) : AlphabetPad(host, kGreekLayout, parent) {}

}  // namespace pads
