// Shared by the benchmarks: each case measures ours and a reference in the same run and
// reports the ratio, so the figures hold on any machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Median wall time of fn over `repeats` runs, in seconds.
inline double MedianSeconds(const std::function<void()>& fn, int repeats = 7) {
  std::vector<double> t;
  for (int i = 0; i < repeats; ++i) {
    auto a = std::chrono::steady_clock::now();
    fn();
    auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double>(b - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

struct Row {
  std::string name;
  double ours;
  double reference;
  std::string referenceName;
  double goal;  // the ratio ours/reference must stay at or below
};

// One short table: case, ours, reference, ratio, goal, verdict.
inline void PrintTable(const std::vector<Row>& rows) {
  std::printf("\n%-44s %12s %12s %-34s %8s %6s\n", "case", "ours", "reference", "(reference)",
              "ratio", "goal");
  for (const Row& r : rows) {
    double ratio = r.reference > 0 ? r.ours / r.reference : 0;
    std::printf("%-44s %10.3fms %10.3fms %-34s %8.3g %6.1f %s\n", r.name.c_str(), r.ours * 1e3,
                r.reference * 1e3, r.referenceName.c_str(), ratio, r.goal,
                r.goal <= 0 ? "" : (ratio <= r.goal ? "ok" : "MISSED"));
  }
  std::fflush(stdout);
}

}  // namespace bench
