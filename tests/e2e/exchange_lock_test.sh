#!/usr/bin/env bash
# A program in its full screen holds the database: an import from a second program is refused
# as every second start is, and touches no file; once the first program has ended the same
# import goes through. $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\nNeu;;;;;;;\r\n' \
  >"$dir/neu.csv"
import() {
  (cd "$dir" && faketime "1994-03-05 10:00:00" ./fristwarte --import-csv neu.csv </dev/null >"$dir/out" 2>"$dir/err")
}

start_program
sums=$(cd "$dir" && md5sum fristwarte.K* | md5sum)
rc=0
import || rc=$?
[ "$rc" -eq 1 ] || fail "import beside a running program: exit code $rc"
grep -q "wird bereits von einem anderen" "$dir/out" || fail "no refusal: $(cat "$dir/out" "$dir/err")"
grep -q "hinzugefügt" "$dir/out" && fail "the import went on: $(cat "$dir/out")"
[ "$(cd "$dir" && md5sum fristwarte.K* | md5sum)" == "$sums" ] || fail "files changed by a refused import"
end_program

import || fail "import after the end: $(cat "$dir/out" "$dir/err")"
grep -qx "1 Kunde hinzugefügt." "$dir/out" || fail "no report: $(cat "$dir/out")"
echo "exchange lock: all checks passed"
