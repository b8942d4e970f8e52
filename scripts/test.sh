#!/usr/bin/env bash
# Sets up the machine, builds both presets and runs every test in one CTest run: the native
# suite and the Windows suite (under Wine, with a display and a throwaway prefix from
# scripts/headless.sh). Exits non-zero on any failure and ends with CTest's summary lines.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" || exit 1

jobs=$(nproc)
for preset in native win32; do
  cmake --preset "$preset" >/dev/null || exit 1
  cmake --build --preset "$preset" -j "$jobs" || exit 1
done

# One test tree over both builds, so that one summary covers everything. The Windows tests
# share one Wine prefix, a display and global hotkeys, so the run is serial.
cat > "$root/build/CTestTestfile.cmake" <<'CTEST'
subdirs("native" "win32")
CTEST
exec "$root/scripts/headless.sh" ctest --test-dir "$root/build" --output-on-failure
