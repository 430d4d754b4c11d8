#!/usr/bin/env bash
# The program from the console report to the full screen and back, in tmux (80x25), the date
# fixed with faketime: a small customer file with two missed appointments and one customer
# without appointment; the report, then menu bar, clock and status line at their columns, help
# on F1 and Esc, the check with its message, the DOS shell, Alt-X with exit code 0 and the report on the
# terminal again. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
# Columns from (0-based) and count of a pane line.
cols() { line "$1" | cut -c "$(($2 + 1))-$(($2 + $3))"; }

# --- The fixture.
{
  customer_header
  record "Adler" $((today - 5)) 0 $((today - 5))
  record "Berg" $((today - 10)) 0 $((today - 10))
  record "Christ" 0 2 $((today - 100))
} > "$dir/fristwarte.KDB"
[ "$(stat -c %s "$dir/fristwarte.KDB")" -eq $((27 + 3 * 175)) ] || { echo "bad fixture" >&2; exit 1; }
# The settings: automatic opening of the lists off, so that the check reports in a box.
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
# The build puts the help file beside the program.
help="$(dirname "$program")/fristwarte.HLP"
[ -f "$help" ] || { echo "help file not found at $help (the build writes it)" >&2; exit 1; }
cp "$help" "$dir/fristwarte.HLP"

# The console phase without a terminal: the check runs (the list files are new) and the report
# is printed; the full screen is left out.
(cd "$dir" && eval "$fixed_date ./fristwarte" < /dev/null > console.txt 2> errors.txt) ||
  { echo "console run failed" >&2; cat "$dir/console.txt" "$dir/errors.txt" >&2; exit 1; }
grep -qF "Datenbank wird geprüft..." "$dir/console.txt" || { echo "no check" >&2; exit 1; }
grep -qxF "  2 Mahnungen" "$dir/console.txt" || { echo "report" >&2; cat "$dir/console.txt" >&2; exit 1; }
grep -qxF "  1 Hinweise" "$dir/console.txt" || { echo "report" >&2; exit 1; }

start_program COMSPEC=/bin/sh
wait_for "Mahnungen:"
# The clock starts at column 56 (the menu bar line holds one 3-byte character).
line 0 | grep -Eq "^  ≡  Kundendaten  Timing  Optionen  Exit {16}Sa,5\.3\.1994  10:00:[0-9]{2}$" ||
  fail "menu bar and clock"
[ "$(cols 24 0 54)" = " F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:1  " ] || fail "status line"
[ "$(cols 24 70 10)" = "fristwarte" ] || fail "database name at column 70, whole"
cols 24 56 12 | grep -q " Byte$" || fail "free memory at column 56"

# Help on F1, closed with Esc.
tmux -S "$sock" send-keys -t fw F1
wait_for "Fristwarte verwaltet Ihre Kunden"
tmux -S "$sock" send-keys -t fw Escape
for _ in $(seq 50); do pane | grep -qF "Fristwarte verwaltet" || break; sleep 0.1; done
pane | grep -qF "Fristwarte verwaltet" && fail "help still open after Esc"

# The check: its message box with the three counts.
tmux -S "$sock" send-keys -t fw M-c
wait_for "Information"
wait_for "2 Mahnungen"
wait_for "0 Erinnerungen"
wait_for "1 Hinweis"
tmux -S "$sock" send-keys -t fw Enter
for _ in $(seq 50); do pane | grep -qF "Information" || break; sleep 0.1; done
pane | grep -qF "Information" && fail "message box still open"

# The DOS shell: the screen given back, the database closed meanwhile, then the program again.
tmux -S "$sock" send-keys -t fw M-d
wait_for "Type exit to return..."
tmux -S "$sock" send-keys -t fw -l 'ls fristwarte.* > shell_saw.txt; exit'
tmux -S "$sock" send-keys -t fw Enter
wait_for "F1-Hilfe"
wait_for "Mahnungen:2"
[ -s "$dir/shell_saw.txt" ] || fail "the shell did not run"

tmux -S "$sock" send-keys -t fw M-x
for _ in $(seq 100); do
  [ -s "$dir/status" ] && break
  sleep 0.1
done
grep -qx "exit=0" "$dir/status" || fail "did not end with exit code 0: $(cat "$dir/status" 2>/dev/null)"
# The console report is on the terminal again, the full screen gone.
wait_for "Fristwarte hat zu bearbeitende Termine gefunden:"
wait_for "  2 Mahnungen"
wait_for "  0 Erinnerungen"
wait_for "  1 Hinweise"
pane | grep -qF "F1-Hilfe" && fail "the full screen is still shown"
echo "application start end to end: ok"
