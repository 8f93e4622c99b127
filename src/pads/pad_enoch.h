// The Enochian entry pad: one capital Latin letter per button, no spaces.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class TfrmPadEnoch : public AlphabetPad {
  Q_OBJECT
 public:
  explicit TfrmPadEnoch(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
