#!/usr/bin/env bash
# The due lists as a new user works through them, in tmux (80x25) on Saturday 5 March 1994, the
# lists set to open by themselves: three dunning notices, one reminder and one notice open
# without a key pressed; Adler gets a new appointment and leaves the dunning list, Berg is
# postponed into the reminder list, Claus is marked "in Arbeit" and, the last entry dealt with,
# the dunning window closes by itself; the counters on the status line follow every step. Then
# longer reminder and notice deadlines in "Timing ändern", and the day moved to 12 March in
# "Zeit/Datum ändern", each rerun the check and open the lists again with more customers due.
# After Alt-X a restart (the host's date again) checks again for the real day, since the last
# check was made on the moved one, and the customer file holds the three edits. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
counters() { pane | sed -n 25p | cut -c 1-54; }
want_counters() {
  local want
  want=$(printf ' F1-Hilfe  Mahnungen:%-3s Erinnerungen:%-3s Hinweise:%-3s' "$1" "$2" "$3")
  for _ in $(seq 50); do [ "$(counters)" = "$want" ] && return 0; sleep 0.1; done
  fail "status line: want '$want', have '$(counters)'"
}
# The window of the title (line 1) with the customers in this order on its first lines.
want_window() {
  local title=$1
  shift
  wait_for "$title"
  line 1 | grep -qF -- "$title" || fail "'$title' is not the window in front"
  local n=3
  for name in "$@"; do
    line $n | grep -qF "║  $name " || fail "line $n is not $name"
    n=$((n + 1))
  done
  line $n | grep -Eq "║  [A-Z]" && fail "more customers than $* in '$title'"
  return 0
}
# Empties the focused input line and types the text into it.
type_line() {
  keys C-y
  keys -l -- "$1"
}
# The customer file's number at the byte offset of the record (name order, from 0).
kdb_i32() { od -An -t d4 -j $((27 + 175 * $1 + $2)) -N 4 "$dir/fristwarte.KDB" | tr -d ' '; }
kdb_u8() { od -An -t u1 -j $((27 + 175 * $1 + $2)) -N 1 "$dir/fristwarte.KDB" | tr -d ' '; }

{
  customer_header
  record "Adler" $((today - 10)) 0 $((today - 10))
  record "Berg" $((today - 5)) 0 $((today - 5))
  record "Claus" $((today - 4)) 0 $((today - 4))
  record "Dorn" $((today + 1)) 0 $((today - 20))
  record "Ernst" 0 2 $((today - 70))
  record "Fink" $((today + 9)) 0 $((today - 30))  # a reminder with a longer lead
  record "Gerd" 0 2 $((today - 55))               # a notice with a shorter deadline
  record "Hahn" $((today + 20)) 0 $((today - 5))  # a reminder a week later
  record "Ilse" 0 2 $((today - 45))               # a notice a week later
} > "$dir/fristwarte.KDB"
timing_settings 1 > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"

start_program
# The first start checks; the lists open by themselves, dunning notices first, in date order.
want_window "Mahnungen (Versäumnis über 3 Tage)" Adler Berg Claus
want_counters 3 1 1

keys M-n  # "~n~euer Termin" for Adler
wait_for "bearbeiten und neuer Termin"
keys -l "2 Wochen"
keys M-k
want_window "Mahnungen (Versäumnis über 3 Tage)" Berg Claus
want_counters 2 1 1

keys M-v  # "~V~erschieben" Berg to Monday
wait_for "Termin verschieben um/auf"
type_line "7.3.1994"
keys M-o
keys -l "ruft Montag an"
keys M-k
want_window "Mahnungen (Versäumnis über 3 Tage)" Claus
want_counters 1 2 1

