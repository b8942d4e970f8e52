# Shared start of the benchmarks that run Quenlo.exe under Wine (scripts/bench-*.sh), sourced
# by them with their arguments:
#   source bench-wine.sh "$@" -- TARGET...     (the script's own arguments: [BUILD_DIR] [EXTRA])
# Called plainly, it builds the targets (in BUILD_DIR, default build/win32 with the win32
# preset) and runs the calling script again under scripts/headless.sh as
# `SCRIPT --measure BUILD_DIR [EXTRA]`. Sourced from that second run, it sets bench_build,
# bench_extra, the programs' paths (quenlo, sketchpad, probe_exe, cli, replay), a work folder
# `work` and `pids` (killed on exit), and sources tools/probe/drive.sh, which gives the
# captions and control ids (tools/probe/captions_and_ids.sh).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_arguments=()
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do bench_arguments+=("$1"); shift; done
shift

if [ "${bench_arguments[0]:-}" != --measure ]; then
  bench_build=${bench_arguments[0]:-$root/build/win32}
  bench_extra=("${bench_arguments[@]:1}")
  if [ "$bench_build" = "$root/build/win32" ]; then
    (cd "$root" && cmake --preset win32 >/dev/null)
  fi
  cmake --build "$bench_build" --target "$@" >/dev/null
  exec "$root/scripts/headless.sh" bash "$0" --measure "$bench_build" "${bench_extra[@]}"
fi

bench_build=${bench_arguments[1]}
bench_extra=${bench_arguments[2]:-}
quenlo=$bench_build/app/Quenlo.exe
sketchpad=$bench_build/tools/sketchpad/Sketchpad.exe
probe_exe=$bench_build/tools/probe/quenlo-probe.exe
cli=$bench_build/tools/cli/quenlo-cli.exe
replay=$bench_build/app/quenlo-log-replay.exe
work=$(mktemp -d /tmp/quenlo-bench.XXXXXX)
pids=()
bench_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap bench_cleanup EXIT
PROBE_EXE=$probe_exe
source "$root/tools/probe/drive.sh"

# bench_start_quenlo [ARGUMENT]: starts Quenlo.exe, dismisses the notice and waits for the
# status text; sets QUENLO_PID.
bench_start_quenlo() {
  wine "$quenlo" "$@" &
  QUENLO_PID=$!
  pids+=($QUENLO_PID)
  probe wait "$BOX" 60 >/dev/null
  enter_on_box "$NOTICE"
  probe wait-text "$MAIN" $LOG_BOX "键停止" 30 >/dev/null
}
