#!/usr/bin/env bash
# Database names the program cannot use, in the console phase of the real program without a
# terminal and with the date fixed: /F= with more than 8 characters or with "." or ".." is ignored
# with one line on standard error; a name stored in the settings file that would be a path ("/"
# at its start, "../../ab") or a directory falls back to the program's own database with one
# console line, is replaced in the settings file, and no file appears outside the directory; an
# export to standard output gives that line on standard error, never inside the export.
#
# Usage: console_database_name_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"

dir=$scratch/a/b/db
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
run() {
  (cd "$dir" && faketime '2024-03-04 10:00:00' ./fristwarte "$@" </dev/null >"$scratch/out" \
     2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
ini=$dir/fristwarte.INI
name_at=3733  # the database name block's counted string in the settings file
stored_name() { perl -e 'open my $f, "<", $ARGV[0] or die; seek $f, $ARGV[1], 0; read $f, my $b, 256;
  print substr($b, 1, ord $b)' "$ini" "$name_at"; }
store_name() { perl -e 'open my $f, "+<", $ARGV[0] or die; seek $f, $ARGV[1], 0;
  print $f pack("C a255", length $ARGV[2], $ARGV[2])' "$ini" "$name_at" "$1"; }
# Files other than the runs' output beside the database directory or above it.
files_outside() {
  find "$scratch" -path "$dir" -prune -o -type f ! -path "$scratch/out" ! -path "$scratch/err" -print | wc -l
}
no_terminal='Fristwarte: kein Terminal - die Vollbild-Oberfläche braucht eines; Ende nach dem Bericht.'
none_due='Fristwarte hat keine zu bearbeitenden Termine gefunden.'

run
expect_eq "first run: exit code" "$rc" 0
expect_eq "first run: stored name" "$(stored_name)" "fristwarte"
settings=$(md5sum <"$ini")

# --- /F= values that are ignored, each said in one line on standard error.
while IFS='|' read -r arg line; do
  run "$arg"
  expect_eq "$arg: exit code" "$rc" 0
  expect_eq "$arg: report" "$out" "$none_due"
  expect_eq "$arg: standard error" "$err" "$line
$no_terminal"
  expect_eq "$arg: settings unchanged" "$(md5sum <"$ini")" "$settings"
done <<'CASES'
/F=NEUNZEICH|/F=NEUNZEICH ignoriert: ein Datenbankname hat höchstens 8 Zeichen.
/f=viel_zu_lang|/F=viel_zu_lang ignoriert: ein Datenbankname hat höchstens 8 Zeichen.
/F=..|/F=.. ignoriert: "." und ".." sind Verzeichnisse.
CASES
ls "$dir" | grep -qv "^fristwarte" && fail "/F=: files of another name: $(ls "$dir")"
expect_eq "/F=: nothing outside" "$(files_outside)" 0

# --- Stored names the program cannot use.
while IFS='|' read -r stored reason; do
  store_name "$stored"
  run
  expect_eq "stored $stored: exit code" "$rc" 0
  expect_eq "stored $stored: report" "$out" "Gespeicherter Datenbankname \"$stored\" unbrauchbar ($reason), es gilt \"fristwarte\".
$none_due"
  expect_eq "stored $stored: replaced" "$(stored_name)" "fristwarte"
  expect_eq "stored $stored: nothing outside" "$(files_outside)" 0
  run
  expect_eq "stored $stored: next start" "$out" "$none_due"
done <<CASES
../../ab|"/" trennt Verzeichnisse
$scratch/a/x|"/" trennt Verzeichnisse
..|"." und ".." sind Verzeichnisse
CASES
expect_eq "settings as after the first run" "$(md5sum <"$ini")" "$settings"

# --- An export to standard output keeps the line about a stored name out of the export.
store_name "../../ab"
run --export-csv -
expect_eq "export to standard output: exit code" "$rc" 0
expect_eq "export to standard output: only the export" "$(head -c 7 "$scratch/out" | od -An -c | tr -s ' ')" \
  " 357 273 277 N a m e"
grep -q "unbrauchbar" "$scratch/out" && fail "export to standard output: the line is in the export"
expect_eq "export to standard output: the line on standard error" "$err" \
  "Gespeicherter Datenbankname \"../../ab\" unbrauchbar (\"/\" trennt Verzeichnisse), es gilt \"fristwarte\"."
expect_eq "export to standard output: replaced" "$(stored_name)" "fristwarte"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "console database names: all checks passed"
