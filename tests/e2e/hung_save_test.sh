#!/usr/bin/env bash
# A save that cannot end does not keep the program alive against a terminating signal: the real
# program on its first start saves its new settings file, whose flush never returns here (a
# preloaded fsync that waits for ever, as on a file system that no longer answers); SIGTERM
# during it ends the program by that signal within the longest wait of a held signal (10 s),
# with a line that says so, and the settings file is not half written (it is not there yet).
#
# Usage: hung_save_test.sh PROGRAM
set -u
program=$(cd "$(dirname "${1:?usage: $0 PROGRAM}")" && pwd)/$(basename "$1")
command -v cc >/dev/null || { echo "no C compiler for the hanging flush: not tried"; exit 0; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$scratch/hang.c" <<'C'
#include <unistd.h>
int fsync(int fd) {
  (void)fd;
  for (;;) pause();
}
C
cc -shared -fPIC -o "$scratch/hang.so" "$scratch/hang.c" || { echo "cannot build the shim"; exit 1; }
mkdir "$scratch/db"
cp "$program" "$scratch/db/fristwarte"
export HOME=$scratch/no-home
unset XDG_DATA_HOME TEMP
preload=$scratch/hang.so
[ -n "${LD_PRELOAD:-}" ] && preload="$LD_PRELOAD:$preload"
(cd "$scratch/db" && exec env LD_PRELOAD="$preload" ./fristwarte </dev/null >"$scratch/out" \
   2>/dev/null) &
pid=$!
# The flush of the new settings file has begun when its temporary file is there.
for _ in $(seq 100); do
  [ -e "$scratch/db/fristwarte.INI~neu" ] && break
  sleep 0.1
done
[ -e "$scratch/db/fristwarte.INI~neu" ] || fail "the save did not begin"
sleep 0.5
kill -TERM "$pid"
sent=$SECONDS
# Far longer than the program may wait; a program that waits for ever is killed here.
ended=""
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
if [ -z "$ended" ]; then
  fail "the program still runs 30 s after SIGTERM"
  kill -KILL "$pid"
fi
wait "$pid"
rc=$?
waited=$((SECONDS - sent))
[ "$rc" == $((128 + 15)) ] || fail "exit status $rc, not the one of SIGTERM"
grep -qF "Eine Sicherung kommt nicht zum Ende" "$scratch/out" || fail "no line: $(cat "$scratch/out")"
[ -e "$scratch/db/fristwarte.INI" ] && fail "a settings file stands where the save did not end"
echo "SIGTERM ended the hanging save after about $waited s"
[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
