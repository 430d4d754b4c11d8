#!/usr/bin/env bash
# The libraries that only the exports and the calendar publishing write with (libical,
# libxlsxwriter, libcurl) are loaded when such a run needs them: the program is not linked with
# them, a start and the check run without them, the exports still work, and a library that cannot
# be loaded is a German line and exit code 1 of the operation that needed it, with nothing
# written. A library is hidden from a run by mounting an empty file over it in a mount namespace
# of the run alone; skipped (77) where no namespace can be made.
#
# Usage: libraries_at_run_time_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"

# --- The program names none of them as a library it needs.
needed=$(readelf -d "$program" | grep NEEDED)
for soname in libcurl libical libxlsxwriter; do
  grep -q "\[$soname\." <<<"$needed" && fail "the program is linked with $soname"
done
grep -q '\[libncursesw\.' <<<"$needed" || fail "readelf shows no libncursesw: $needed"

# A database of one customer with an appointment.
db=$scratch/db
new_dir "$db"
one_customer_csv Abel "$scratch/one.csv"
run "$db" --import-csv "$scratch/one.csv"
expect_eq "import" "$rc $out" "0 1 Kunde hinzugefügt."

# --- With every library there, the exports work.
run "$db" --export-ics termine.ics
expect_eq "calendar export" "$rc $out" "0 1 Termin nach termine.ics geschrieben."
grep -q $'^BEGIN:VEVENT\r$' "$db/termine.ics" || fail "calendar export: no event"
run "$db" --export-xlsx kunden.xlsx
expect_eq "workbook export" "$rc $out" "0 1 Kunde nach kunden.xlsx geschrieben."
expect_eq "workbook export: a zip file" "$(head -c 2 "$db/kunden.xlsx")" "PK"
rm -f "$db/termine.ics" "$db/kunden.xlsx"

# --- Hidden libraries.
# library_file SONAME: the file the loader opens for the soname.
library_file() { ldconfig -p | awk -v s="$1" '$1 == s { print $NF; exit }'; }
# hidden "SONAME..." DIR ARGS...: run DIR ARGS... with the files of the sonames covered by an
# empty file, in a mount namespace of this run alone.
hidden() {
  local sonames=$1 where=$2 covers= soname file
  shift 2
  for soname in $sonames; do
    file=$(library_file "$soname")
    [ -n "$file" ] || { fail "ldconfig does not know $soname"; return; }
    covers+="mount --bind /dev/null $(readlink -f "$file") && "
  done
  (cd "$where" && unshare --mount sh -c "${covers}exec \"\$0\" \"\$@\"" \
     faketime '1994-03-05 10:00:00' ./fristwarte "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
unshare --mount sh -c 'mount --bind /dev/null /dev/null' 2>/dev/null ||
  { echo "no mount namespace here: skipped"; exit 77; }
ical=$(library_file libical.so.3)
[ -n "$ical" ] || { fail "ldconfig does not know libical.so.3"; exit 1; }

# Without any of them the program starts and checks as it does with them: the same report, the
# same lines on standard error, the same exit code as a check of a copy of the database.
cp -a "$db" "$scratch/copy"
run "$scratch/copy" /CHECK
with="$rc|$out|$err"
hidden "libical.so.3 libxlsxwriter.so.4 libcurl.so.4" "$db" /CHECK
expect_eq "check without the libraries" "$rc|$out|$err" "$with"
grep -q "Mahnung" <<<"$out" || fail "check without the libraries: no report: $out"

# Each operation without its library: the line names the library file and the loader's reason,
# exit code 1, and nothing written, to a file or to standard output.
files_before=$(ls "$db")
while IFS='|' read -r sonames args want; do
  hidden "$sonames" "$db" $args
  expect_eq "$args without $sonames: exit code" "$rc" 1
  case $err in
    "$want"*")."|"$want"*"); nichts übertragen.") ;;
    *) fail "$args without $sonames: expected [$want...], got [$err]" ;;
  esac
  expect_eq "$args without $sonames: standard output" "$out" ""
  expect_eq "$args without $sonames: files" "$(ls "$db")" "$files_before"
done <<'CASES'
libical.so.3|--export-ics termine.ics|fristwarte: kein Export nach termine.ics: libical.so.3 fehlt (
libical.so.3|--export-ics -|fristwarte: kein Export nach (Standardausgabe): libical.so.3 fehlt (
libxlsxwriter.so.4|--export-xlsx kunden.xlsx|fristwarte: kein Export nach kunden.xlsx: libxlsxwriter.so.4 fehlt (
libcurl.so.4|--sync-caldav http://127.0.0.1:9/termine/|fristwarte: Kalender-Veröffentlichung nicht möglich: libcurl.so.4 fehlt (
libical.so.3|--sync-caldav http://127.0.0.1:9/termine/|fristwarte: Kalender-Veröffentlichung nicht möglich: libical.so.3 fehlt (
CASES

# The library that is there still serves its export while another one is hidden.
hidden "libical.so.3 libcurl.so.4" "$db" --export-xlsx kunden.xlsx
expect_eq "workbook export without libical" "$rc $out" "0 1 Kunde nach kunden.xlsx geschrieben."

[ $failures -eq 0 ] || exit 1
echo "libraries at run time: all checks passed"
