#!/usr/bin/env bash
# The full soak: builds tst_soak with clang and AddressSanitizer (LeakSanitizer on) in its own
# build directory and runs it at the given scale (1 = 100,000 Calc cycles, 1,000 table
# switches, 1,000 recalculations). Fails on a leak at exit or on resident memory that grows.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scale=${1:-1}
build=${NUMORIA_SOAK_BUILD:-$root/build-soak}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DNUMORIA_TESTS=ON \
  -DNUMORIA_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tst_soak -j8

home=$build/test-home
mkdir -p "$home/config" && mkdir -p -m 700 "$home/run"
export QT_QPA_PLATFORM=offscreen HOME=$home XDG_CONFIG_HOME=$home/config \
  XDG_RUNTIME_DIR=$home/run LC_ALL=C.UTF-8
# A small quarantine fills during the warm-up, so freed blocks held back for use-after-free
# checks do not look like growth.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16
export LSAN_OPTIONS=suppressions=$root/tests/soak/lsan.supp:print_suppressions=1
NUMORIA_SOAK_SCALE=$scale "$build/bin/tst_soak"
