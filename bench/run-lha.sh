#!/usr/bin/env bash
# Builds the LHA benchmark without sanitizers and runs it: packed size and pack time against jlha, pack time
# against gzip -6, extraction time against lhasa. Arguments go to the benchmark (rounds, rows).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KRM_BENCH_BUILD:-${TMPDIR:-/tmp}/krm-bench-build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRM_BENCH=ON -DKRM_TESTS=OFF >/dev/null
cmake --build "$build" --target lha_bench
exec "$build/bench/lha_bench" "$@"
