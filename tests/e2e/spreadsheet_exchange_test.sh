#!/usr/bin/env bash
# The customer exchange through a real spreadsheet: the CSV export opened by LibreOffice Calc
# headless as a fresh profile opens it (tab, comma and semicolon all separators, special numbers
# detected, German locale), saved back as CSV and imported into an empty database gives every
# name, kind, state and date unchanged (1944 and 2050 too); the xlsx export opened and saved the
# same way gives every cell unchanged, comments that look like numbers or formulas included. Files
# in the forms another spreadsheet saves (Windows-1252, UTF-16 with tabs, CR alone) and UTF-16
# without a byte-order mark import with their encoding named. Skipped (77) when LibreOffice is not installed.
#
# Usage: spreadsheet_exchange_test.sh PROGRAM
set -u
lo_pid=
stop_children() { [ -n "$lo_pid" ] && kill "$lo_pid" 2>/dev/null; }
. "$(dirname "$0")/console_lib.sh"
# The rows of a CSV export without the byte-order mark and the line ends.
rows() { tail -c +4 "$1" | tr -d '\r'; }
# The fields of a CSV export but its comments, one row a line, "|" between them.
without_comments() {
  python3 -c 'import csv, sys
for row in csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"):
    print("|".join(row[:6] + row[7:]))' "$1"
}

# --- Files in the forms spreadsheets save, which need no spreadsheet to make.
header='Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am'
forms=$scratch/forms
new_dir "$forms"
printf '%s\r\n"Müller, Jürgen";1944-01-01;01.01.2050;"Besuch, Gespräch";;;3,50 € „neu“;\r\n' \
  "$header" | iconv -f UTF-8 -t WINDOWS-1252 >"$scratch/ansi.csv"
printf '%s\r\nUnicode;5.3.1994;;Muster;;;;\r\n' "$header" | tr ';' '\t' |
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$scratch/unicode.txt"
printf '%s\rMac;1994-03-05;;/;;terminlos;;\r' "$header" >"$scratch/mac.csv"
# UTF-16 as other tools write it: without a byte-order mark.
printf '%s\r\nOhne;5.3.1994;;Muster;;;;\r\n' "$header" | iconv -f UTF-8 -t UTF-16LE >"$scratch/ohne.csv"
run "$forms" --import-csv "$scratch/ansi.csv"
expect_eq "Windows-1252" "$rc $out $err" \
  "0 1 Kunde hinzugefügt. fristwarte: $scratch/ansi.csv als Windows-1252 gelesen."
run "$forms" --import-csv "$scratch/unicode.txt"
expect_eq "UTF-16" "$rc $out $err" \
  "0 1 Kunde hinzugefügt. fristwarte: $scratch/unicode.txt als UTF-16 LE gelesen."
run "$forms" --import-csv "$scratch/ohne.csv"
expect_eq "UTF-16 without a mark" "$rc $out $err" \
  "0 1 Kunde hinzugefügt. fristwarte: $scratch/ohne.csv als UTF-16 LE gelesen."
run "$forms" --import-csv "$scratch/mac.csv"
expect_eq "CR alone" "$rc $out $err" "0 1 Kunde hinzugefügt. "
run "$forms" --export-csv -
expect_eq "forms: rows" "$(rows "$scratch/out" | tail -n +2)" \
"Mac;1994-03-05;;/;;terminlos;;1994-03-05
\"Müller, Jürgen\";1944-01-01;2050-01-01;\"Besuch, Gespräch\";;terminlos;\"3,50 EUR \"\"neu\"\"\";1994-03-05
Ohne;1994-03-05;;Muster;;terminlos;;1994-03-05
Unicode;1994-03-05;;Muster;;terminlos;;1994-03-05"
# A two-digit year is refused, never put into a century.
printf '%s\r\nAlt;1.1.44;;;;;;\r\n' "$header" >"$scratch/kurz.csv"
run "$forms" --import-csv "$scratch/kurz.csv"
expect_eq "two-digit year" "$rc $err" "1 fristwarte: Zeile 2: Spalte \"1. Kontakt\": Jahr mit zwei \
Ziffern: »1.1.44« (das Jahrhundert wird nicht geraten: die Spalte im Tabellenprogramm mit \
vierstelligen Jahren formatieren, TT.MM.JJJJ oder JJJJ-MM-TT)"

if ! command -v soffice >/dev/null; then
  [ $failures -eq 0 ] || exit 1
  echo "SKIPPED: soffice is not installed (Debian package libreoffice-calc)" >&2
  exit 77
fi

# calc IN OUTDIR INFILTER OUTFILTER: LibreOffice converts IN in a profile of its own.
calc() {
  mkdir -p "$2"
  HOME=$scratch soffice --headless --norestore -env:UserInstallation="file://$scratch/lo" \
    --infilter="$3" --convert-to "$4" --outdir "$2" "$1" >"$scratch/lo.out" 2>&1 &
  lo_pid=$!
  wait "$lo_pid" || fail "soffice $1: $(cat "$scratch/lo.out")"
  lo_pid=
}