keys M-i  # "~i~n Arbeit" for Claus
wait_for "markieren ?"
keys Enter
# The dunning list is empty: its window closes, and the reminders open in its place.
want_window "Erinnerungen (bis Sa,12.3.1994)" Claus Dorn Berg
pane | grep -qF "Mahnungen (Vers" && fail "the empty dunning window is still open"
line 3 | grep -qF "in Arbeit" || fail "Claus is not shown in work"
want_counters 0 3 1
keys Escape
want_window "Hinweise (über 2 Monate unbearbeitet)" Ernst
keys Escape
wait_gone "Hinweise (über"

# Two weeks' lead for the reminders and 50 days for the notices: Fink and Adler become
# reminders, Gerd a notice, and the lists open again.
keys M-t
wait_for "Timing ändern"
keys M-e
type_line "2 Wochen"
keys M-i
type_line "50 Tage"
keys M-k
want_window "Erinnerungen (bis Sa,19.3.1994)" Claus Dorn Berg Fink Adler
want_counters 0 5 2
keys Escape
want_window "Hinweise (über 1 Monat 2 Wochen 6 Tage unbearbeitet)" Ernst Gerd
keys Escape
wait_gone "Hinweise (über"

# A week later Claus has been in work too long and Dorn's and Berg's appointments are missed;
# Hahn comes within the reminders' reach and Ilse past the notices' deadline.
keys M-o
wait_for "Datum/Zeit"
keys d
wait_for "Zeit/Datum ändern"
keys M-d
keys -l "12.3.1994"
keys M-k
wait_for "Sa,12.3.1994  "
want_window "Mahnungen (Versäumnis über 3 Tage)" Claus Dorn Berg
want_counters 3 3 3
keys Escape
want_window "Erinnerungen (bis Sa,26.3.1994)" Fink Adler Hahn
keys Escape
want_window "Hinweise (über 1 Monat 2 Wochen 6 Tage unbearbeitet)" Ernst Gerd Ilse
keys Escape
wait_gone "Hinweise (über"
end_program

# The new start reads the host's date again. The check on the 12th belonged to the run whose
# clock was moved: this start checks again, and the lists of the 5th open with the new
# deadlines kept.
start_program
wait_for "Sa,5.3.1994  "
want_window "Erinnerungen (bis Sa,19.3.1994)" Claus Dorn Berg Fink Adler
want_counters 0 5 2
keys Escape
want_window "Hinweise (über 1 Monat 2 Wochen 6 Tage unbearbeitet)" Ernst Gerd
keys Escape
wait_gone "Hinweise (über"
end_program

# The customer file, in name order: Adler's new appointment, Berg's postponed one with its
# comment, Claus in work since the 5th; the others as they were.
[ "$(kdb_i32 0 53)" = $((today + 14)) ] || fail "Adler's appointment: $(kdb_i32 0 53)"
[ "$(kdb_u8 0 138)" = 0 ] || fail "Adler's state: $(kdb_u8 0 138)"
[ "$(kdb_i32 1 53)" = $((today + 2)) ] || fail "Berg's appointment: $(kdb_i32 1 53)"
[ "$(kdb_u8 1 138)" = 0 ] || fail "Berg's state: $(kdb_u8 1 138)"
[ "$(dd if="$dir/fristwarte.KDB" bs=1 skip=$((27 + 175 + 58)) count=14 2>/dev/null)" = \
  "ruft Montag an" ] || fail "Berg's comment is not kept"
[ "$(kdb_u8 2 138)" = 1 ] || fail "Claus is not in work: $(kdb_u8 2 138)"
[ "$(kdb_i32 2 139)" = $today ] || fail "Claus's edit date: $(kdb_i32 2 139)"
[ "$(kdb_i32 2 53)" = $((today - 4)) ] || fail "Claus's appointment: $(kdb_i32 2 53)"
[ "$(kdb_i32 3 53)" = $((today + 1)) ] || fail "Dorn's appointment changed"
[ "$(stat -c %s "$dir/fristwarte.KDB")" = $((27 + 9 * 175)) ] || fail "customers lost or added"
echo "due lists end to end: ok"
