/*
 * Flags and counters the caller drives in pairs, whose return values tell it when to act: a close
 * deferred during a command is handed back by endCommand().
 */
#include "shell/busy_state.h"

#include <utility>

namespace shell {

BusyState::BusyState(Clock clock) : clock_(std::move(clock)) {}

bool BusyState::enter() {
  const bool changed = !busy_;
  busy_ = true;
  return changed;
}

bool BusyState::leave() {
  const bool changed = busy_;
  busy_ = false;
  return changed;
}

bool BusyState::beginCommand() {
  if (depth_ > 0) return false;
  ++depth_;
  return true;
}

bool BusyState::endCommand() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0 && closePending_) {
    // Cleared on reporting, so a deferred close is answered once.
    closePending_ = false;
    return true;
  }
  return false;
}

bool BusyState::deferClose() {
  if (depth_ == 0) return false;
  closePending_ = true;
  return true;
}

void BusyState::leaveWorkEvents() {
  if (workEvents_ > 0) --workEvents_;
}

bool BusyState::shouldLetEventsRun() {
  const auto now = clock_();
  // After events at 100 ms, a call at 115 is refused and one at 116 passes.
  if (eventsRan_ && now - lastEvents_ < kEventInterval) return false;
  eventsRan_ = true;
  lastEvents_ = now;
  return true;
}

}  // namespace shell
