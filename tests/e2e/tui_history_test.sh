#!/usr/bin/env bash
# The name line's history in the text-UI demo, in tmux (80x25): two names entered and confirmed,
# then Down in the empty line drops down both, the most recent first, and the older one is taken
# back into the line. $1 is the built fristwarte; TUI_DEMO may name the demo instead.
set -euo pipefail
demo="$(realpath -m "${TUI_DEMO:-$(dirname "$1")/examples/tui_demo}")"
if [ ! -x "$demo" ]; then
  echo "tui_demo not found at $demo (build the examples folder)" >&2
  exit 1
fi
session=demo
source "$(dirname "$0")/tmux_lib.sh"
open_dialog() {
  keys M-d
  wait_for "25/50 Zeilen"
  keys d
  wait_for "Name:"
}
# Types a name into the fresh dialog and confirms it with Enter (OK).
enter_name() {
  open_dialog
  keys -l "$1"
  wait_for "$1"
  keys Enter
  wait_for "Eingabe: $1"
}

tmux -S "$sock" -f /dev/null new-session -d -s demo -x 80 -y 25 \
  "cd '$dir'; TERM=tmux-256color $(fake_date '2024-03-01 10:00:00') '$demo'; sleep 60"
wait_for "Noch keine Eingabe."

enter_name "Hallo Welt"
enter_name "Zweiter"

open_dialog
keys Down
wait_for "Zweiter"
# The dialog stands at rows 2 to 22; its name line is row 4, the list's entries follow its frame.
row6=$(pane | sed -n 7p)
row7=$(pane | sed -n 8p)
case "$row6" in *"Zweiter"*) ;; *) echo "most recent name not first: $row6" >&2; pane >&2; exit 1 ;; esac
case "$row7" in *"Hallo Welt"*) ;; *) echo "older name not second: $row7" >&2; pane >&2; exit 1 ;; esac
keys Down
keys Enter
# The list is closed and the line holds the chosen name; OK reports it.
for _ in $(seq 100); do
  pane | sed -n 8p | grep -qF "Hallo Welt" || break
  sleep 0.1
done
pane | sed -n 5p | grep -qF "Hallo Welt" || { echo "name not taken into the line" >&2; pane >&2; exit 1; }
keys Enter
wait_for "Eingabe: Hallo Welt"
keys M-x
wait_for "tui_demo: Ende."
echo "tui history end to end: ok"
