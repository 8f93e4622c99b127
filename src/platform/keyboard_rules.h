// Keys every window of the program treats alike, which Qt leaves to the application:
// - Shift+F10 opens the focused control's pop-up menu, as the menu key does: the key desktop
//   users reach for on keyboards without a menu key;
// - Alt with a letter that no menu or button takes (a hidden button's, an unused one) beeps
//   and is not typed into the focused text box: a mistyped mnemonic would otherwise change the
//   word that Calc values and Add stores ("love" and Alt+A gave "lovea").
#pragma once

class QApplication;

namespace platform {

// Installs them for every window of the application, once; installing again does nothing.
void installKeyboardRules(QApplication& app);

}  // namespace platform
