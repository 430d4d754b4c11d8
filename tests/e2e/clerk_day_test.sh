#!/usr/bin/env bash
# What a clerk meets in a normal day, in tmux (80x25) on Saturday 5 March 1994: a comment of 80
# characters without a blank shows whole on its two lines; help opened while the cursor stands in
# the comment of "Änderung" gives the line back as it was, so Backspace takes one character; a
# notice processed with "neuer Termin" records today as the contact instead of wiping the stored
# one; and, on a terminal whose mouse reports come in X10 form as plain bytes, a click opens a
# menu instead of typing. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
x61=$(printf 'x%.0s' $(seq 61))
{
  customer_header
  # A notice: no appointment, untouched for 100 days, a stored last contact.
  customer "Adler" $((today - 400)) $((today - 100)) 1 0 "" 2 $((today - 100))
  # A dunning notice with a comment of 80 characters and no blank.
  customer "Berg" $((today - 400)) $((today - 30)) 1 $((today - 10)) "${x61}$(printf 'y%.0s' $(seq 19))" 0 $((today - 30))
} > "$dir/fristwarte.KDB"
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
cp "$(dirname "$program")/fristwarte.HLP" "$dir/fristwarte.HLP"

start_program
wait_for "Mahnungen:1   Erinnerungen:0   Hinweise:1 "

# The dunning list: the comment on the line after "Kommentar:" goes on below it.
keys M-m
wait_for "Mahnungen (Vers"
wait_for "Kommentar: $x61"
pane | grep -qE "║ y{19} +║" || fail "the end of the comment is not shown"
keys Escape
wait_gone "Mahnungen (Vers"

# "Änderung" of Berg: the cursor at the end of the comment, help, Esc, Backspace, OK.
keys M-k
wait_for "Pos=1/2 "
keys Down
wait_for "Pos=2/2 "
keys M-d
wait_for "Änderung"
keys M-o End F1
wait_for "Hilfe"
keys Escape
sleep 0.3
keys BSpace Enter
wait_gone "Änderung"
wait_for "Kommentar: $x61"
pane | grep -qE "║ y{18} +║" || fail "the comment lost more than its last character"
keys Escape
wait_gone "Pos=2/2"

# The notice processed: today stands as the last contact and is stored.
keys M-h
wait_for "Hinweise (über"
keys M-n
wait_for "bearbeiten und neuer Termin"
line 13 | grep -qF "5.3.1994" || fail "the last contact is not offered as today"
keys M-k
wait_gone "bearbeiten und neuer Termin"
wait_gone "Hinweise (über"
keys M-k
wait_for "Pos=1/2 "
wait_for "letzter Kontakt am 5.3.1994"
keys Escape
wait_gone "Pos=1/2"
end_program

# A terminal description whose mouse key is the SGR one: X10 reports arrive as bytes. A click on
# "Kundendaten" (column 8 of the menu bar) opens its menu; nothing is typed.
rm -f "$dir/status"
tmux -S "$sock" kill-server 2>/dev/null || true
sleep 0.2
tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$dir'; TERM=xterm-256color $fixed_date ./fristwarte; echo \"exit=\$?\" > '$dir/status'; sleep 60"
wait_for "F1-Hilfe"
keys -l $'\e[M )!'
keys -l $'\e[M#)!'
wait_for "Kunden       "
wait_for "Mahnungen"
keys Escape
end_program
echo "a clerk's day end to end: ok"
