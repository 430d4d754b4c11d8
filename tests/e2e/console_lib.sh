# Shared by the end-to-end tests that run the program without a terminal: source it with the
# built fristwarte as $1. It makes the scratch directory $scratch (removed at exit, after
# stop_children when the test defines it, for what the test started), counts failures (fail,
# expect_eq), fixes the date of run to Saturday 5 March 1994, and offers new_dir, unstamped and
# faketime_library (faketime_lib.sh).
program=$(cd "$(dirname "${1:?usage: $0 PROGRAM}")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
console_cleanup() {
  declare -F stop_children >/dev/null && stop_children
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap console_cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || fail "$1: expected [$3], got [$2]"; }
export FAKETIME_DONT_FAKE_MONOTONIC=1
unset TEMP
. "$(dirname "${BASH_SOURCE[0]}")/faketime_lib.sh"

# run DIR ARGS...: the program of DIR on Saturday 5 March 1994; stdout, stderr and the exit code
# go to out, err and rc.
run() {
  local where=$1
  shift
  (cd "$where" && faketime '1994-03-05 10:00:00' ./fristwarte "$@" </dev/null >"$scratch/out" \
     2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# new_dir DIR: a directory with a link to the program, which keeps its files there.
new_dir() {
  mkdir -p "$1"
  ln -s "$program" "$1/fristwarte"
}
# The customer file without its stamp (bytes 19 to 26).
unstamped() { { head -c 19 "$1"; tail -c +28 "$1"; } | md5sum; }
