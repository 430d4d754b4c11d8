#!/usr/bin/env bash
# A check counts as done only once its three lists are saved. One week after a complete check,
# a start with /CHECK is killed at each rename, link and unlink of the check's saves (strace
# fault injection); the user deletes the safety copy the kill left, as its message says, and
# starts with /CHECK again the same day: the report and the three lists must be exactly those of
# a fresh check. A list cut inside a record makes the next start check again instead of showing
# what is left of it.
#
# Usage: check_after_kill_test.sh PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
command -v strace >/dev/null || { echo "strace is missing"; exit 1; }
. "$here/console_lib.sh"
lib=$(faketime_library) || exit 1
# shellcheck source=fixture_lib.sh
. "$here/fixture_lib.sh"
lists="fristwarte.KMT fristwarte.KET fristwarte.KHT"
copies='fristwarte.$DB fristwarte.$MT fristwarte.$ET fristwarte.$HT'
# The time library is preloaded directly, so that a kill of the program is a kill of the command.
on_day() { echo "env LD_PRELOAD=$lib FAKETIME='$1 10:00:00' ./fristwarte /CHECK </dev/null"; }
week_before=$(on_day 1994-02-26)  # a Saturday, as the check's reference day
check_day=$(on_day 1994-03-05)    # a week later: the check is due by date

# Customers whose places in the lists move within the week: appointments and edits spread over
# the weeks around the check day, in every state.
mkdir -p "$scratch/old"
ln -s "$program" "$scratch/old/fristwarte"
timing_settings 0 >"$scratch/old/fristwarte.INI"
{
  customer_header
  for ((i = 0; i < 90; i++)); do
    record "Kunde $i" $((today - 30 + i / 2)) $((i % 3)) $((today - 100 + i))
  done
} >"$scratch/old/fristwarte.KDB"
(cd "$scratch/old" && eval "$week_before") >"$scratch/week_before.out" 2>&1 ||
  fail "the check a week before failed: $(cat "$scratch/week_before.out")"

# The fresh check on the check day.
cp -a "$scratch/old" "$scratch/fresh"
(cd "$scratch/fresh" && eval "$check_day") >"$scratch/fresh.out" 2>/dev/null ||
  fail "the fresh check failed: $(cat "$scratch/fresh.out")"
grep -q "Datenbank wird" "$scratch/fresh.out" || fail "the fresh run did not check"
cmp -s "$scratch/fresh.out" "$scratch/week_before.out" &&
  fail "the fixture gives the same lists a week later"
report() { sed -n '/^Fristwarte hat/,$p' "$1"; }

same_as_fresh() {  # DIR OUT WHAT
  local f
  [ "$(report "$2")" == "$(report "$scratch/fresh.out")" ] ||
    fail "$3: report [$(report "$2")] instead of [$(report "$scratch/fresh.out")]"
  for f in $lists; do
    cmp -s "$1/$f" "$scratch/fresh/$f" || fail "$3: $f is not that of a fresh check"
  done
}

calls=rename,renameat,renameat2,link,linkat,unlink,unlinkat
rm -rf "$scratch/work"
cp -a "$scratch/old" "$scratch/work"
(cd "$scratch/work" && eval "strace -f -qq -o '$scratch/trace' -e trace=$calls $check_day") \
  >/dev/null 2>&1
counts=$(sed -E 's/^[0-9]+ +//' "$scratch/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' |
         sort | uniq -c)
points=0 copies_left=0
while read -r count call; do
  [ -n "$call" ] || continue
  for ((n = 1; n <= count; n++)); do
    rm -rf "$scratch/work"
    cp -a "$scratch/old" "$scratch/work"
    status=0
    (cd "$scratch/work" &&
      eval "strace -f -qq -o /dev/null -e trace=$call -e inject=$call:signal=SIGKILL:when=$n \
            $check_day") >/dev/null 2>&1 || status=$?
    [ $status -eq 137 ] || continue
    points=$((points + 1))
    # The user deletes the safety copy, as the program's message says.
    for c in $copies; do
      [ -e "$scratch/work/$c" ] && { copies_left=$((copies_left + 1)); rm -f "$scratch/work/$c"; }
    done
    status=0
    (cd "$scratch/work" && eval "$check_day") >"$scratch/next.out" 2>/dev/null || status=$?
    [ $status -eq 0 ] || fail "$call #$n: the next start ended with $status: $(cat "$scratch/next.out")"
    same_as_fresh "$scratch/work" "$scratch/next.out" "$call #$n"
  done
done <<<"$counts"
[ $points -gt 0 ] || fail "no kill point was reached"
echo "$points kill points, $copies_left safety copies deleted"

# A list cut inside a record after the fresh check: the next start, without /CHECK, checks again.
cp -a "$scratch/fresh" "$scratch/cut"
size=$(stat -c %s "$scratch/cut/fristwarte.KET")
[ "$size" -gt 36 ] || fail "the fixture has no reminders"
truncate -s $((size - 100)) "$scratch/cut/fristwarte.KET"
(cd "$scratch/cut" &&
  env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00' ./fristwarte </dev/null) \
  >"$scratch/cut.out" 2>/dev/null || fail "cut list: the start failed: $(cat "$scratch/cut.out")"
grep -q "Datenbank wird" "$scratch/cut.out" || fail "cut list: the start did not check"
same_as_fresh "$scratch/cut" "$scratch/cut.out" "cut list"

[ $failures -eq 0 ] && echo "all checks after kills passed"
[ $failures -eq 0 ]
