// The Enochian entry pad: one capital Latin letter per button, no spaces.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class EnochianPad : public AlphabetPad {
  Q_OBJECT
 public:
  explicit EnochianPad(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
