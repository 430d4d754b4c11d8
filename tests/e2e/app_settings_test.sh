#!/usr/bin/env bash
# What the program keeps from one start to the next, in tmux (80x25), the date fixed with
# faketime: a switch to another database (its files created, its name in the status line and at
# the next start) and back with an empty name; a changed desktop colour still there after a
# restart. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
# The escape sequences tmux shows for the first desktop row: they carry its colours.
desktop_colours() {
  tmux -S "$sock" capture-pane -p -e -t fw | sed -n 2p | { grep -o $'\e\[[0-9;]*m' || true; } | sort -u
}
# The database name at columns 72 to 79 of the status line (tmux drops trailing blanks).
status_name() { pane | sed -n 25p | sed 's/ *$//; s/.* //'; }
# start: runs the program in a new tmux session; stop: Alt-X and its exit code.
start() { start_program; }
stop() {
  keys M-x
  for _ in $(seq 100); do
    [ -s "$dir/status" ] && break
    sleep 0.1
  done
  grep -qx "exit=0" "$dir/status" || fail "did not end with exit code 0"
  tmux -S "$sock" kill-server 2>/dev/null || true
}

cp "$program" "$dir/fristwarte"

start
[ "$(status_name)" = "fristwarte" ] || fail "database name"
keys M-w
wait_for "Datenbankname:"
keys -l "ZWEI"
keys Enter
wait_gone "Datenbankname:"
for _ in $(seq 50); do [ "$(status_name)" = "ZWEI" ] && break; sleep 0.1; done
[ "$(status_name)" = "ZWEI" ] || fail "the status line does not follow the switch"
for ext in KDB KMT KET KHT; do [ -f "$dir/ZWEI.$ext" ] || fail "ZWEI.$ext not created"; done
stop

# The next start opens the database of the last switch.
start
[ "$(status_name)" = "ZWEI" ] || fail "the switch was not kept"
# Back with an empty name: the database named after the program.
keys M-w
wait_for "Datenbankname:"
keys BSpace Enter
wait_gone "Datenbankname:"
for _ in $(seq 50); do [ "$(status_name)" = "fristwarte" ] && break; sleep 0.1; done
[ "$(status_name)" = "fristwarte" ] || fail "not back on the program's database"

# The desktop colour: the next foreground colour chosen in "~F~arben", confirmed with Enter.
before=$(desktop_colours)
[ -n "$before" ] || fail "no colours seen on the desktop"
keys M-o
wait_for "Farben"
keys f
wait_for "Vordergrund"
keys M-v Right Enter
wait_gone "Vordergrund"
after=$(desktop_colours)
[ "$before" != "$after" ] || fail "the desktop colour did not change"
stop

start
[ "$(desktop_colours)" = "$after" ] || fail "the colour was not kept: $(desktop_colours | od -c | head)"
stop
echo "application settings end to end: ok"
