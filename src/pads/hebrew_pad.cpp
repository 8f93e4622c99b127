/*
 * Supplies AlphabetPad with the Hebrew pad's 27 buttons and layout, and has no behaviour of its
 * own. Table rows are in both number and grid order, with the five final forms last. A final form
 * adds a dot to tell it from the ordinary letter: "K" is Kaph, "K." its final shape.
 */
#include "pads/hebrew_pad.h"

#include "pads/pad_pictures.h"

namespace pads {
namespace {

// The last cell of row 4 stays empty.
constexpr LetterButton kHebrewButtons[] = {
    {1, 1, 1, "Aleph (A)", "A", "\u05D0"},        {2, 1, 2, "Beth (B)", "B", "\u05D1"},
    {3, 1, 3, "Gimel (G)", "G", "\u05D2"},        {4, 1, 4, "Daleth (D)", "D", "\u05D3"},
    {5, 1, 5, "Heh (H)", "H", "\u05D4"},          {6, 1, 6, "Vau (V)", "V", "\u05D5"},
    {7, 1, 7, "Zain (Z)", "Z", "\u05D6"},         {8, 2, 1, "Cheth (Ch)", "Ch", "\u05D7"},
    {9, 2, 2, "Teth (T)", "T", "\u05D8"},         {10, 2, 3, "Yod (Y)", "Y", "\u05D9"},
    {11, 2, 4, "Kaph (K)", "K", "\u05DB"},        {12, 2, 5, "Lamed (L)", "L", "\u05DC"},
    {13, 2, 6, "Mem (M)", "M", "\u05DE"},         {14, 2, 7, "Nun (N)", "N", "\u05E0"},
    {15, 3, 1, "Samekh (S)", "S", "\u05E1"},      {16, 3, 2, "Ayin (O)", "O", "\u05E2"},
    {17, 3, 3, "Peh (P)", "P", "\u05E4"},         {18, 3, 4, "Tzaddi (Tz)", "Tz", "\u05E6"},
    {19, 3, 5, "Qoph (Q)", "Q", "\u05E7"},        {20, 3, 6, "Resh (R)", "R", "\u05E8"},
    {21, 3, 7, "Shin (Sh)", "Sh", "\u05E9"},      {22, 4, 1, "Tau (Th)", "Th", "\u05EA"},
    {23, 4, 2, "Kaph fin. (K.)", "K.", "\u05DA"}, {24, 4, 3, "Mem fin. (M.)", "M.", "\u05DD"},
    {25, 4, 4, "Nun fin. (N.)", "N.", "\u05DF"},  {26, 4, 5, "Peh fin. (P.)", "P.", "\u05E3"},
    {27, 4, 6, "Tz fin. (Tz.)", "Tz.", "\u05E5"},
};

// Four rows at a step of 49 take 196 pixels, and the letters box starts at 201, so a fifth row
// would need everything under the grid moved. The separator carries its own leading space, since
// the letters end without one: "AB" and "x" join as "AB : x".
const AlphabetPadLayout kHebrewLayout = {
    .objectName = "frmPadHeb",
    .caption = "Hebrew Entry Pad",
    .kind = host::PadKind::Hebrew,
    .clientSize = QSize(503, 291),
    .buttons = kHebrewButtons,
    .buttonSize = QSize(70, 48),
    .gridStep = QSize(71, 49),
    .captionPixels = 11,
    .picture = HebrewLetterPicture,
    .lettersBox = QPoint(4, 201),
    .lettersWidth = 495,
    .label = QPoint(8, 230),
    .descriptionBox = QPoint(87, 230),
    .descriptionWidth = 412,
    .separator = " : ",
    .popupHints = false,
    .appendsScript = true,
};

}  // namespace

HebrewPad::HebrewPad(host::Host& host, QWidget* parent)
    : AlphabetPad(host, kHebrewLayout, parent) {}

}  // namespace pads
