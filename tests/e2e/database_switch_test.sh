#!/usr/bin/env bash
# "Datenbank wechseln" on the database named after the program "fristwarte", in tmux (80x25),
# the date fixed with faketime: the line shows the ten-character name whole and OK on it stays on
# its customers (no empty "fristwar" files); a longer typed name is cut at 8 characters; the name
# "fristwarte" typed from another database comes back to the customers, and so does an empty
# name. The status line shows the name whole. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
counters() { pane | sed -n 25p | cut -c 1-54; }
want_counters() {
  for _ in $(seq 50); do [ "$(counters)" = "$1" ] && return 0; sleep 0.1; done
  fail "status line: want '$1', have '$(counters)'"
}
# Alt-W, the keys given (into the name line), Enter, and the check's message box confirmed.
switch() {
  keys M-w
  wait_for "Datenbankname:"
  [ $# -eq 0 ] || keys "$@"
  keys Enter
  wait_for "Information"
  keys Enter
  wait_gone "Information"
}

{
  customer_header
  record "Adler" $((today - 5)) 0 $((today - 5))
  record "Berg" $((today - 10)) 0 $((today - 10))
} > "$dir/fristwarte.KDB"
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"
two=" F1-Hilfe  Mahnungen:2   Erinnerungen:0   Hinweise:0  "
none=" F1-Hilfe  Mahnungen:0   Erinnerungen:0   Hinweise:0  "

start_program
want_counters "$two"
keys M-w
wait_for "Datenbankname:"
# The whole name in the line, which reaches further to the right for it.
pane | grep -Eq "Datenbankname: +fristwarte " || fail "the name is not shown whole"
keys Escape
wait_gone "Datenbankname:"

switch
want_counters "$two"
ls "$dir" | grep -q "^fristwar\." && fail "OK on the unchanged name made other files: $(ls "$dir")"

switch -l "ABCDEFGHIJK"
want_counters "$none"
for ext in KDB KMT KET KHT; do [ -f "$dir/ABCDEFGH.$ext" ] || fail "ABCDEFGH.$ext not created"; done

status_name() { pane | sed -n 25p | sed 's/ *$//; s/.* //'; }
[ "$(status_name)" = "ABCDEFGH" ] || fail "status line name: $(status_name)"

# The existing database's long name, typed: the line takes it whole.
switch -l "fristwarte"
want_counters "$two"
[ "$(status_name)" = "fristwarte" ] || fail "status line name: $(status_name)"

switch -l "ABCDEFGH"
want_counters "$none"
switch BSpace
want_counters "$two"
end_program
ls "$dir" | grep -q "^fristwar\." && fail "files of a cut name: $(ls "$dir")"
echo "database switch end to end: ok"
