#!/usr/bin/env bash
# F1 while a drop-down menu is open, in tmux (80x25): the help window comes in front of the
# menu's box, and after Esc the box is there again with the menu still running. $1 is the built
# fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
cp "$(dirname "$program")/fristwarte.HLP" "$dir/fristwarte.HLP"

start_program
keys M-u
wait_for "│ Kunden       │"
keys F1
wait_for "Fenster \"Kundendatenbank\""
# The help window's whole top edge in row 2, where the box stood.
line 2 | grep -qF "╔═[■]═════════════════════════ Kundendatenbank ══════════════════════════[↑]═╗" ||
  fail "the help window is not in front in row 2"
pane | grep -qF "Mahnungen    │" && fail "the menu's box shows through the help window"
keys Escape
wait_for "│ Kunden       │"
wait_for "│ Mahnungen    │"
keys Escape
wait_gone "│ Kunden       │"
end_program
echo "help over an open menu end to end: ok"
