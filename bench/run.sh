#!/usr/bin/env bash
# Builds the benchmarks without sanitizers and runs them; each prints its figures against a reference
# measured in the same run (medians of alternating rounds), and the figures of all of them are repeated at
# the end, each with its reference, its ratio and its target. With a name (lha, backup_volumes, media_scan,
# restore_join, weld_tally, velmo_start) only that one runs; further arguments go to it (--quick, --rounds N).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KRM_BENCH_BUILD:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRM_BENCH=ON -DKRM_TESTS=OFF >/dev/null
benches=(lha backup_volumes media_scan restore_join weld_tally velmo_start)
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  benches=("$1")
  shift
fi
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for bench in "${benches[@]}"; do
  cmake --build "$build" --target "${bench}_bench"
  echo "== ${bench}_bench"
  "$build/bench/${bench}_bench" "$@" | tee -a "$figures"
done
echo
echo "== figures ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^figure ' "$figures" | sed 's/^figure /  /'
