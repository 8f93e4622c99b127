#include "shell/busy_state.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;

TEST(BusyState, CursorChangesOnlyOnTheFirstEnterAndTheFirstLeave) {
  BusyState state;
  EXPECT_TRUE(state.enter());
  EXPECT_FALSE(state.enter());  // nested: the hourglass is up already
  EXPECT_TRUE(state.busy());
  EXPECT_TRUE(state.leave());
  EXPECT_FALSE(state.leave());  // an unmatched leave restores nothing
  EXPECT_FALSE(state.busy());
}

TEST(BusyState, SecondCommandIsRefusedUntilTheFirstEnds) {
  BusyState state;
  ASSERT_TRUE(state.beginCommand());
  EXPECT_FALSE(state.beginCommand());
  EXPECT_TRUE(state.commandRunning());
  EXPECT_FALSE(state.endCommand());
  EXPECT_FALSE(state.commandRunning());
  EXPECT_TRUE(state.beginCommand());
}

TEST(BusyState, CloseDuringACommandWaitsForItsEnd) {
  BusyState state;
  EXPECT_FALSE(state.deferClose());  // no command: close at once
  ASSERT_TRUE(state.beginCommand());
  EXPECT_TRUE(state.deferClose());
  EXPECT_TRUE(state.endCommand());  // now
  ASSERT_TRUE(state.beginCommand());
  EXPECT_FALSE(state.endCommand());  // asked once, done once
}

TEST(BusyState, ProgressLetsEventsRunAtMostOnceEvery16Milliseconds) {
  Clock::time_point now{};
  BusyState state([&] { return now; });
  struct Step {
    int advanceMs;
    bool runs;
  };
  const Step steps[] = {
      {0, true},    // the first report
      {0, false},   // at once again
      {1, false},   // 1 ms since events ran
      {14, false},  // 15 ms
      {1, true},    // 16 ms
      {15, false},  // counted from the last run, not from the first
      {40, true},   // a slow line: once, not once per missed frame
      {0, false},
  };
  int step = 0;
  for (const Step& s : steps) {
    now += std::chrono::milliseconds(s.advanceMs);
    EXPECT_EQ(state.shouldLetEventsRun(), s.runs) << "step " << step;
    ++step;
  }
}

}  // namespace
}  // namespace shell
