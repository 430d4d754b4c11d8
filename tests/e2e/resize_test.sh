#!/usr/bin/env bash
# The terminal resized with "Kundendatenbank" (76x25 of an 80x25 screen) open, in tmux on
# Saturday 5 March 1994: made narrower and lower, the window moves into the screen and shrinks
# only as far as it must, its whole frame drawn; grown back, it has its own size again with its
# buttons inside the frame. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
{
  customer_header
  record "Adler" $((today + 20)) 0 $today
} > "$dir/fristwarte.KDB"
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
resize() { tmux -S "$sock" resize-window -t "$session" -x "$1" -y "$2"; }
# The window's frame: its top line (from the corner) on line $1, the bottom one on line $2, both
# $3 columns wide from column $4.
want_frame() {
  local top bottom LC_ALL=C.UTF-8
  for _ in $(seq 50); do
    top=$(line "$1")
    top=${top:$4:$3}
    bottom=$(line "$2")
    bottom=${bottom:$4:$3}
    if [[ "$top" == ╔* && "$top" == *╗ && "$bottom" == ╚* && "$bottom" == *╝ ]]; then return 0; fi
    sleep 0.1
  done
  fail "no whole frame of width $3 at column $4 on lines $1 and $2"
}

start_program
keys M-k
wait_for "Pos=1/1 "
want_frame 1 22 76 2

# 70 columns, 20 lines: the desktop has 18 lines; the window moves to the left edge and keeps
# its width, its height shrinks to the desktop's.
resize 70 20
wait_for "Kundendatenbank"
want_frame 1 18 70 0
# 78 columns: it fits in width again.
resize 78 20
want_frame 1 18 76 0

# Room again: its own size, the buttons inside the frame.
resize 80 25
want_frame 1 22 76 0
line 20 | grep -qF "║     OK    ▄   Hilfe   ▄   Druck   ▄" || fail "the buttons are not inside the frame"
keys Escape
wait_gone "Pos=1/1"
end_program
echo "resizing end to end: ok"
