#!/usr/bin/env bash
# The options of a Linux command and the exchange of customers, on the real program without a
# terminal and with the date fixed: --help (-h), --version (-V) and unknown options; a customer file
# with umlauts, ";" and '"' in names and comments and every field at its longest exported as CSV
# and imported into an empty database, giving the same customer file apart from its stamp; the
# next start checking; a file with bad rows refused as a whole; /F= and "-".
#
# Usage: exchange_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"

# --- The options of a Linux command start nothing.
new_dir "$scratch/opt"
# The help, word for word (UTF-8), and the same for -h.
cat >"$scratch/help_want" <<'HELP'
Aufruf: fristwarte [/CHECK] [/F=<Datenbankname>] [/?] [/PATCH] [/no87]
        fristwarte [/F=<Datenbankname>] --export-csv DATEI | --import-csv DATEI
                                        | --export-ics DATEI | --export-xlsx DATEI
        fristwarte [/F=<Datenbankname>] --sync-caldav URL
        fristwarte -h | --help | -V | --version

  /CHECK              prüft die Termine auch, wenn das Prüfintervall um ist
  /F=<Datenbankname>  arbeitet mit dieser Datenbank (1 bis 8 Zeichen)
  /?                  schreibt beim Start die Informationen der Programmteile
  /PATCH              stellt vor dem Programm die Gleitkommaeinheit ein
  /no87               rechnet ohne die Sonderwerte der Gleitkommaeinheit
  --export-csv DATEI  schreibt alle Kunden als CSV-Datei
  --import-csv DATEI  fügt die Kunden einer CSV-Datei hinzu: alle oder keinen
  --export-ics DATEI  schreibt die nächsten Termine als iCalendar-Datei
  --export-xlsx DATEI schreibt alle Kunden als Tabellendokument (xlsx)
                      (- als DATEI: die Standardaus- bzw. -eingabe)
  --sync-caldav URL   überträgt die nächsten Termine in den CalDAV-Kalender URL
                      (Anmeldung aus ~/.netrc oder der Datei in $NETRC)
  -h, --help          zeigt diese Hilfe
  -V, --version       zeigt Name und Version

Die Listen (Mahnungen, Erinnerungen, Hinweise) entstehen an Prüftagen:
beim Start nach einer Änderung der Kundendatei und mit /CHECK, wenn das
Prüfintervall ("Autostart" in "Timing ändern", ab Werk 1 Woche) um ist;
sonst zeigt der Start die Listen der letzten Prüfung. Mit "Autostart 1 Tag"
prüft der erste Start mit /CHECK an jedem Tag: ein täglicher cron-Aufruf mit
/CHECK meldet dann jeden Morgen frische Listen.

Daten: neben dem Programm; nur wenn dessen Verzeichnis nicht beschreibbar ist
und weder Einstellungen noch Datenbank enthält, in $XDG_DATA_HOME/fristwarte
(sonst ~/.local/share/fristwarte).
HELP
for option in --help -h; do
  run "$scratch/opt" "$option"
  expect_eq "$option: exit code" "$rc" 0
  expect_eq "$option: text" "$out" "$(cat "$scratch/help_want")"
done
for option in --version -V; do
  run "$scratch/opt" "$option"
  expect_eq "$option" "$rc $out" "0 Fristwarte 0.70"
done
# An unknown option, with two dashes or one, is one German line and exit code 2.
for option in --pruefen -x -CHECK -; do
  run "$scratch/opt" /CHECK "$option"
  expect_eq "unknown option $option: exit code" "$rc" 2
  expect_eq "unknown option $option: standard error" "$err" \
    "fristwarte: unbekannte Option $option (--help zeigt alle)"
  expect_eq "unknown option $option: standard output" "$out" ""
done
run "$scratch/opt" --import-csv
expect_eq "missing file name: exit code" "$rc" 2
expect_eq "options: no files" "$(ls "$scratch/opt")" "fristwarte"

