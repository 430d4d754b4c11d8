#!/usr/bin/env bash
# The full screen of the real program in tmux against signals and terminals: every signal that
# would end it ends it in order (exit status 128 + the signal, the terminal settings as the shell
# had them, the exit handlers run: the customer file read-only again, the lock file free);
# TERM=vt100 shows no padding text; the idle program wakes at most twice a second; the tall
# screen mode fills a terminal of 100 lines. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
(cd "$dir" && eval "$fixed_date ./fristwarte" </dev/null >/dev/null 2>&1) ||
  { echo "first start failed" >&2; exit 1; }

# start_in WIDTH HEIGHT TERM [ARGUMENT]: starts the program in a new session (fw1, fw2, ...)
# with a pane of the given size and terminal type, and waits for its full screen (or, with "/?",
# for the report after which it waits for Enter); the terminal settings are written to
# stty.before and stty.after around the run, the exit code to status.
runs=0
start_in() {
  local width=$1 height=$2 term=$3 argument=${4:-}
  local ready="F1-Hilfe"
  [ -n "$argument" ] && ready="Termine gefunden" argument="'$argument'"
  rm -f "$dir/status" "$dir/stty.before" "$dir/stty.after"
  runs=$((runs + 1))
  # The old session goes after the new one is there: the server ends with its last session.
  tmux -S "$sock" -f /dev/null new-session -d -s "fw$runs" -x "$width" -y "$height" \
    "cd '$dir'; stty -a > stty.before; TERM=$term $fixed_date ./fristwarte $argument;
     echo \"exit=\$?\" > status; stty -a > stty.after; sleep 60"
  [ "$runs" -gt 1 ] && tmux -S "$sock" kill-session -t "$session"
  session=fw$runs
  wait_for "$ready"
  find_program_pid
}
wait_status() {
  for _ in $(seq 100); do
    [ -s "$dir/stty.after" ] && return 0
    sleep 0.1
  done
  fail "the program did not end: $1"
}
lock_free() { flock -n "$dir/fristwarte.LCK" true; }

# --- Signals: the orderly end for each one that would end the program, in the full screen and
# in the console phase (the information mode waiting for Enter).
rtmin=$(kill -l RTMIN)
for case in USR1 USR2 ALRM TERM HUP INT QUIT VTALRM PROF IO XCPU PWR "$rtmin" USR1:/? ALRM:/?; do
  sig=${case%%:*}
  argument=
  [ "$sig" != "$case" ] && argument=${case#*:}
  start_in 80 25 tmux-256color "$argument"
  [ "$(stat -c %A "$dir/fristwarte.KDB")" = "-rw-r--r--" ] || fail "$case: customer file not open"
  kill "-$sig" "$pid"
  wait_status "$case"
  number=$sig
  [[ $sig =~ ^[0-9]+$ ]] || number=$(kill -l "$sig")
  [ "$(cat "$dir/status")" = "exit=$((128 + number))" ] ||
    fail "$case: exit status $(cat "$dir/status"), expected $((128 + number))"
  diff "$dir/stty.before" "$dir/stty.after" >&2 || fail "$case: terminal settings not restored"
  [ "$(stat -c %A "$dir/fristwarte.KDB")" = "-r--r--r--" ] || fail "$case: customer file writable"
  lock_free || fail "$case: the database is still locked"
done
# Ignored: SIGPIPE does not end the full screen; the program goes on and ends normally.
start_in 80 25 tmux-256color
kill -PIPE "$pid"
sleep 0.5
pane | grep -qF "F1-Hilfe" || fail "SIGPIPE ended the full screen"
end_program

# --- TERM=vt100: its strings carry padding ("$<2>"), which must never reach the screen.
start_in 80 25 vt100
pane | grep -qF '$<' && fail "vt100: padding shown while running"
keys M-x
wait_status "vt100"
grep -qx "exit=0" "$dir/status" || fail "vt100: $(cat "$dir/status")"
pane | grep -qF '$<' && fail "vt100: padding shown after the end"

# --- Idle: the clock's seconds are the only reason to wake. Each wake-up from a wait is one
# voluntary context switch; the involuntary ones are the machine's other work taking the core.
start_in 80 25 tmux-256color
switches() { awk "/^$1_ctxt_switches/ {print \$2}" "/proc/$pid/status"; }
sleep 1
voluntary=$(switches voluntary)
involuntary=$(switches nonvoluntary)
first=$(line 0)
sleep 5
voluntary=$(($(switches voluntary) - voluntary))
involuntary=$(($(switches nonvoluntary) - involuntary))
[ "$(line 0)" != "$first" ] || fail "the clock did not go on while idle"
echo "idle for 5 s: $voluntary voluntary and $involuntary involuntary context switches"
[ "$voluntary" -le 10 ] || fail "idle: $voluntary wake-ups in 5 s (at most 10)"
end_program

# --- The tall mode on a terminal of 100 lines takes all of them; the normal mode 25.
start_in 80 100 tmux-256color
line 24 | grep -qF "F1-Hilfe" || fail "normal mode: status line not on line 25"
keys M-o
wait_for "25/43 Zeilen"
keys z
for _ in $(seq 50); do line 99 | grep -qF "F1-Hilfe" && break; sleep 0.1; done
line 99 | grep -qF "F1-Hilfe" || fail "tall mode: status line not on line 100"
line 99 | grep -qE "Byte  fristwarte$" || fail "tall mode: indicators not on line 100"
line 24 | grep -qF "F1-Hilfe" && fail "tall mode: status line still on line 25"
keys M-o
wait_for "25/43 Zeilen"
keys z
for _ in $(seq 50); do line 24 | grep -qF "F1-Hilfe" && break; sleep 0.1; done
line 24 | grep -qF "F1-Hilfe" || fail "normal mode again: status line not on line 25"
keys M-x
wait_status "tall mode"
grep -qx "exit=0" "$dir/status" || fail "tall mode: $(cat "$dir/status")"
echo "full-screen signals and terminals: all checks passed"
