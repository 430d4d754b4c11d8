#!/usr/bin/env bash
# A customer file whose name and comment hold raw control bytes (ESC ] 0 ; ... BEL, ESC [ 6 n, a
# form feed, CR LF), as an old or a hand-made file may: in tmux (80x25) on Saturday 5 March 1994
# the customer list shows them as the code page's glyphs, and its printout (into out.txt) holds
# the glyphs too, with no control byte but the line ends CR LF. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
{
  customer_header
  customer $'\e]0;PWNED\a' 0 0 0 0 $'\e[6n\f\r\nEnde' 2 $today
} >"$dir/fristwarte.KDB"

start_program "FW_PRINT_COMMAND='cat > out.txt'"
keys M-u  # "Kundendaten"
wait_for "Kunden       "
keys k  # "~K~unden"
wait_for "←]0;PWNED•"
keys M-r  # "D~r~uck"
for _ in $(seq 100); do [ -s "$dir/out.txt" ] && break; sleep 0.1; done
keys Escape
wait_gone "Kundendatenbank"
end_program
case "$(tmux -S "$sock" display-message -p -t "$session" '#{pane_title}')" in
  *PWNED*) fail "the terminal's title was set from the data" ;;
esac

# The printout: UTF-8, the data's control bytes as glyphs, its line break as "?", CR LF only at
# the ends of the printout's lines.
printf '%s\r\n' \
  "Kundendatenbank  vom 5.3.1994" \
  "──────────────────────────────" \
  "  1)  Kunde: ←]0;PWNED•" \
  "nächster Termin am offen    " \
  "←[6n♀??Ende" \
  "──────" >"$dir/out.want"
cmp "$dir/out.want" "$dir/out.txt" || {
  diff <(od -c "$dir/out.want") <(od -c "$dir/out.txt") >&2 || true
  fail "the printout differs"
}
echo "print_control_bytes: all checks passed"
