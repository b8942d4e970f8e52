#!/usr/bin/env bash
# Sets up the machine, builds both presets and runs every test: the native suite directly,
# the Windows suite under Wine with a display and a throwaway prefix (scripts/headless.sh).
# Exits non-zero on any failure; the last line adds up both suites.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" || exit 1

jobs=$(nproc)
cmake --preset native >/dev/null && cmake --build --preset native -j "$jobs" || exit 1
cmake --preset win32 >/dev/null && cmake --build --preset win32 -j "$jobs" || exit 1

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --preset native -j "$jobs" 2>&1 | tee -a "$log" || status=1
[ "${PIPESTATUS[0]}" = 0 ] || status=1
"$root/scripts/headless.sh" ctest --preset win32 2>&1 | tee -a "$log"
[ "${PIPESTATUS[0]}" = 0 ] || status=1

# "N% tests passed, F tests failed out of T" from each suite, added up.
read -r passed failed < <(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" |
  awk '{f += $1; t += $2} END {print t - f, f}')
[ "${failed:-0}" = 0 ] || status=1
[ -n "${passed:-}" ] || { echo "no test summary found"; exit 1; }
echo "total: ${passed} passed, ${failed} failed"
exit $status
