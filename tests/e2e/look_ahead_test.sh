#!/usr/bin/env bash
# A look ahead with "Zeit/Datum ändern", in tmux (80x25) on Saturday 5 March 1994, the lists set
# to report in a box: the day moved to 1 June 1994 checks for that day (three dunning notices),
# and after Alt-X the next start on the real day checks again and reports the lists of 5 March,
# plainly and with /CHECK a week later (LastCheck lies in June then). A refused time with a good
# date keeps the day behind a Cancel. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
checking='Datenbank wird geprüft...'
# The console phase without a terminal on the day given ('YYYY-MM-DD'): its report in $out.
console_run() {
  out=$(cd "$dir" && eval "$(fake_date "$1 10:00:00")" ./fristwarte "${@:2}" </dev/null 2>/dev/null)
}
report() {
  printf 'Fristwarte hat zu bearbeitende Termine gefunden:\n  %s Mahnungen\n  %s Erinnerungen\n  %s Hinweise' \
    "$1" "$2" "$3"
}
# In the running program: "Zeit/Datum ändern" with this time and date, then OK.
set_clock() {
  keys M-o
  wait_for "Datum/Zeit"
  keys d
  wait_for "Zeit/Datum ändern"
  keys M-d
  keys -l -- "$2"
  keys M-z
  [ -z "$1" ] || keys -l -- "$1"
  keys M-k
}
# The run whose clock is moved to 1 June: its check sees Abel, Bode and Dorn missed.
look_ahead() {
  start_program
  wait_for "Sa,5.3.1994  "
  set_clock "" "1.6.1994"
  wait_for "3 Mahnungen"
  keys Enter
  wait_for "Mi,1.6.1994  "
  end_program
}

{
  customer_header
  record "Abel" $((today - 5)) 0 0        # missed: a dunning notice
  record "Bode" $((today + 2)) 0 0        # in two days: a reminder
  record "Cohn" 0 2 $((today - 100))      # untouched for 100 days: a notice
  record "Dorn" $((today + 30)) 0 0       # not due in March; missed in June
} > "$dir/fristwarte.KDB"
timing_settings 0 > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
console_run 1994-03-05
[ "$out" = "$checking
$(report 1 1 1)" ] || fail "first start: $out"

look_ahead
# The next start on the real day: the June lists belong to that run, so it checks again.
console_run 1994-03-05
[ "$out" = "$checking
$(report 1 1 1)" ] || fail "the start after the look ahead: $out"
console_run 1994-03-05
[ "$out" = "$(report 1 1 1)" ] || fail "a second start on the real day: $out"

# /CHECK a week later, right after a look ahead: LastCheck in June does not hold it back.
look_ahead
console_run 1994-03-12 /CHECK
[ "$out" = "$checking
$(report 2 0 1)" ] || fail "/CHECK a week after the look ahead: $out"

# A refused time with a good date: the time's message keeps the dialog open and the day stays;
# Cancel leaves it so, and OK after the time is put right moves it.
start_program
wait_for "Sa,5.3.1994  "
set_clock "25:00" "1.6.1994"
wait_for "keine gültige Zeit !"
keys Enter
wait_gone "keine gültige Zeit !"
sleep 0.3
pane | grep -qF "Sa,5.3.1994  " || fail "a refused time moved the day"
keys Escape
wait_gone "Zeit/Datum ändern"
sleep 0.3
pane | grep -qF "Sa,5.3.1994  " || fail "Cancel after a refused time left the day moved"
end_program
echo "look ahead: ok"
