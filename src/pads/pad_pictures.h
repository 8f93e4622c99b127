// The pictures on the pads' buttons, drawn at run time: letters from an installed font,
// the top-bar pictures with QPainter.
#pragma once

#include <QPixmap>
#include <QString>

namespace pads {

// Monochrome (one colour on transparent, no smoothing) letter pictures.
QPixmap GreekLetterPicture(const QString& capitalAndSmall);  // 45 x 30
QPixmap HebrewLetterPicture(const QString& letter);          // 25 x 30
QPixmap EnochianLetterPicture(const QString& latinLetter);   // 40 x 40

QPixmap SendPicture();    // check mark
QPixmap ClearPicture();   // brush
QPixmap NewPicture();     // blank page
QPixmap OpenPicture();    // folder
QPixmap ChangePicture();  // pencil
QPixmap SaveAsPicture();  // disk

}  // namespace pads
