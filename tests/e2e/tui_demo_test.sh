#!/usr/bin/env bash
# The text-UI demo in tmux (80x25): the menu opened with its Alt key, a dialog filled in, the
# program ended with Alt-X, and the terminal given back (line mode, the normal screen).
# $1 is the built fristwarte; TUI_DEMO may name the demo instead.
set -euo pipefail
# The demo is built in the build tree's examples/, beside fristwarte.
demo="$(realpath -m "${TUI_DEMO:-$(dirname "$1")/examples/tui_demo}")"
if [ ! -x "$demo" ]; then
  echo "tui_demo not found at $demo (build the examples folder)" >&2
  exit 1
fi
session=demo
source "$(dirname "$0")/tmux_lib.sh"

tmux -S "$sock" -f /dev/null new-session -d -s demo -x 80 -y 25 \
  "cd '$dir'; TERM=tmux-256color '$demo'; echo \"exit=\$?\" > '$dir/status'; stty -a > '$dir/stty'; sleep 60"

wait_for "Noch keine Eingabe."
pane | head -1 | grep -qF "Demo  Fenster  Exit" || { echo "menu bar missing" >&2; pane >&2; exit 1; }
pane | tail -1 | grep -qF "Alt-X Ende  F2 Dialog" || { echo "status line missing" >&2; pane >&2; exit 1; }

tmux -S "$sock" send-keys -t demo M-d
wait_for "25/50 Zeilen"
tmux -S "$sock" send-keys -t demo d
wait_for "Eingabe"
wait_for "Name:"
tmux -S "$sock" send-keys -t demo -l "Hallo Welt"
wait_for "Hallo Welt"
tmux -S "$sock" send-keys -t demo Enter
wait_for "Eingabe: Hallo Welt"

tmux -S "$sock" send-keys -t demo M-x
for _ in $(seq 100); do
  [ -s "$dir/stty" ] && break
  sleep 0.1
done
grep -qx "exit=0" "$dir/status" || { echo "demo did not end with 0" >&2; cat "$dir/status" >&2; exit 1; }
# The terminal is back in line mode with echo, and the normal screen shows the closing line.
grep -Eq '(^| )icanon( |$)' "$dir/stty" || { echo "icanon not restored" >&2; cat "$dir/stty" >&2; exit 1; }
grep -Eq '(^| )echo( |$)' "$dir/stty" || { echo "echo not restored" >&2; exit 1; }
wait_for "tui_demo: Ende."
if pane | grep -qF "Noch keine Eingabe"; then
  echo "the full screen is still shown" >&2
  exit 1
fi
echo "tui demo end to end: ok"
