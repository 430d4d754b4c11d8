#!/usr/bin/env bash
# The iCalendar export read by calendar software nobody here wrote: python's icalendar parses
# it (the calendar named after the database, every event all-day and transparent on its day, no
# event for a customer kept "terminlos" with a stale date) and calcurse imports it into a
# scratch directory and lists every event on its day; 29.2.1900 and 29.2.2100, which only the
# program's calendar has, arrive on 1 March with a line on standard error each. Skipped (77)
# when calcurse is not installed.
#
# Usage: calendar_clients_test.sh PROGRAM
set -u
child=
stop_children() { [ -n "$child" ] && kill "$child" 2>/dev/null; }
. "$(dirname "$0")/console_lib.sh"
# in_scratch COMMAND...: runs it in the scratch directory as a child this test can stop.
in_scratch() {
  (cd "$scratch" && exec "$@") >"$scratch/tool.out" 2>&1 &
  child=$!
  wait "$child"
  local status=$?
  child=
  return $status
}

new_dir "$scratch/db"
{
  printf '\xef\xbb\xbfName;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'
  printf '"Müller, Jürgen";;;"Besuch, Gespräch";1994-03-26;;"3,5 DM; ""eilt""";1994-03-05\r\n'
  printf 'Schalttag 1900;;;/;1900-02-29;;;1994-03-05\r\n'
  printf 'Schalttag 2100;;;/;2100-02-29;in Arbeit;;1994-03-05\r\n'
  printf 'Vergessen;;;/;1994-01-01;terminlos;;1994-03-05\r\n'
  printf 'Heute;;;Muster;heute;;;\r\n'
} >"$scratch/kunden.csv"
run "$scratch/db" /F=TERMINE --import-csv "$scratch/kunden.csv"
expect_eq "import" "$rc $out" "0 5 Kunden hinzugefügt."
run "$scratch/db" /F=TERMINE --export-ics "$scratch/termine.ics"
expect_eq "export" "$rc $out" "0 4 Termine nach $scratch/termine.ics geschrieben."
expect_eq "export: days moved" "$err" \
"fristwarte: Termin 29.2.1900 von »Schalttag 1900« als 1.3.1900 geschrieben: den Tag gibt es im Kalender nicht.
fristwarte: Termin 29.2.2100 von »Schalttag 2100« als 1.3.2100 geschrieben: den Tag gibt es im Kalender nicht."

# --- python icalendar (the Debian package, so the system python): name, days, all-day, transparent.
expect_eq "icalendar" "$(/usr/bin/python3 - "$scratch/termine.ics" <<'PY'
import datetime, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], "rb").read())
print(cal.get("NAME"), cal.get("X-WR-CALNAME"))
for event in sorted(cal.walk("VEVENT"), key=lambda e: e.decoded("DTSTART")):
    day = event.decoded("DTSTART")
    all_day = isinstance(day, datetime.date) and not isinstance(day, datetime.datetime)
    print(day.isoformat(), all_day, event.get("TRANSP"), event.get("SUMMARY"))
PY
)" "TERMINE TERMINE
1900-03-01 True TRANSPARENT Schalttag 1900
1994-03-05 True TRANSPARENT Heute
1994-03-26 True TRANSPARENT Müller, Jürgen
2100-03-01 True TRANSPARENT Schalttag 2100"

if ! command -v calcurse >/dev/null; then
  [ $failures -eq 0 ] || exit 1
  echo "SKIPPED: calcurse is not installed (Debian package calcurse)" >&2
  exit 77
fi

# --- calcurse: imported into a scratch directory, every event on its day and no other.
mkdir "$scratch/cal"
in_scratch calcurse -D cal -i termine.ics || fail "calcurse -i: $(cat "$scratch/tool.out")"
grep -q "0 apps / 4 events / 0 todos / 0 skipped" "$scratch/tool.out" ||
  fail "calcurse -i: $(cat "$scratch/tool.out")"
for day_name in "1900-03-01|Schalttag 1900" "1994-03-05|Heute" "1994-03-26|Müller, Jürgen" \
                "2100-03-01|Schalttag 2100" "1994-01-01|" "1900-02-28|" "2100-02-28|"; do
  day=${day_name%%|*}
  name=${day_name#*|}
  in_scratch calcurse -D cal -Q --input-datefmt 4 --output-datefmt '%Y-%m-%d' \
    --format-event '%m\n' --from "$day" --days 1 || fail "calcurse -Q $day"
  want=
  [ -n "$name" ] && want="$day:
$name"
  expect_eq "calcurse: $day" "$(cat "$scratch/tool.out")" "$want"
done

[ $failures -eq 0 ] || exit 1
echo "calendar clients: all checks passed"
