// The Hebrew entry pad: one or two Latin letters per button, a dot for final forms.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class HebrewPad : public AlphabetPad {
  Q_OBJECT
 public:
  explicit HebrewPad(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
