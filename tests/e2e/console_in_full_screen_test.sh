#!/usr/bin/env bash
# The console's bell and lines while the full screen holds the terminal, in tmux (80x25): the
# bell sounds when it is rung (a background pattern cut to 1023 bytes), and a console line
# ("Desktopfehler->Hintergrund" from a stored background of length 0) is seen at once, on the
# console, before the full screen comes back; after the end it is there once. $1 is the built
# fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
# 1 once the terminal in the pane has rung its bell (tmux keeps the mark).
bell() { tmux -S "$sock" display -p -t "$session" '#{window_bell_flag}'; }
want_bell() {
  for _ in $(seq 50); do [ "$(bell)" = 1 ] && return 0; sleep 0.1; done
  fail "no bell while the program runs"
}
cp "$program" "$dir/fristwarte"

# The pattern dialog: the default pattern (243 bytes) filled up to 1024 with 781 characters;
# OK cuts it to 1023 and rings.
start_program
keys M-o
wait_for "H"
keys i
wait_for "Hintergrundmuster"
keys -l "$(printf 'x%.0s' $(seq 781))"
sleep 0.5
[ "$(bell)" = 0 ] || fail "a bell before OK"
keys M-k
wait_gone "Hintergrundmuster"
want_bell
pane | grep -qF "F1-Hilfe" || fail "the full screen is gone"
end_program
tmux -S "$sock" kill-server

# A stored background of length 0: the line and its bell while the program runs.
{
  timing_settings
  desktop_settings_without_pattern
} > "$dir/fristwarte.INI"
launch_program
wait_for "Desktopfehler->Hintergrund"
pane | grep -qF "F1-Hilfe" && fail "the line is shown over the full screen"
pane | grep -qF "Fristwarte hat keine zu bearbeitenden Termine gefunden." ||
  fail "not on the console"
want_bell
wait_for "F1-Hilfe"
wait_gone "Desktopfehler->Hintergrund"
end_program
wait_for "Desktopfehler->Hintergrund"
[ "$(pane | grep -cF "Desktopfehler->Hintergrund")" = 1 ] || fail "the line is there more than once"
echo "console in the full screen end to end: ok"
