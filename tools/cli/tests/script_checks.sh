# Shared by the quenlo-cli script tests; sourced as
#   source script_checks.sh QUENLO_CLI WORK_DIR
# It sets `cli` (absolute) and `convert`, empties WORK_DIR and enters it, and gives the checks
# below; a test ends with `finish NAME`, which reports and sets the exit status.
cli=$(realpath "$1")
work=$2
convert=${CONVERT:-/usr/bin/convert}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

# A line drawing, 201 x 157, as FILE (the format follows the file name).
make_line_drawing() {
  "$convert" -size 201x157 xc:white +antialias -fill none -stroke black -strokewidth 3 \
    -draw "circle 70,70 70,20" -draw "line 120,20 190,140" -draw "rectangle 20,125 180,145" \
    -depth 8 "$1"
}

# Command lines read from standard input, one per line (words as the shell splits them), that
# must fail with status 2, print nothing and show the usage line USAGE on standard error.
expect_usage_errors() {
  local usage=$1 line out status
  while IFS= read -r line; do
    eval "set -- $line"
    out=$("$cli" "$@" 2> usage.err)
    status=$?
    expect_eq "'$line' status" "$status" 2
    expect_eq "'$line' output" "$out" ""
    grep -q "$usage" usage.err || fail "'$line': no '$usage' on standard error"
  done
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all $1 checks passed"
}