# --- A customer file with everything a CSV file makes hard.
name40='Ölmühle Großkreutz; "Überland" GmbH & Co'
comment80="Rückruf; sagt \"ja\"; später \"nein\" $(printf 'x%.0s' $(seq 46))"
expect_eq "fixture: longest name" "$(printf %s "$name40" | iconv -f UTF-8 -t CP437 | wc -c)" 40
expect_eq "fixture: longest comment" "$(printf %s "$comment80" | iconv -f UTF-8 -t CP437 | wc -c)" 80
src=$scratch/src
new_dir "$src"
{
  customer_header
  customer 'Abel; "Bau" & Söhne' 728000 728300 5 728390 'Ruft zurück; "dringend"' 0 728300
  customer 'Maier' 0 0 0 0 '' 2 $today
  customer "$name40" 1 2 31 $today "$comment80" 1 $today
} >"$src/fristwarte.KDB"
run "$src" --export-csv kunden.csv
expect_eq "export: exit code" "$rc" 0
expect_eq "export: report" "$out" "3 Kunden nach kunden.csv geschrieben."
expect_eq "export: no check" "$(grep -c "geprüft" "$scratch/out")" 0
csv=$src/kunden.csv
expect_eq "export: byte-order mark" "$(head -c 3 "$csv" | od -An -tx1)" " ef bb bf"
expect_eq "export: CR LF on every line" "$(grep -c $'\r$' "$csv")" 4
expect_eq "export: rows" "$(tail -c +4 "$csv" | tr -d '\r')" \
"Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am
\"Abel; \"\"Bau\"\" & Söhne\";1993-03-02;1993-12-27;\"Besuch, Muster\";1994-03-27;;\"Ruft zurück; \"\"dringend\"\"\";1993-12-27
Maier;;;/;;terminlos;;1994-03-05
\"Ölmühle Großkreutz; \"\"Überland\"\" GmbH & Co\";0000-01-01;0000-01-02;\"Besuch, Fax/Brief, Muster, Gespräch, ?\";1994-03-05;in Arbeit;\"Rückruf; sagt \"\"ja\"\"; später \"\"nein\"\" $(printf 'x%.0s' $(seq 46))\";1994-03-05"
run "$src" --export-csv /dev/full
expect_eq "export to a full disk" "$rc $err" "1 fristwarte: Fehler beim Schreiben von /dev/full: kein Platz auf dem Datenträger"
# A mistyped database name: nothing is made, and the line names the database.
files_before=$(ls "$src")
for option in --export-csv --export-ics; do
  run "$src" /F=TYPO "$option" typo.out
  expect_eq "$option from a missing database" "$rc $err" \
    "1 fristwarte: die Datenbank TYPO gibt es nicht ($src/TYPO.KDB fehlt); nichts exportiert."
  expect_eq "$option from a missing database: files" "$(ls "$src")" "$files_before"
done
run "$src" --export-csv -
expect_eq "export to standard output" "$(cat "$scratch/out" | md5sum)" "$(md5sum <"$csv")"
run "$src" --export-csv /dev/null
expect_eq "export to a device" "$rc $out" "0 3 Kunden nach /dev/null geschrieben."

# --- The appointments as a calendar, read back by an independent parser.
python=
for p in /usr/bin/python3 python3; do
  "$p" -c 'import icalendar' 2>/dev/null && { python=$p; break; }
done
if [ -z "$python" ]; then
  fail "calendar: python3-icalendar is missing"
else
  run "$src" --export-ics termine.ics
  expect_eq "calendar: exit code" "$rc" 0
  expect_eq "calendar: report" "$out" "2 Termine nach termine.ics geschrieben."
  events() {
    "$python" - "$1" <<'PY'
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
print(cal['VERSION'], cal.get('PRODID') is not None)
for e in cal.walk('VEVENT'):
    start = e.decoded('DTSTART')
    print('|'.join([str(e['UID']), type(start).__name__, start.isoformat(),
                    e.decoded('DTSTAMP').isoformat(), str(e['SUMMARY']),
                    str(e['DESCRIPTION']).replace('\n', '/n')]))
PY
  }
  expect_eq "calendar: events" "$(events "$src/termine.ics")" \
"2.0 True
$(printf %s ABELBAUSOEHNE | od -An -tx1 | tr -d ' \n').fristwarte@fristwarte|date|1994-03-27|1993-12-27T00:00:00+00:00|Abel; \"Bau\" & Söhne|Ruft zurück; \"dringend\"/nErgebnis: Besuch, Muster
$(printf %s OELMUEHLEGROSSKREUTZUEBERLANDGMBHCO | od -An -tx1 | tr -d ' \n').fristwarte@fristwarte|date|1994-03-05|1994-03-05T00:00:00+00:00|$name40|$comment80/nErgebnis: Besuch, Fax/Brief, Muster, Gespräch, ?/nZustand: in Arbeit"
  grep -q $'^DTSTART;VALUE=DATE:19940327\r$' "$src/termine.ics" || fail "calendar: no all-day DTSTART"
  run "$src" --export-ics -
  expect_eq "calendar: the same again" "$(md5sum <"$scratch/out")" "$(md5sum <"$src/termine.ics")"
