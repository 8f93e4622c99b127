// The Hebrew entry pad: one or two Latin letters per button, a dot for final forms.
#pragma once

#include "pads/alphabet_pad.h"

namespace pads {

class TfrmPadHeb : public AlphabetPad {
  Q_OBJECT
 public:
  explicit TfrmPadHeb(host::Host& host, QWidget* parent = nullptr);
};

}  // namespace pads
