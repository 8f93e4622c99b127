#!/usr/bin/env bash
# Where a start of the program goes, against the reference program of the start-up benchmark
# (an entry box and a line of text): the instructions to the idle main window, counted by
# callgrind, and the memory resident there, mapping by mapping. The probe ends both programs
# at the same point, with simple.tab and 16,368 words beside ours: off screen, or on the
# display named by DISPLAY when PLATFORM=xcb.
# Usage: [PLATFORM=xcb] bench/startup_profile.sh [build folder with the benchmarks,
# default build-bench]
# Needs valgrind. Its files stay in the folder it names, for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
[ -x "$build/bench/startup_bench" ] ||
  { echo "no $build/bench/startup_bench: configure with -DNUMORIA_BENCH=ON and build" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian package valgrind)" >&2; exit 2; }

work=$(mktemp -d)
"$build/bench/startup_bench" --install "$work/install"
mapfile -t environment <"$work/install/environment"
reference=
for e in "${environment[@]}"; do [[ $e == STARTUP_REFERENCE=* ]] && reference=${e#*=}; done

# run WINDOW-CLASS NAME PROGRAM...: one start to the probe's stop, its memory map kept.
run() {
  local window=$1 name=$2
  shift 2
  env "${environment[@]}" QT_QPA_PLATFORM="${PLATFORM:-offscreen}" NUMORIA_PROBE_WINDOW="$window" \
    NUMORIA_PROBE_STOPPED="$work/stopped" NUMORIA_PROBE_SMAPS="$work/$name.smaps" "$@" \
    >/dev/null 2>&1
}
ours=("$work/install/numoria/numoria")
theirs=("$reference" entry)
run QMainWindow ours "${ours[@]}"
run QWidget reference "${theirs[@]}"
run QMainWindow ours-callgrind valgrind --tool=callgrind --callgrind-out-file="$work/ours.callgrind" \
  "${ours[@]}"
run QWidget reference-callgrind valgrind --tool=callgrind \
  --callgrind-out-file="$work/reference.callgrind" "${theirs[@]}"

instructions() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }
awk -v o="$(instructions "$work/ours.callgrind")" -v r="$(instructions "$work/reference.callgrind")" \
  'BEGIN { printf "instructions to the idle window: %.1f M, reference %.1f M: %.2fx\n", o / 1e6, r / 1e6, o / r }'

# Resident memory by mapping (file and permissions), ours against the reference, where they
# differ by 40 KB or more.
awk '
  FNR == 1 { side = (FILENAME ~ /ours.smaps$/) ? 0 : 1 }
  /^[0-9a-f]+-[0-9a-f]+ / { n = split($6, part, "/"); key = (n ? part[n] : "[anon]") " " $2; next }
  /^Rss:/ { kb[side, key] += $2; total[side] += $2; keys[key] = 1 }
  END {
    printf "resident at the idle window: %.1f MB, reference %.1f MB: %.2fx\n",
           total[0] / 1024, total[1] / 1024, total[0] / total[1]
    for (k in keys) {
      d = kb[0, k] - kb[1, k]
      if (d >= 40 || d <= -40) printf "  %+7d KB  %7d %7d  %s\n", d, kb[0, k], kb[1, k], k
    }
  }' "$work/ours.smaps" "$work/reference.smaps" | {
  read -r head
  echo "$head"
  echo "  ours-ref      ours     ref  mapping (KB)"
  sort -rn
}
echo "files in $work (callgrind_annotate --inclusive=yes $work/ours.callgrind)"
