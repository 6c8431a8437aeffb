#!/usr/bin/env bash
# Builds every test (and, so that they keep building, the benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/check-format.sh"

build="$top/build-test"
# Line tables only (-g1): the sanitizers' reports keep their files and lines, and the objects are a third of
# the size, which the compiler and the linker (lld, faster than the default one) spend much of their time on.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRM_TESTS=ON -DKRM_SANITIZE=ON -DKRM_WERROR=ON -DKRM_BENCH=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKRM_LINKER=lld
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
cd "$build"
ctest --output-on-failure -j "$(nproc)"

# Pictures the window tests took (offscreen and in the X server of the end-to-end tests).
if compgen -G "$build/screenshots/*.png" > /dev/null; then
  echo "Screenshots:"
  ls -1 "$build"/screenshots/*.png | sed 's/^/  /'
fi

# Pages the printing tests printed.
if compgen -G "$build/pdf/*.pdf" > /dev/null; then
  echo "Printed pages:"
  ls -1 "$build"/pdf/*.pdf | sed 's/^/  /'
fi
