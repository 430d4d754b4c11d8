#!/usr/bin/env bash
# An export never writes the program's own files, on the real program without a terminal and
# with the date fixed: an export onto each of them (the open database's four files, its lock,
# the safety copies and temporary names, the files of another database beside it, the settings
# file, its lock and its temporary files, the program, its help file), by its name, by a hard
# link in another directory, by a path through "..", by a symbolic link, and through standard
# output, ends with exit code 1 and one line on standard error, and leaves every file as it
# was, byte for byte. An export onto a symbolic link to an ordinary file writes that file and
# keeps the link; a link to nothing is refused.
#
# Usage: export_target_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
unset XDG_DATA_HOME
# The date is fixed by the time library itself: the faketime wrapper's semaphore can clash with
# another test's run that has the same process number.
faketime_lib=$(faketime_library) || exit 1

# A copy of the program with a help file beside it, so that an export that went onto them
# would damage nothing outside this test; the database lies beside a link to it.
bin=$scratch/bin
dir=$scratch/db
other=$scratch/other
mkdir -p "$bin" "$dir" "$dir/sub" "$other"
cp "$program" "$bin/fristwarte"
printf 'help\n' >"$bin/fristwarte.HLP"
ln -s "$bin/fristwarte" "$dir/fristwarte"

# run ARGS...: the program in $dir on Saturday 5 March 1994; rc, out, err.
run() {
  (cd "$dir" && env "LD_PRELOAD=$faketime_lib" "FAKETIME=@1994-03-05 10:00:00" \
     FAKETIME_DONT_FAKE_MONOTONIC=1 ./fristwarte "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# Every name in the directories with its kind, and the bytes of each regular file.
snapshot() {
  (cd "$scratch" && find bin db other -printf '%p %y %l\n' | sort &&
     find bin db other -type f -exec md5sum {} + | sort)
}
fresh_database() {
  chmod -R u+w "$dir" "$other"
  find "$dir" -mindepth 1 ! -name fristwarte ! -name sub -exec rm -rf {} +
  find "$dir/sub" "$other" -mindepth 1 -exec rm -rf {} +
  {
    customer_header
    record Abel $today 0 $today
    record Maier 0 2 $today
  } >"$dir/fristwarte.KDB"
  run
  [ "$rc" == 0 ] || fail "the first start failed: $rc $out $err"
  # The files of a second database, and a temporary file another program may have left of the
  # settings file.
  cp "$dir/fristwarte.KMT" "$dir/ANDERE.KMT"
  printf 'x' >"$dir/fristwarte.INI~4711~neu"
}

# refused LABEL TARGET WHAT: an export to TARGET (as given, from $dir) is refused, naming WHAT.
cases=0
refused() {
  local before
  before=$(snapshot)
  for option in --export-csv --export-ics; do
    run "$option" "$2"
    expect_eq "$1 ($option): exit code" "$rc" 1
    expect_eq "$1 ($option): standard error" "$err" "fristwarte: kein Export nach $2: das ist $3."
    expect_eq "$1 ($option): standard output" "$out" ""
    expect_eq "$1 ($option): files" "$(snapshot)" "$before"
    cases=$((cases + 1))
  done
}

fresh_database
# name WHAT: the files that are there, each by four spellings.
while read -r name what; do
  [ -e "$dir/$name" ] || { fail "fixture: $name is missing"; continue; }
  refused "$name by name" "$name" "$what"
  refused "$name through .." "sub/../$name" "$what"
  ln "$(readlink -f "$dir/$name")" "$other/link-$name"
  refused "$name by a hard link" "$other/link-$name" "$what"
  ln -s "../$name" "$dir/sub/link-$name"
  refused "$name by a symbolic link" "sub/link-$name" "$what"
done <<'EOF'
fristwarte.KDB die Kundendatei der Datenbank
fristwarte.KMT eine Terminliste der Datenbank
fristwarte.KET eine Terminliste der Datenbank
fristwarte.KHT eine Terminliste der Datenbank
fristwarte.LCK die Sperrdatei der Datenbank
fristwarte.INI die Einstellungsdatei von Fristwarte
fristwarte.INI.LCK die Sperrdatei der Einstellungen
fristwarte.INI~4711~neu eine Temporärdatei der Einstellungen
ANDERE.KMT eine Datei einer Fristwarte-Datenbank
fristwarte das Programm Fristwarte
EOF
# The program file and its help file, as the system loaded them.
refused "the program file" "$bin/fristwarte" "das Programm Fristwarte"
refused "the help file" "$bin/fristwarte.HLP" "die Hilfedatei von Fristwarte"
refused "the help file by a symbolic link" "$bin/../db/sub/../../bin/fristwarte.HLP" \
  "die Hilfedatei von Fristwarte"
# Names that are not there between runs: a start would take (or stop on) what an export left.
while read -r name what; do
  refused "$name by name" "$name" "$what"
  refused "$name through .." "sub/../$name" "$what"
  ln -s "../$name" "$dir/sub/dangling-$name"
  refused "$name by a symbolic link to it" "sub/dangling-$name" "$what"
done <<'EOF'
fristwarte.$DB eine Sicherungskopie der Datenbank
fristwarte.$HT eine Sicherungskopie der Datenbank
fristwarte.KDB~neu eine Temporärdatei der Datenbank
fristwarte.$MT~neu eine Temporärdatei der Datenbank
fristwarte.INI~neu eine Temporärdatei der Einstellungen
fristwarte.INI~77~neu eine Temporärdatei der Einstellungen
fristwarte.HLP die Hilfedatei von Fristwarte
NEU.KDB eine Datei einer Fristwarte-Datenbank
NEU.LCK eine Datei einer Fristwarte-Datenbank
EOF
# Standard output sent into an own file, appending (so that the shell cut nothing off).
while read -r name what; do
  before=$(snapshot)
  (cd "$dir" && env "LD_PRELOAD=$faketime_lib" "FAKETIME=@1994-03-05 10:00:00" \
     FAKETIME_DONT_FAKE_MONOTONIC=1 ./fristwarte --export-csv - </dev/null >>"$name" \
     2>"$scratch/err")
  expect_eq "standard output into $name: exit code" "$?" 1
  expect_eq "standard output into $name: standard error" "$(cat "$scratch/err")" \
    "fristwarte: kein Export nach (Standardausgabe): das ist $what."
  expect_eq "standard output into $name: files" "$(snapshot)" "$before"
  cases=$((cases + 1))
done <<'EOF'
fristwarte.KDB die Kundendatei der Datenbank
fristwarte.INI die Einstellungsdatei von Fristwarte
EOF
run
expect_eq "after the refusals: the database still opens" "$rc" 0

# --- A symbolic link to an ordinary file: the file gets the export, the link stays.
fresh_database
printf 'alt\n' >"$other/kunden.csv"
ln -s ../../other/kunden.csv "$dir/sub/aus.csv"
ln -s sub/aus.csv "$dir/aus2.csv"
run --export-csv aus2.csv
expect_eq "link to a file: exit code" "$rc $err" "0 "
expect_eq "link to a file: report" "$out" "2 Kunden nach aus2.csv geschrieben."
expect_eq "link to a file: first link kept" "$(readlink "$dir/aus2.csv")" "sub/aus.csv"
expect_eq "link to a file: second link kept" "$(readlink "$dir/sub/aus.csv")" "../../other/kunden.csv"
expect_eq "link to a file: the file it names" "$(tail -n 1 "$other/kunden.csv" | tr -d '\r')" \
  "Maier;;;/;;terminlos;;1994-03-05"
expect_eq "link to a file: no temporary file left" "$(ls "$other") $(ls "$dir/sub")" \
  "kunden.csv aus.csv"
# A link to nothing: as cp, not written through.
ln -s fehlt.csv "$dir/leer.csv"
run --export-csv leer.csv
expect_eq "link to nothing" "$rc $err" \
  "1 fristwarte: kein Export nach leer.csv: der symbolische Verweis führt zu keiner Datei."
expect_eq "link to nothing: no file made" "$(ls "$dir" | grep -c fehlt)" 0

echo "export targets: $cases refused exports"
[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
