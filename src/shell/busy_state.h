// The main window's busy state and command guard as plain rules, tested without a window:
// whether the hourglass is up, how deep the running user command is, a close asked for
// while a command let events run, when a progress report may let events run, and whether
// events are running inside a command's work.
#pragma once

#include <chrono>
#include <functional>

namespace shell {

class BusyState {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit BusyState(Clock clock = std::chrono::steady_clock::now);

  // True when the state changed (the hourglass goes up or comes down).
  bool enter();
  bool leave();
  bool busy() const { return busy_; }

  // False while a command is under way: the second one is refused.
  bool beginCommand();
  // True when a close was asked for during the command that just ended: close now.
  bool endCommand();
  bool commandRunning() const { return depth_ > 0; }

  // A close while a command runs waits for its end; false when there is no command.
  bool deferClose();

  // Events run from inside a command's work (its progress report). The work may have the
  // word list half changed then, so nothing writes the list; in a dialog's own event loop
  // the list is whole and may be written.
  void enterWorkEvents() { ++workEvents_; }
  void leaveWorkEvents();
  bool listMayBeChanging() const { return workEvents_ > 0; }

  // Called once per processed line: true when events may run for this report, i.e. the first
  // time and then once 16 ms (a frame at 60 Hz) went by since events last ran. The meter
  // paints itself when it moves, so it needs no events of its own.
  bool shouldLetEventsRun();
  static constexpr std::chrono::milliseconds kEventInterval{16};

 private:
  Clock clock_;
  bool busy_ = false;
  int depth_ = 0;
  bool closePending_ = false;
  int workEvents_ = 0;
  bool eventsRan_ = false;
  std::chrono::steady_clock::time_point lastEvents_{};
};

}  // namespace shell
