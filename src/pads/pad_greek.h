// The Greek entry pad: letter names in transliteration, one space after each.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class TfrmPadGreek : public AlphabetPad {
  Q_OBJECT
 public:
  explicit TfrmPadGreek(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
