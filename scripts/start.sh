#!/usr/bin/env bash
# Starts one of the programs (QVBACKUP unless named) on the sample office, which is made on first use when
# drive c: holds no data folder yet. An existing build is used as it is; the programs are built (with the
# packages they need) only when there is none yet, or when --build comes first: scripts/start.sh --build
# QVRESTOR. KRM_JOBS sets how many compile jobs a build runs (default: half the cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rebuild=0
if [ "${1:-}" = "--build" ]; then
  rebuild=1
  shift
fi
program=${1:-QVBACKUP}

build="$top/build"
if [ "$rebuild" = 1 ] || [ ! -x "$build/bin/$program" ]; then
  "$top/scripts/setup.sh"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRM_TESTS=OFF
  fi
  cores=$(nproc)
  cmake --build "$build" -j "${KRM_JOBS:-$(( cores > 1 ? cores / 2 : 1 ))}"
fi

# Without a drive map of the user's own, c: and d: (a backup drive) live under the user's data folder.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
if [ -z "${KRM_DRIVES:-}" ]; then
  export KRM_DRIVES="c=$data_home/krm/c;d=$data_home/krm/d"
  mkdir -p "$data_home/krm/c" "$data_home/krm/d"
fi

# Without printers of the user's own naming, the tally printer writes PDF files.
export KRM_PDF_PRINTERS="${KRM_PDF_PRINTERS-EPSON VP-4200=$data_home/krm/pdf}"

c_root=$(echo "$KRM_DRIVES" | tr ';' '\n' | sed -n 's/^[cC]=//p')
if [ -x "$build/bin/make_sample_office" ] && [ -z "$(find "$c_root" -maxdepth 3 -iname 'bexlin.mdb' 2>/dev/null)" ]; then
  "$build/bin/make_sample_office"
fi

if [ ! -x "$build/bin/$program" ]; then
  echo "No program $program in this build; built: $(ls "$build/bin" 2>/dev/null | tr '\n' ' ')" >&2
  exit 1
fi
exec "$build/bin/$program"
