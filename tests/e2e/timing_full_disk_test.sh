#!/usr/bin/env bash
# A timing change counts only once the lists built with it are saved: after OK in "Timing
# ändern" each flush, and each write into the database's files, fails once with ENOSPC (strace
# fault injection); the next start must report what a fresh check of the files reports (see
# timing_work_lib.sh). $1 is the built fristwarte.
set -uo pipefail
source "$(dirname "$0")/timing_work_lib.sh"

# The writes into the files of the database and into their new contents (the
# terminal's writes are left alone).
paths=()
for f in KDB KMT KET KHT; do
  paths+=(-P "$work/fristwarte.$f" -P "$work/fristwarte.$f~neu")
done
cases=0 broken=0
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    fault_run "$call" "$n" error=ENOSPC
    judge "full disk at $call #$n"
  done
done <<<"$(count_calls fsync,fdatasync)"
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    fault_run "$call" "$n" error=ENOSPC "${paths[@]}"
    judge "full disk at $call #$n into a database file"
  done
done <<<"$(count_calls write "${paths[@]}")"
echo "timing change on a full disk: $cases cases, $broken broken"
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "timing change on a full disk: all checks passed"