fi

# --- Into an empty database: the same customer file apart from its stamp.
dst=$scratch/dst
new_dir "$dst"
run "$dst" --import-csv "$csv"
expect_eq "import: exit code" "$rc" 0
expect_eq "import: report" "$out" "3 Kunden hinzugefügt."
expect_eq "import: standard error" "$err" ""
expect_eq "import: customer file" "$(unstamped "$dst/fristwarte.KDB")" "$(unstamped "$src/fristwarte.KDB")"
expect_eq "import: customer file read-only" "$(stat -c %a "$dst/fristwarte.KDB")" 444
run "$dst"
grep -q "Datenbank wird geprüft" "$scratch/out" || fail "next start: no check: $out"

# --- Bad rows: one line each, nothing written.
sums=$(cd "$dst" && md5sum fristwarte.* | md5sum)
{
  printf '\xef\xbb\xbfName;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'
  printf 'Neu;;;;;;;\r\n'
  printf 'MAIER;;;;;;;\r\n'
  printf 'Termin;;;;31.2.1994;;;\r\n'
  printf 'Neu!;;;;;;;\r\n'
  printf '₹uro;;;;;;;\r\n'
} >"$scratch/bad.csv"
run "$dst" --import-csv "$scratch/bad.csv"
expect_eq "bad rows: exit code" "$rc" 1
expect_eq "bad rows: standard error" "$err" \
"fristwarte: Zeile 3: Kunde bereits in der Datenbank: »MAIER«
fristwarte: Zeile 4: Spalte \"nächster Termin\": kein Datum: »31.2.1994«
fristwarte: Zeile 5: Name wie in Zeile 2: »Neu!«
fristwarte: Zeile 6: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen"
expect_eq "bad rows: report" "$out" "Keine Kunden hinzugefügt: 4 fehlerhafte Zeilen."
expect_eq "bad rows: files untouched" "$(cd "$dst" && md5sum fristwarte.* | md5sum)" "$sums"
# One bad row is "1 fehlerhafte Zeile"; rows are numbered as a spreadsheet shows them, a line
# break inside quotes (which no comment may hold) beginning no new one.
{
  printf '\xef\xbb\xbfName;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'
  printf 'Zwei;;;;;;"erste\r\nzweite";\r\n'
} >"$scratch/one_bad.csv"
run "$dst" --import-csv "$scratch/one_bad.csv"
expect_eq "one bad row: report" "$rc $out" "1 Keine Kunden hinzugefügt: 1 fehlerhafte Zeile."
printf 'Termin;;;;31.2.1994;;;\r\n' >>"$scratch/one_bad.csv"
run "$dst" --import-csv "$scratch/one_bad.csv"
expect_eq "rows, not lines" "$(printf '%s\n' "$err" | cut -d: -f2 | tr '\n' ,)" " Zeile 2, Zeile 3,"
run "$dst" --import-csv "$scratch/fehlt.csv"
expect_eq "missing file" "$rc $err" "1 fristwarte: Fehler beim Lesen von $scratch/fehlt.csv: Datei nicht gefunden"

# --- /F= names the database; a comma file from standard input.
printf 'Name,1. Kontakt,letzter Kontakt,Ergebnis,nächster Termin,Zustand,Kommentar,bearbeitet am\nKomma,heute,,Muster,3 Wochen,,"a, b",\n' \
  >"$scratch/komma.csv"
(cd "$dst" && faketime '1994-03-05 10:00:00' ./fristwarte /F=ANDERE --import-csv - \
   <"$scratch/komma.csv" >"$scratch/out" 2>"$scratch/err")
expect_eq "/F= import: exit code" "$?" 0
expect_eq "/F= import: other database untouched" "$(cd "$dst" && md5sum fristwarte.* | md5sum)" "$sums"
run "$dst" /F=ANDERE --export-csv -
expect_eq "/F= export" "$(tail -n 1 "$scratch/out" | tr -d '\r')" \
  "Komma;1994-03-05;;Muster;1994-03-26;;\"a, b\";1994-03-05"

[ $failures -eq 0 ] || exit 1
echo "exchange: all checks passed"
