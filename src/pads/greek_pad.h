// The Greek entry pad: letter names in transliteration, one space after each.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class GreekPad : public AlphabetPad {
  Q_OBJECT
 public:
  explicit GreekPad(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
