#!/usr/bin/env bash
# Work confirmed in a due list against a full disk: after "neuer Termin" for Adler a year ahead
# (he leaves every list, and the customer file keeps its stamp), each flush of the saves that
# follow fails once with ENOSPC (strace fault injection). The full screen offers to try again;
# the test declines, works on and ends with Alt-X, whose save then succeeds: the edit must be in
# the customer file, and the next start must report what a fresh check reports (see
# due_work_lib.sh). $1 is the built fristwarte.
set -uo pipefail
source "$(dirname "$0")/due_work_lib.sh"

cases=0 lost=0 broken=0
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    fault_run "$call" "$n" error=ENOSPC
    judge "full disk at $call #$n" 1 "$far"
  done
done <<<"$(count_calls fsync,fdatasync)"
echo "due-list work on a full disk: $cases cases, $lost lost, $broken broken"

# The flush of the customer file's new contents fails: the box offers to try again, and "Ja"
# saves the edit at once, before the program ends.
reset_work
start_work
new_appointment "1 Jahr"
strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=ENOSPC:when=3 -p "$pid" \
  2>/dev/null &
tracer=$!
sleep 0.5
keys Escape
wait_for "Nochmals versuchen"
[ "$(adler_next "$work")" != "$far" ] || report_failure "the edit was saved before the retry"
keys j
wait_gone "Nochmals versuchen"
for _ in $(seq 50); do [ "$(adler_next "$work")" = "$far" ] && break; sleep 0.1; done
[ "$(adler_next "$work")" = "$far" ] || report_failure "the retry did not save the edit"
kill "$tracer" 2>/dev/null
wait "$tracer" 2>/dev/null
finish_work
ended || fail "the program did not end after the retry"
grep -qx "exit=0" "$work/status" || report_failure "after the retry: $(cat "$work/status")"

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "due-list work on a full disk: all checks passed"
