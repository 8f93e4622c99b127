/*
 * Turns notes of changes into one delayed save. The scheduler keeps just the time of the last
 * change and derives the due time from it; the timer class passes each note on, then rearms its
 * QTimer to match. A timeout polls the scheduler, which runs the save if it is due.
 */
#include "shell/autosave_timer.h"

#include <algorithm>
#include <utility>

namespace shell {

AutosaveScheduler::AutosaveScheduler(std::function<void()> save, std::chrono::milliseconds delay)
    : save_(std::move(save)), delay_(delay) {}

void AutosaveScheduler::noteChange(TimePoint now) {
  lastChange_ = now;
}

void AutosaveScheduler::noteUrgent(TimePoint now) {
  // Back-dated by the whole delay, so dueAt() gives now itself; a hold still postpones it.
  lastChange_ = now - delay_;
}

void AutosaveScheduler::noteSaved() {
  lastChange_.reset();
}

void AutosaveScheduler::setHeld(bool held) {
  held_ = held;
}

std::optional<AutosaveScheduler::TimePoint> AutosaveScheduler::dueAt() const {
  // A hold hides the due time but keeps lastChange_, so releasing it brings the same time back.
  if (!lastChange_ || held_) return std::nullopt;
  return *lastChange_ + delay_;
}

bool AutosaveScheduler::poll(TimePoint now) {
  const auto due = dueAt();
  if (!due || now < *due) return false;
  // Cleared first: a change the save itself causes is due again, not lost.
  lastChange_.reset();
  if (save_) save_();
  return true;
}

AutosaveTimer::AutosaveTimer(std::function<void()> save, std::chrono::milliseconds delay,
                             QObject* parent)
    : QObject(parent), scheduler_(std::move(save), delay) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &AutosaveTimer::onTimeout);
}

void AutosaveTimer::setClock(ClockFn clock) {
  clock_ = std::move(clock);
  rearm();
}

AutosaveScheduler::TimePoint AutosaveTimer::now() const {
  return clock_ ? clock_() : AutosaveScheduler::Clock::now();
}

void AutosaveTimer::noteChange() {
  scheduler_.noteChange(now());
  rearm();
}

void AutosaveTimer::noteUrgent() {
  scheduler_.noteUrgent(now());
  rearm();
}

void AutosaveTimer::noteSaved() {
  scheduler_.noteSaved();
  rearm();
}

void AutosaveTimer::setHeld(bool held) {
  scheduler_.setHeld(held);
  rearm();
}

void AutosaveTimer::rearm() {
  const auto due = scheduler_.dueAt();
  if (!due) {
    timer_.stop();
    return;
  }
  // Rounded up, since 0.4 ms cut to 0 would fire early and poll in vain. An overdue save gives a
  // negative wait, raised to 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now());
  timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void AutosaveTimer::onTimeout() {
  scheduler_.poll(now());
  rearm();
}

}  // namespace shell
