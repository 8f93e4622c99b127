/*
 * Drives the autosave scheduler on a made-up clock, so no test waits. savesFor replays a script of
 * events and returns the times at which the save callback ran; the other tests call the scheduler
 * directly to check the due time, the held state and a change made from inside the save. A save
 * falls due 2000 ms after the last change, and a held scheduler keeps it pending until released.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "shell/autosave_timer.h"

namespace shell {
namespace {

using std::chrono::milliseconds;

// A script of events on a test clock, polled every 100 ms; the times at which a save ran.
struct Step {
  int at;  // ms
  enum { Change, Saved, Busy, Idle } what;
};

std::vector<int> savesFor(const std::vector<Step>& steps, int until) {
  std::vector<int> saves;
  int now = 0;
  AutosaveScheduler scheduler([&] { saves.push_back(now); });
  const AutosaveScheduler::TimePoint start{};
  std::size_t next = 0;
  for (now = 0; now <= until; now += 100) {
    const auto t = start + milliseconds(now);
    // Events up to now are applied before the poll, so a release at 5000 lets an overdue save run
    // at 5000 and not at 5100. Steps are taken in list order, so their times must not decrease.
    for (; next < steps.size() && steps[next].at <= now; ++next) {
      switch (steps[next].what) {
        case Step::Change:
          scheduler.noteChange(t);
          break;
        case Step::Saved:
          scheduler.noteSaved();
          break;
        case Step::Busy:
          scheduler.setHeld(true);
          break;
        case Step::Idle:
          scheduler.setHeld(false);
          break;
      }
    }
    scheduler.poll(t);
  }
  return saves;
}

TEST(AutosaveScheduler, SavesTwoSecondsAfterTheLastChange) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> saves;
  };
  const Case cases[] = {
      {"one_change", {{0, Step::Change}}, {2000}},
      {"changes_coalesce", {{0, Step::Change}, {1500, Step::Change}, {3000, Step::Change}}, {5000}},
      {"saved_again_after_a_later_change", {{0, Step::Change}, {4000, Step::Change}}, {2000, 6000}},
      {"no_change_no_save", {}, {}},
      {"command_without_change", {{500, Step::Busy}, {900, Step::Idle}}, {}},
      {"a_save_by_another_path_cancels", {{0, Step::Change}, {1000, Step::Saved}}, {}},
      {"due_while_busy_waits_for_the_end",
       {{0, Step::Change}, {1000, Step::Busy}, {5000, Step::Idle}},
       {5000}},
      {"change_during_the_command_counts_from_itself",
       {{500, Step::Busy}, {3000, Step::Change}, {3500, Step::Idle}},
       {5000}},
      {"command_ending_before_due_changes_nothing",
       {{0, Step::Change}, {200, Step::Busy}, {600, Step::Idle}},
       {2000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(savesFor(c.steps, 8000), c.saves) << c.name;
  }
}

TEST(AutosaveScheduler, DueTimeFollowsTheLastChangeAndTheCommand) {
  AutosaveScheduler scheduler([] {});
  const AutosaveScheduler::TimePoint t0{};
  EXPECT_FALSE(scheduler.dueAt());
  scheduler.noteChange(t0);
  scheduler.noteChange(t0 + milliseconds(700));
  EXPECT_EQ(scheduler.dueAt(), t0 + milliseconds(2700));
  scheduler.setHeld(true);
  // While held there is no due time, though the change stays pending. Release brings back 2700 and
  // does not count anew.
  EXPECT_FALSE(scheduler.dueAt());
  EXPECT_FALSE(scheduler.poll(t0 + milliseconds(9000)));
  EXPECT_TRUE(scheduler.isPending());
  scheduler.setHeld(false);
  EXPECT_EQ(scheduler.dueAt(), t0 + milliseconds(2700));
  EXPECT_TRUE(scheduler.poll(t0 + milliseconds(9000)));
  EXPECT_FALSE(scheduler.isPending());
}

// A change the save itself reports is not swallowed by the save that is running.
TEST(AutosaveScheduler, ChangeDuringTheSaveIsDueAgain) {
  const AutosaveScheduler::TimePoint t0{};
  AutosaveScheduler* self = nullptr;
  int saves = 0;
  AutosaveScheduler scheduler([&] {
    // The first save notes a change at 2000, which falls due at 4000. The pointer is needed
    // because the callback is created before the scheduler it calls.
    if (++saves == 1) self->noteChange(t0 + milliseconds(2000));
  });
  self = &scheduler;
  scheduler.noteChange(t0);
  EXPECT_TRUE(scheduler.poll(t0 + milliseconds(2000)));
  EXPECT_TRUE(scheduler.isPending());
  EXPECT_TRUE(scheduler.poll(t0 + milliseconds(4000)));
  EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace shell
