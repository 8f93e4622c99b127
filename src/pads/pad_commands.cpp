#include "pads/pad_commands.h"

#include <QWidget>

#include "pads/pad_custom.h"
#include "pads/pad_enoch.h"
#include "pads/pad_greek.h"
#include "pads/pad_heb.h"

namespace pads {
namespace {

void Present(QWidget* pad) {
  pad->show();
  pad->raise();
  pad->activateWindow();
}

template <typename Pad>
void OpenAlphabetPad(host::Host& host, host::PadKind kind) {
  bool& open = host.PadOpen(kind);
  // An existing pad is not even brought forward.
  if (open) return;
  open = true;
  Present(new Pad(host, host.ParentWindow()));
}

}  // namespace

void OpenGreekPad(host::Host& host) {
  OpenAlphabetPad<TfrmPadGreek>(host, host::PadKind::Greek);
}

void OpenEnochianPad(host::Host& host) {
  OpenAlphabetPad<TfrmPadEnoch>(host, host::PadKind::Enochian);
}

void OpenHebrewPad(host::Host& host) {
  OpenAlphabetPad<TfrmPadHeb>(host, host::PadKind::Hebrew);
}

void OpenCustomPad(host::Host& host) {
  Present(new TfrmPadCust(host, host.ParentWindow()));
}

}  // namespace pads
