#!/usr/bin/env bash
# Hostile and careless CSV files and customer files on the real program without a terminal, the
# date fixed: a name holding the code page's glyphs for ESC and BEL ("←]0;PWNED•"), a comment with
# "←[6n" and a 10 MB name are refused with short messages, and no ESC or BEL of theirs reaches
# standard output or standard error; names and comments a spreadsheet would run as formulas are
# exported behind an apostrophe and come back unchanged; deadlines that lead out of the calendar
# («99999 Jahre») are refused, «nie» stays the standard deadline as every word beginning with N;
# the calendar export leaves out an appointment past the calendar.
#
# Usage: hostile_csv_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
# The control bytes but CR and LF in a file, as octal dump lines (empty when there are none).
controls() { LC_ALL=C tr -d '\040-\377\r\n' <"$1" | od -An -c; }
header='\xef\xbb\xbfName;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'

# --- Glyphs that are control bytes in the code page, and a huge name.
db=$scratch/db
new_dir "$db"
run "$db" --import-csv /dev/null  # creates the empty database
sums=$(cd "$db" && md5sum fristwarte.* | md5sum)
{
  printf "$header"
  printf '←]0;PWNED•;;;;;;;\r\n'
  printf 'Kunde;;;;;;←[6n;\r\n'
  printf '←[6n←]0;PWNED•%s;;;;;;;\r\n' "$(printf 'x%.0s' $(seq 40))"
  printf 'Haus⌂;;;;;;;\r\n'
  head -c 10000000 /dev/zero | tr '\0' 'n'
  printf ';;;;;;;\r\n'
  printf 'Lang;;;←[6n%s;;;;\r\n' "$(printf 'y%.0s' $(seq 60))"
} >"$scratch/hostile.csv"
run "$db" --import-csv "$scratch/hostile.csv"
expect_eq "hostile: exit code" "$rc" 1
expect_eq "hostile: standard error" "$err" \
"fristwarte: Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen
fristwarte: Zeile 3: Spalte \"Kommentar\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen
fristwarte: Zeile 4: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen
fristwarte: Zeile 5: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen
fristwarte: Zeile 6: Name länger als 40 Zeichen: »$(printf 'n%.0s' $(seq 40))...«
fristwarte: Zeile 7: Spalte \"Ergebnis\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen"
expect_eq "hostile: report" "$out" "Keine Kunden hinzugefügt: 6 fehlerhafte Zeilen."
expect_eq "hostile: no control bytes on standard error" "$(controls "$scratch/err")" ""
expect_eq "hostile: no control bytes on standard output" "$(controls "$scratch/out")" ""
expect_eq "hostile: files untouched" "$(cd "$db" && md5sum fristwarte.* | md5sum)" "$sums"

# --- Names and comments a spreadsheet would run: exported behind an apostrophe, and back.
src=$scratch/src
new_dir "$src"
{
  customer_header
  customer '=1+2' 0 0 0 728389 '+49 30 1234' 0 $today
  customer "'=eigenes Apostroph" 0 0 0 0 "''-zwei" 2 $today
  customer '@Ende' 0 0 0 0 '-' 2 $today
  customer "'normal" 0 0 0 0 '=HYPERLINK("http://x";"klick")' 2 $today
  customer '-Strich' 0 0 0 0 '@SUMME(A1:A9)' 2 $today
} >"$src/fristwarte.KDB"
run "$src" --export-csv kunden.csv
expect_eq "formulas: export" "$rc $out" "0 5 Kunden nach kunden.csv geschrieben."
expect_eq "formulas: rows" "$(tail -c +4 "$src/kunden.csv" | tr -d '\r' | tail -n +2)" \
"'=1+2;;;/;1994-03-26;;'+49 30 1234;1994-03-05
''=eigenes Apostroph;;;/;;terminlos;'''-zwei;1994-03-05
'@Ende;;;/;;terminlos;'-;1994-03-05
'normal;;;/;;terminlos;\"'=HYPERLINK(\"\"http://x\"\";\"\"klick\"\")\";1994-03-05
'-Strich;;;/;;terminlos;'@SUMME(A1:A9);1994-03-05"
# No cell of the file begins with a character a spreadsheet runs.
expect_eq "formulas: no cell a spreadsheet runs" \
  "$(tail -c +4 "$src/kunden.csv" | tr -d '\r' | tr ';' '\n' | grep -c '^"\?[-=+@]')" 0
dst=$scratch/dst
new_dir "$dst"
run "$dst" --import-csv "$src/kunden.csv"
expect_eq "formulas: import" "$rc $out $err" "0 5 Kunden hinzugefügt. "
expect_eq "formulas: the same customer file" "$(unstamped "$dst/fristwarte.KDB")" \
  "$(unstamped "$src/fristwarte.KDB")"

# --- Readings that would accept nonsense; the ones the dialogs define still read.
{
  printf "$header"
  printf 'Fern;;;;99999 Jahre;;;\r\n'
  printf 'Alt;;;;;;;-2000 Jahre\r\n'
} >"$scratch/nonsense.csv"
run "$db" --import-csv "$scratch/nonsense.csv"
expect_eq "nonsense: exit code" "$rc" 1
expect_eq "nonsense: standard error" "$err" \
"fristwarte: Zeile 2: Spalte \"nächster Termin\": kein Datum: »99999 Jahre«
fristwarte: Zeile 3: Spalte \"bearbeitet am\": kein Datum: »-2000 Jahre«"
expect_eq "nonsense: files untouched" "$(cd "$db" && md5sum fristwarte.* | md5sum)" "$sums"
{
  printf "$header"
  printf 'Naechst;;;;nächster;;;\r\n'
  printf 'N;;;;n;;;\r\n'
  printf 'Nie;;;;nie;;;\r\n'
  printf 'Weit;;;;500 Jahre;;;\r\n'
} >"$scratch/sense.csv"
run "$db" --import-csv "$scratch/sense.csv"
expect_eq "sense: import" "$rc $out $err" "0 4 Kunden hinzugefügt. "
run "$db" --export-csv -
expect_eq "sense: appointments" "$(tail -n +2 "$scratch/out" | cut -d';' -f1,5 | tr -d '\r')" \
"N;1994-03-26
Naechst;1994-03-26
Nie;1994-03-26
Weit;2493-11-02"

# --- The calendar holds only dates a calendar program reads.
cal=$scratch/cal
new_dir "$cal"
{
  customer_header
  customer 'Bald' 0 0 0 728389 '' 0 $today
  customer 'Fern' 0 0 0 $((today + 99999 * 365)) '' 0 $today
} >"$cal/fristwarte.KDB"
run "$cal" --export-ics termine.ics
expect_eq "calendar: report" "$rc $out" "0 1 Termin nach termine.ics geschrieben."
expect_eq "calendar: start dates" "$(grep '^DTSTART' "$cal/termine.ics" | tr -d '\r')" \
  "DTSTART;VALUE=DATE:19940326"
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import icalendar' 2>/dev/null; then
    "$p" -c 'import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
print([str(e.decoded("DTSTART")) for e in cal.walk("VEVENT")])' "$cal/termine.ics" \
      >"$scratch/py" 2>&1
    expect_eq "calendar: read by a parser" "$(cat "$scratch/py")" "['1994-03-26']"
    break
  fi
done

[ $failures -eq 0 ] || exit 1
echo "hostile_csv: all checks passed"
