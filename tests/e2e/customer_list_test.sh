#!/usr/bin/env bash
# "Kundendatenbank" as a new user meets it, in tmux (80x25) on Saturday 5 March 1994 with no
# files at all: three customers entered (one with umlauts typed as UTF-8, one with a deadline in
# a contact field), one changed so that it moves to the end, one deleted, a search by comment, a
# name that is taken and a date that is no date refused, the list printed (into liste.txt) and
# the window closed with OK. Then the customer file must hold exactly the two customers left, and
# the printout exactly their list. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
pos() { wait_for "Pos=$1 "; }
# Empties the focused input line and types the text (UTF-8) into it.
type_line() {
  keys C-y
  keys -l -- "$1"
}

start_program "FW_PRINT_COMMAND='cat >> liste.txt'"
keys M-u  # "Kundendaten"
wait_for "Kunden       "
keys k  # "~K~unden"
pos 1/0

# Three new customers; the name line has the focus, Tab goes on to the next line.
keys M-n
wait_for "neuer Kunde"
type_line "Müller"
keys Tab
type_line "1.2.94"
keys Tab
type_line "-2 Tage"  # the last contact two days ago
keys Tab Space Down Down Down Space  # "Besuch" and "Gespräch"
keys Tab
type_line "14.3.1994"
keys Tab
type_line "ruft zurück"
keys M-k
pos 1/1

keys M-n
wait_for "neuer Kunde"
type_line "Schulz"  # every other line left empty: contacts today, the standard deadline
keys Tab Tab Tab Tab Tab
keys -l "Messe"
keys M-k
pos 2/2

keys M-n
wait_for "neuer Kunde"
type_line "Becker"
keys Tab
type_line "20.2.1994"
keys Tab
type_line "-"  # no last contact
keys Tab Down Down Space  # "Muster"
keys Tab
type_line "-"  # no appointment
keys M-k
pos 1/3
pane | grep -qF "Becker                                    terminlos" || fail "Becker is not first"

# Becker becomes Wagner with an appointment in two weeks and moves to the end.
keys M-d
wait_for "Änderung"
type_line "Wagner"
keys M-t
type_line "2 Wochen"
keys Enter  # OK is the change dialog's default button
pos 3/3
wait_gone "Becker"

# Schulz is deleted.
keys Up
pos 2/3
keys M-l
wait_for "wirklich löschen ?"
keys M-j  # "~J~a"
pos 2/2
wait_gone "Schulz"

# Search in the comments, the umlaut spelled out.
keys M-s
wait_for "suche Modus"
type_line "zurueck"
keys M-i Down  # "Kommentar"
keys Enter
pos 1/2

# A name another customer has, in another spelling; then a text that is no date.
keys M-n
wait_for "neuer Kunde"
type_line "MUELLER"
keys Tab
wait_for "Name ungültig oder"
wait_for "bereits in Liste !"
keys Enter
wait_gone "bereits in Liste !"
type_line "Zander"
keys Tab
type_line "bald"
keys Tab
wait_for "Ihre Eingabe ist weder"
wait_for "ein gültiges Datum noch"
keys Enter
wait_gone "Ihre Eingabe ist weder"
keys Escape  # cancelled: nothing is judged or stored
wait_gone "neuer Kunde"
pos 1/2

keys M-r  # "D~r~uck"
for _ in $(seq 100); do [ -s "$dir/liste.txt" ] && break; sleep 0.1; done
keys M-k  # "O~K~" writes the customer file
wait_gone "Kundendatenbank"

# The printout on 5 March 1994: UTF-8, each line ended by CR LF.
printf '%s\r\n' \
  "Kundendatenbank  vom 5.3.1994" \
  "──────────────────────────────" \
  "  1)  Kunde: Müller" \
  "nächster Termin am Mo,14.3.1994    Schonfrist      : 1 Woche 2 Tage" \
  "ruft zurück" \
  "──────" \
  "  2)  Kunde: Wagner" \
  "nächster Termin am Sa,19.3.1994    Schonfrist      : 2 Wochen" \
  "──────" > "$dir/liste.want"
cmp "$dir/liste.want" "$dir/liste.txt" || {
  diff <(od -c "$dir/liste.want") <(od -c "$dir/liste.txt") >&2 || true
  fail "the printout differs"
}

# The customer file: its header, the stamp of today's save, then the two records in name order,
# every byte as the dialogs store them.
{
  printf 'Kundendatenbank V1\x1a'
  printf "$(le32 "$today")"
} > "$dir/head.want"
{
  customer "Müller" $((today - 32)) $((today - 2)) 9 $((today + 9)) "ruft zurück" 0 "$today"
  customer "Wagner" $((today - 13)) 0 4 $((today + 14)) "" 0 "$today"
} > "$dir/records.want"
kdb="$dir/fristwarte.KDB"
[ "$(stat -c %s "$kdb")" -eq $((27 + 2 * 175)) ] || fail "the customer file has $(stat -c %s "$kdb") bytes"
cmp "$dir/head.want" <(head -c 23 "$kdb") || fail "the customer file's header differs"
# The timer ticks of the save: some time after 10:00:00 (655435 ticks), well before 10:10.
ticks=$(od -An -td4 -j23 -N4 "$kdb" | tr -d ' ')
[ "$ticks" -ge 655435 ] && [ "$ticks" -lt 666358 ] || fail "the stamp's ticks are $ticks"
cmp "$dir/records.want" <(tail -c +28 "$kdb") || {
  diff <(od -An -tx1 -v "$dir/records.want") <(od -An -tx1 -v <(tail -c +28 "$kdb")) >&2 || true
  fail "the customer records differ"
}
# The save leaves the customer file read-only again, while the program still runs.
[ $((0$(stat -c %a "$kdb") & 0222)) -eq 0 ] || fail "the customer file is writable after OK: $(stat -c %a "$kdb")"
cp "$kdb" "$dir/saved.KDB"

end_program
cmp "$dir/saved.KDB" "$kdb" || fail "the end of the program changed the customer file"
[ $((0$(stat -c %a "$kdb") & 0222)) -eq 0 ] || fail "the customer file is writable: $(stat -c %a "$kdb")"
echo "customer list end to end: ok"
