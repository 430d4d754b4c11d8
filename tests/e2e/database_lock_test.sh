#!/usr/bin/env bash
# The database lock while the user is away from his database, in tmux (80x25) with the date
# fixed: a second program started from inside the DOS shell, and one started while "Datenbank
# wechseln" is open, are refused and end with exit 1, and the first program goes on with its
# customers; a switch to a database that another running program holds is refused with a box and
# leaves the user on his own. After the first program has ended its database opens again.
# $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
faketime_lib=$(faketime_library) || exit 1
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
counters() { pane | sed -n 25p | cut -c 1-54; }
want_counters() {
  for _ in $(seq 50); do [ "$(counters)" = "$1" ] && return 0; sleep 0.1; done
  fail "status line: want '$1', have '$(counters)'"
}
busy="wird bereits von einem anderen"
# A run without a terminal on the fixed date, its output in $1; the time library preloaded as in
# the sessions (the faketime wrapper can trip over a semaphore a session's program left).
console_run() {
  (cd "$dir" && env LD_PRELOAD="$faketime_lib" FAKETIME="@1994-03-05 10:00:00" ./fristwarte \
    </dev/null >"$1" 2>&1)
}

{
  customer_header
  record "Adler" $((today - 5)) 0 $((today - 5))
  record "Berg" $((today - 10)) 0 $((today - 10))
} > "$dir/fristwarte.KDB"
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
two=" F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:0  "

start_program COMSPEC=/bin/sh
want_counters "$two"

# --- The DOS shell: the user starts the program again from inside it.
keys M-d
wait_for "Type exit to return..."
keys -l "clear; ./fristwarte; echo \"zweites=\$?\""
keys Enter
# The line the shell prints once the program has ended (the typed command holds the text too).
for _ in $(seq 100); do pane | grep -qx "zweites=[0-9]*" && break; sleep 0.1; done
pane | grep -qx "zweites=1" || fail "the second program in the shell did not end with exit code 1"
pane | grep -qF "$busy" || fail "the second program in the shell gave no reason"
keys -l "exit"
keys Enter
wait_for "F1-Hilfe"
want_counters "$two"
[ -s "$dir/status" ] && fail "the first program ended after the shell: $(cat "$dir/status")"

# --- While "Datenbank wechseln" is open, a program started beside it is refused.
keys M-w
wait_for "Datenbankname:"
rc=0
console_run "$dir/beside.out" || rc=$?
[ "$rc" -eq 1 ] || fail "a program started during the switch dialog: exit code $rc, want 1"
grep -qF "$busy" "$dir/beside.out" || fail "no reason for the refusal: $(cat "$dir/beside.out")"
keys Escape
wait_gone "Datenbankname:"
want_counters "$two"

# --- A second program in a session of its own works on the database ANDERE; switching to it is
# refused and the first program stays on its customers.
tmux -S "$sock" new-session -d -s other -x 80 -y 25 \
  "cd '$dir'; TERM=tmux-256color $fixed_date ./fristwarte /F=ANDERE; echo \"exit=\$?\" > '$dir/other_status'; sleep 60"
for _ in $(seq 100); do
  tmux -S "$sock" capture-pane -p -t other | grep -qF "F1-Hilfe" && break
  sleep 0.1
done
tmux -S "$sock" capture-pane -p -t other | grep -qF "F1-Hilfe" || fail "the program on ANDERE did not start"
keys M-w
wait_for "Datenbankname:"
keys -l "ANDERE"
keys Enter
wait_for "Die Datenbank ANDERE wird bereits"
keys Enter  # the refusal
wait_for "Information"  # the check's report on the database kept
keys Enter
wait_gone "Information"
want_counters "$two"
[ "$(pane | sed -n 25p | cut -c 71-80)" = "fristwarte" ] || fail "the database name changed"
tmux -S "$sock" send-keys -t other M-x
for _ in $(seq 100); do [ -s "$dir/other_status" ] && break; sleep 0.1; done
grep -qx "exit=0" "$dir/other_status" || fail "the program on ANDERE: $(cat "$dir/other_status" 2>/dev/null)"

end_program
# The lock is given up at the end: the database opens again.
rc=0
console_run "$dir/after.out" || rc=$?
[ "$rc" -eq 0 ] || fail "after the end the database did not open: exit code $rc: $(cat "$dir/after.out")"
grep -qF "2 Mahnungen" "$dir/after.out" || fail "customers lost: $(cat "$dir/after.out")"
echo "database lock end to end: ok"
