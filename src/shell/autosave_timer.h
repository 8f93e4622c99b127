// Saves a changed word list by itself a short while after the last change, so a kill or a
// power cut loses at most that while. Never while held (a command's work letting events run,
// the close asking its questions): the save waits for the hold to end.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace shell {

// The timing alone, on a clock the caller passes in, so it can be driven without waiting.
class AutosaveScheduler {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  static constexpr std::chrono::milliseconds kDelay{2000};

  explicit AutosaveScheduler(std::function<void()> save, std::chrono::milliseconds delay = kDelay);

  // The word list changed at now: a save is due delay after the last such call.
  void noteChange(TimePoint now);
  // The save is wanted now (an end from outside), not delay after the last change.
  void noteUrgent(TimePoint now);
  // Another path (Save, a table switch, the close) wrote the list: nothing is due.
  void noteSaved();
  void setHeld(bool held);

  bool isPending() const { return lastChange_.has_value(); }
  bool isHeld() const { return held_; }
  // When the next save is due; nullopt while nothing changed or the save is held. May lie in
  // the past (a hold ended after it was due): then the save is due at once.
  std::optional<TimePoint> dueAt() const;
  // Runs the save if it is due at now; true when it ran.
  bool poll(TimePoint now);

 private:
  std::function<void()> save_;
  std::chrono::milliseconds delay_;
  std::optional<TimePoint> lastChange_;
  bool held_ = false;
};

// The scheduler on the event loop: a single-shot timer armed for the next due time.
class AutosaveTimer : public QObject {
  Q_OBJECT

 public:
  using ClockFn = std::function<AutosaveScheduler::TimePoint()>;

  explicit AutosaveTimer(std::function<void()> save,
                         std::chrono::milliseconds delay = AutosaveScheduler::kDelay,
                         QObject* parent = nullptr);

  // The clock the delay is measured on (steady_clock unless a test sets its own). After a
  // test clock moves, clockMoved() lets a save that fell due run from the event loop.
  void setClock(ClockFn clock);
  void clockMoved() { rearm(); }

  void noteChange();
  void noteUrgent();
  void noteSaved();
  // A save that fell due while held runs from the event loop after the hold, never inside
  // the call that releases it.
  void setHeld(bool held);
  bool isPending() const { return scheduler_.isPending(); }

 private:
  void rearm();
  void onTimeout();

  AutosaveScheduler::TimePoint now() const;

  AutosaveScheduler scheduler_;
  QTimer timer_;
  ClockFn clock_;
};

}  // namespace shell
