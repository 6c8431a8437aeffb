#!/usr/bin/env bash
# Builds the tree for libFuzzer with Debian's clang and runs every fuzz target for a bounded time, each on a
# working copy of its seed corpus (the seeds in fuzz/corpus stay as they are). What a target finds is left in
# build-fuzz/findings/<target>/; add an input that once failed to fuzz/corpus/<target>/ so that the test
# command replays it from then on.
#
#   scripts/fuzz.sh [SECONDS]   # per target, default 60
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
# clang and its libFuzzer runtime only for this command: the test command replays the corpora without them.
"$top/scripts/setup.sh" clang libclang-rt-14-dev

build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKRM_TESTS=OFF -DKRM_FUZZ=ON
cmake --build "$build" --target krm_fuzzers -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
status=0
for source in "$top"/fuzz/*Fuzz.cpp; do
  target=$(basename "$source" .cpp)
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  cp -n "$top/fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
  echo "== $target: ${seconds} s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$findings/" "$work" > "$findings/log.txt" 2>&1; then
    echo "   found a failure: see $findings/"
    tail -n 30 "$findings/log.txt"
    status=1
  fi
  grep -E '^(#[0-9]+: DONE|Done [0-9]+ runs)' "$findings/log.txt" | tail -n 1 || true
done
exit "$status"
