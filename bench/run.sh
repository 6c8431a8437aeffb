#!/usr/bin/env bash
# Builds the benchmarks without sanitizers and runs them; each prints its figures against a reference
# measured in the same run. With a name (lha, backup_volumes, media_scan, restore_join, weld_tally) only that one runs;
# further arguments go to it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KRM_BENCH_BUILD:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRM_BENCH=ON -DKRM_TESTS=OFF >/dev/null
benches=(lha backup_volumes media_scan restore_join weld_tally)
if [ $# -gt 0 ]; then
  benches=("$1")
  shift
fi
for bench in "${benches[@]}"; do
  cmake --build "$build" --target "${bench}_bench"
  echo "== ${bench}_bench"
  "$build/bench/${bench}_bench" "$@"
done
