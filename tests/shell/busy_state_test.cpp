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

TEST(BusyState, ProgressLetsEventsRunWhenTheMeterMovesOrTenMillisecondsPass) {
  Clock::time_point now{};
  BusyState state([&] { return now; });
  struct Step {
    int advanceMs;
    double percent;
    bool runs;
  };
  const Step steps[] = {
      {0, 0, true},   // the first report
      {1, 0, false},  // same percent, 1 ms later
      {8, 0, false},  // 9 ms since events ran
      {1, 0, true},   // 10 ms
      {0, 1, true},   // the meter moved
      {0, 1, false}, {20, 1, true},
  };
  for (const Step& s : steps) {
    now += std::chrono::milliseconds(s.advanceMs);
    EXPECT_EQ(state.shouldLetEventsRun(s.percent), s.runs) << s.advanceMs << " ms, " << s.percent;
  }
}

}  // namespace
}  // namespace shell
