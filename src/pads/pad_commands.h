// Opening the entry pads from the main window's KeyPads menu.
#pragma once

#include "host/host.h"

namespace pads {

// Each alphabet pad exists at most once (the host's open flag); a second call does nothing.
void OpenGreekPad(host::Host& host);
void OpenEnochianPad(host::Host& host);
void OpenHebrewPad(host::Host& host);
// Always a new custom key pad.
void OpenCustomPad(host::Host& host);

}  // namespace pads
