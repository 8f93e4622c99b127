/*
 * Creates pads and puts them in front of the user: the three alphabet pads go through one template
 * that consults the host's open flag, while a custom pad skips the flag and is built on each call.
 */
#include "pads/pad_commands.h"

#include <QWidget>

#include "pads/custom_pad.h"
#include "pads/enochian_pad.h"
#include "pads/greek_pad.h"
#include "pads/hebrew_pad.h"

#include "pads/custom_pad.h"
#include "pads/enochian_pad.h"
#include "pads/greek_pad.h"
#include "pads/hebrew_pad.h"

namespace pads {
namespace {

void Present(QWidget* pad) {
  pad->show();
  pad->raise();
  pad->activateWindow();
}

template <typename Pad>
void OpenAlphabetPad(host::Host& host, host::PadKind kind) {
  // An existing pad is not even brought forward.
  if (host.isPadOpen(kind)) return;
  // Raised before the pad is built, so a request arriving during construction already returns
  // early.
  host.setPadOpen(kind, true);
  Present(new Pad(host, host.parentWindow()));
}

}  // namespace

void OpenGreekPad(host::Host& host) {
  OpenAlphabetPad<GreekPad>(host, host::PadKind::Greek);
}

void OpenEnochianPad(host::Host& host) {
  OpenAlphabetPad<EnochianPad>(host, host::PadKind::Enochian);
}

void OpenHebrewPad(host::Host& host) {
  OpenAlphabetPad<HebrewPad>(host, host::PadKind::Hebrew);
}

void OpenCustomPad(host::Host& host) {
  Present(new CustomPad(host, host.parentWindow()));
}

}  // namespace pads
