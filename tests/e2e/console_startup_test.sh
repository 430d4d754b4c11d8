#!/usr/bin/env bash
# The console phase of the real program, without a terminal and with the date fixed: the first
# run in an empty directory, the check decision (/CHECK, a changed customer file, a deleted list
# file), the report, the database name from /F, the information lines of "/?", the customer
# file left read-only, and a second program on the same database.
#
# Usage: console_startup_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"

dir=$scratch/db
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
# Runs the program in the database directory on the fixed day; stdout, stderr and the exit code
# go to out, err and rc.
run() {
  (cd "$dir" && faketime '2024-03-04 10:00:00' ./fristwarte "$@" </dev/null >"$scratch/out" \
     2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
size() { stat -c %s "$1"; }
i32() { od -An -td4 -j"$2" -N4 "$1" | tr -d ' '; }
stamp() { od -An -tx1 -j"$2" -N8 "$1"; }
# A record: name, next appointment, state, edit date.
record() {
  perl -e 'my ($n, $next, $st, $ed) = @ARGV;
    print pack("v C a40 l< l< v l< C a80 C l< a32", 0, length($n), $n, 0, 0, 0, $next, 0, "",
               $st, $ed, "");' "$@"
}
no_terminal='Fristwarte: kein Terminal - die Vollbild-Oberfläche braucht eines; Ende nach dem Bericht.'
none_due='Fristwarte hat keine zu bearbeitenden Termine gefunden.'
checking='Datenbank wird geprüft...'

# --- First run in an empty directory.
run
expect_eq "first run: exit code" "$rc" 0
expect_eq "first run: report" "$out" "$none_due"
expect_eq "first run: standard error" "$err" "$no_terminal"
expect_eq "first run: sizes" "$(size "$dir/fristwarte.KDB") $(size "$dir/fristwarte.KMT") \
$(size "$dir/fristwarte.KET") $(size "$dir/fristwarte.KHT")" "27 29 36 32"
kdb_stamp=$(stamp "$dir/fristwarte.KDB" 19)
expect_eq "first run: KMT stamp" "$(stamp "$dir/fristwarte.KMT" 21)" "$kdb_stamp"
expect_eq "first run: KET stamp" "$(stamp "$dir/fristwarte.KET" 28)" "$kdb_stamp"
expect_eq "first run: KHT stamp" "$(stamp "$dir/fristwarte.KHT" 24)" "$kdb_stamp"
expect_eq "first run: header" "$(head -c 18 "$dir/fristwarte.KDB")" "Kundendatenbank V1"
expect_eq "first run: header end" "$(od -An -tx1 -j18 -N1 "$dir/fristwarte.KDB")" " 1a"
today=$(i32 "$dir/fristwarte.KDB" 19)
# The settings file: only the database name block was written, zeros up to its Infoblock.
ini=$dir/fristwarte.INI
expect_eq "settings: size" "$(size "$ini")" 3989
expect_eq "settings: header" "$(head -c 19 "$ini")" "Fristwarte INI-File"
expect_eq "settings: name entry" "$(od -An -tx1 -j3730 -N14 "$ini" | tr -s ' ')" \
  " 01 00 01 0a 66 72 69 73 74 77 61 72 74 65"
expect_eq "settings: gap is zero" "$(head -c 3730 "$ini" | tail -c +257 | tr -d '\0' | wc -c)" 0
expect_eq "read-only customer file" "$(stat -c %A "$dir/fristwarte.KDB")" "-r--r--r--"
[ -w "$dir/fristwarte.KMT" ] || fail "the dunning file should stay writable"

# --- /CHECK without a check so far: the check runs and stores today as LastCheck.
run /CHECK
expect_eq "/CHECK: report" "$out" "$checking
$none_due"
expect_eq "/CHECK: LastCheck" "$(i32 "$ini" 281)" "$today"

# --- A changed customer file triggers the check without /CHECK.
{
  printf 'Kundendatenbank V1\032'
  perl -e 'print pack("l< l<", 1000, 42)'
  record "Abel" $((today - 5)) 0 0         # missed by 5 days: dunning notice
  record "Bode" $((today + 2)) 0 0         # in two days: reminder
  record "Cohn" 0 2 $((today - 100))       # untouched for 100 days: notice
  record "Dorn" $((today + 30)) 0 0        # not due
} >"$scratch/kdb"
rm -f "$dir/fristwarte.KDB"
cp "$scratch/kdb" "$dir/fristwarte.KDB"
four_lines='Fristwarte hat zu bearbeitende Termine gefunden:
  1 Mahnungen
  1 Erinnerungen
  1 Hinweise'
run
expect_eq "changed file: report" "$out" "$checking
$four_lines"
expect_eq "changed file: lists" "$(size "$dir/fristwarte.KMT") $(size "$dir/fristwarte.KET") \
$(size "$dir/fristwarte.KHT")" "204 211 207"
expect_eq "changed file: list stamp" "$(stamp "$dir/fristwarte.KMT" 21)" \
  "$(stamp "$dir/fristwarte.KDB" 19)"
cmp -s "$dir/fristwarte.KDB" "$scratch/kdb" || fail "the check must not rewrite the customer file"

# --- A second /CHECK on the same day reports from the stored lists.
run /CHECK
expect_eq "second /CHECK: report" "$out" "$four_lines"

# --- A list file deleted between runs gets a new stamp, and the check runs.
rm -f "$dir/fristwarte.KHT"
run
expect_eq "deleted list: report" "$out" "$checking
$four_lines"
expect_eq "deleted list: size" "$(size "$dir/fristwarte.KHT")" 207

# --- /F names the database for this run only; a 9-character value is ignored.
ini_before=$(md5sum <"$ini")
run /F=kunden
expect_eq "/F: report" "$out" "$none_due"
# The name is taken as typed: a file name on this host keeps its letter case.
[ -f "$dir/kunden.KDB" ] && [ -f "$dir/kunden.KHT" ] || fail "/F=kunden should open kunden.*"
[ -e "$dir/KUNDEN.KDB" ] && fail "/F=kunden must not open KUNDEN.*"
expect_eq "/F: settings unchanged" "$(md5sum <"$ini")" "$ini_before"
run /F=NEUNZEICH
expect_eq "/F 9 characters: report" "$out" "$four_lines"
[ -e "$dir/NEUNZEICH.KDB" ] && fail "a 9-character /F value must be ignored"

# --- "/?": every line in order (the heap figures vary).
run "/?"
expect_eq "/?: exit code" "$rc" 0
sed -E 's/(Divers.UNI +)-?[0-9]+ Byte/\1N Byte/; s/^Differenz -?[0-9]+ Byte/Differenz N Byte/' \
  "$scratch/out" >"$scratch/info"
cat >"$scratch/info_want" <<WANT
Unit Divers                     Ver. 2.11  Texte, Parameter, Uhr, System
Parameter /PATCH bei RTE105 (Coprozessorfehler)
Parameter /no87 erzwingt INF=1E1000, NAN=-123456789.0
$dir/fristwarte aktiv
TempDir=$dir/
System unbekannt 80486/80487
Unit Datum                      Ver. 1.16  Kalender, Fristen, Zeiten
Unit _Heap                      Ver. 1.00  Heapreservierung
Unit File                       Ver. 1.12  Dateien und Attribute
Unit Setup                      Ver. 2.25  Setupdatei und Datensatzdateien
Unit Devices                    Ver. 1.00  Drucker LPT1
Fristwarte            Ver. 0.70   14.12.1994   Terminverwaltung mit Mahnungen, Erinnerungen und Hinweisen
Größe der Datenbankeinträge 175 Byte pro Kunde
interactive mode
Kommandozeilen-Parameter:
/CHECK für AutoCheck    /? für Infos    /F=<Datenbankname> 

nächster Check am 9.3.2024 vorgesehen
$four_lines
freier Heap bei Eintritt in Divers.UNI  N Byte
freier Heap bei Austritt aus Divers.UNI N Byte
Differenz N Byte
WANT
if [ "$(uname -m)" != x86_64 ]; then
  sed -i 's|^System .*|System unbekannt unbekannt/unbekannt|' "$scratch/info_want"
fi
diff "$scratch/info_want" "$scratch/info" >/dev/null ||
  fail "/? lines differ: $(diff "$scratch/info_want" "$scratch/info")"

# --- The customer file is read-only after every run, and a read-only one is used as it is.
expect_eq "read-only after the runs" "$(stat -c %A "$dir/fristwarte.KDB")" "-r--r--r--"

# --- A second program on the same database stops before it touches anything.
listing() { (cd "$dir" && ls -l --time-style=+%s.%N -I fristwarte.LCK . | md5sum); }
before=$(listing)
sums=$(cd "$dir" && md5sum fristwarte.* | md5sum)
(
  flock -x 9
  cd "$dir" && faketime '2024-03-04 10:00:00' ./fristwarte /CHECK </dev/null >"$scratch/out" \
    2>"$scratch/err"
  echo $? >"$scratch/rc"
) 9>"$dir/fristwarte.LCK"
expect_eq "locked: exit code" "$(cat "$scratch/rc")" 1
grep -q "wird bereits von einem anderen" "$scratch/out" || fail "locked: no message: $(cat "$scratch/out")"
grep -q "Datenbank wird" "$scratch/out" && fail "locked: the program went on"
expect_eq "locked: files untouched" "$(cd "$dir" && md5sum fristwarte.* | md5sum)" "$sums"
expect_eq "locked: no new names or times" "$(listing)" "$before"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "console start-up: all checks passed"
