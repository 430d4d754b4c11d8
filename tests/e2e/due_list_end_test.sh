#!/usr/bin/env bash
# Work confirmed in a due list against the ways a program ends: after "neuer Termin" for Adler (a
# year ahead, so that he leaves every list and the customer file keeps its stamp, or two days
# ahead, so that he becomes a reminder) the program is ended by each signal that ends it in order,
# or killed at each rename, link, unlink and flush of the saves that follow (strace fault
# injection). An orderly end keeps the edit; after every end the next start reports what a fresh
# check reports (see due_work_lib.sh). $1 is the built fristwarte.
set -uo pipefail
source "$(dirname "$0")/due_work_lib.sh"

# --- Signals after the confirmed edit, the dunning window still open.
for sig in TERM HUP INT QUIT USR1 ALRM; do
  for edit in far near; do
    reset_work
    start_work
    if [ $edit = far ]; then new_appointment "1 Jahr"; want=$far; else new_appointment "2 Tage"; want=$near; fi
    kill "-$sig" "$pid"
    ended || fail "SIG$sig: the program did not end"
    number=$(kill -l "$sig")
    grep -qx "exit=$((128 + number))" "$work/status" ||
      report_failure "SIG$sig: $(cat "$work/status"), not exit=$((128 + number))"
    judge "SIG$sig after a $edit appointment" 1 "$want"
  done
done
echo "signals: $cases cases, $lost lost, $broken broken"
signal_cases=$cases signal_lost=$lost signal_broken=$broken

cases=0 lost=0 broken=0
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    fault_run "$call" "$n" signal=SIGKILL
    grep -qx "exit=137" "$work/status" || continue
    judge "kill at $call #$n" 0 "$far"
  done
done <<<"$(count_calls rename,renameat,renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync)"
echo "kills: $cases cases, $lost lost, $broken broken"
kill_cases=$cases kill_lost=$lost kill_broken=$broken

echo "due-list work: signals $signal_cases/$signal_lost/$signal_broken," \
  "kills $kill_cases/$kill_lost/$kill_broken (cases/lost/broken)"
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "due-list work: all checks passed"