# --- A customer file with what spreadsheets split, shift or guess.
src=$scratch/src
new_dir "$src"
{
  printf '\xef\xbb\xbf%s\r\n' "$header"
  printf '"Müller, Jürgen";1944-01-01;2050-01-01;"Besuch, Gespräch";1994-03-26;;"3,5 DM";1994-03-05\r\n'
  printf '"Zweig; Emil";2050-12-31;1944-12-31;Muster;;terminlos;00123;1994-03-01\r\n'
  printf "\"'=SUMME(1;2)\";0094-06-05;1900-02-28;/;2500-12-31;in Arbeit;1.000;1994-03-05\r\n"
  printf '" Blank vorn";1.3.1900;;"Fax/Brief, Muster";;terminlos;50%%;1999-12-31\r\n'
  printf "Rechnung;2000-03-01;2100-03-01;/;2000-01-01;;'=HYPERLINK(\"x\");1994-03-05\r\n"
  printf "'-Strich;;;/;;terminlos;'@Ende;1994-03-05\r\n"
} >"$scratch/quelle.csv"
run "$src" --import-csv "$scratch/quelle.csv"
expect_eq "fixture import" "$rc $out $err" "0 6 Kunden hinzugefügt. "
run "$src" --export-csv kunden.csv
expect_eq "export" "$rc" 0

# A fresh profile takes tab, comma and semicolon as separators and detects special numbers.
calc "$src/kunden.csv" "$scratch/calc" 'CSV:9/44/59,34,76,1,,1031,false,true' \
  'csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,false,true,true'
dst=$scratch/dst
new_dir "$dst"
run "$dst" --import-csv "$scratch/calc/kunden.csv"
expect_eq "saved by the spreadsheet: import" "$rc $out $err" "0 6 Kunden hinzugefügt. "
run "$dst" --export-csv kunden.csv
# Comments that look like numbers are the spreadsheet's guess, which no CSV can stop.
expect_eq "saved by the spreadsheet: names, dates, kinds, states" \
  "$(without_comments "$dst/kunden.csv")" "$(without_comments "$src/kunden.csv")"
expect_eq "saved by the spreadsheet: 1944 and 2050" \
  "$(rows "$dst/kunden.csv" | grep -c '1944-01-01;2050-01-01\|2050-12-31;1944-12-31')" 2

# --- The xlsx export: nothing guessed, every cell back as it was, comments included.
run "$src" --export-xlsx kunden.xlsx
expect_eq "xlsx export" "$rc $out $err" "0 6 Kunden nach kunden.xlsx geschrieben. "
# Text cells that begin with "=", "-" or "@" are text, never formulas; the header row is frozen
# and bold, the autofilter covers the table, dates are shown TT.MM.JJJJ.
expect_eq "xlsx: sheet" "$(python3 -c 'import re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
sheet = book.read("xl/worksheets/sheet1.xml").decode()
styles = book.read("xl/styles.xml").decode()
print(sheet.count("<f>"), re.findall(r"<pane [^>]*>", sheet), re.findall(r"<autoFilter [^>]*>", sheet),
      "<b/>" in styles, re.findall(r"formatCode=\"[^\"]*\"", styles))' "$src/kunden.xlsx")" \
  "0 ['<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>'] \
['<autoFilter ref=\"A1:H7\"/>'] True ['formatCode=\"DD.MM.YYYY\"']"
calc "$src/kunden.xlsx" "$scratch/calc_xlsx" 'Calc MS Excel 2007 XML' \
  'csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,false,true,true'
xdst=$scratch/xdst
new_dir "$xdst"
run "$xdst" --import-csv "$scratch/calc_xlsx/kunden.csv"
expect_eq "xlsx saved as CSV: import" "$rc $out $err" "0 6 Kunden hinzugefügt. "
run "$xdst" --export-csv kunden.csv
expect_eq "xlsx saved as CSV: every field" "$(rows "$xdst/kunden.csv")" "$(rows "$src/kunden.csv")"
# The spreadsheet shows dates as dates in the German form, and the text cells as written.
expect_eq "xlsx: as the spreadsheet shows it" \
  "$(grep -a '^Rechnung\|^ Blank\|^"Zweig' "$scratch/calc_xlsx/kunden.csv" | tr -d '\r')" \
" Blank vorn;01.03.1900;;Fax/Brief, Muster;;terminlos;50%;31.12.1999
Rechnung;01.03.2000;01.03.2100;/;01.01.2000;;\"'=HYPERLINK(\"\"x\"\")\";05.03.1994
\"Zweig; Emil\";31.12.2050;31.12.1944;Muster;;terminlos;00123;01.03.1994"

[ $failures -eq 0 ] || exit 1
echo "spreadsheet exchange: all checks passed"
