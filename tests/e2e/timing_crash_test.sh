#!/usr/bin/env bash
# A timing change counts only once the lists built with it are saved: after OK in "Timing
# ändern" the program is killed at each rename, link, unlink and flush that follows (strace fault
# injection); the next start must report what a fresh check of the files reports (see
# timing_work_lib.sh). $1 is the built fristwarte.
set -uo pipefail
source "$(dirname "$0")/timing_work_lib.sh"

cases=0 broken=0
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    fault_run "$call" "$n" signal=SIGKILL
    grep -qx "exit=137" "$work/status" || continue
    judge "kill at $call #$n"
  done
done <<<"$(count_calls rename,renameat,renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync)"
echo "timing change against kills: $cases cases, $broken broken"

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "timing change against kills: all checks passed"
