#!/usr/bin/env bash
# /F= takes the database name as typed, as the dialog "Datenbank wechseln" does: /F=kunden opens
# the database kunden made there, not a new, empty KUNDEN; a name typed in another letter case
# finds the one database spelled so; several such spellings and none exact are passed over
# with a line on standard error; blanks inside a name stay. Without a terminal, the date fixed.
#
# Usage: database_name_case_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
lib=$(faketime_library) || exit 1
dir=$scratch/db
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
run() {
  (cd "$dir" && env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00' ./fristwarte "$@" \
    </dev/null >"$scratch/out" 2>"$scratch/err")
  rc=$?
}
# The customers' names in the database that ARGS name.
names() {
  run "$@" --export-csv -
  tail -n +2 "$scratch/out" | cut -d';' -f1 | tr '\r\n' '  ' | sed 's/ *$//'
}
databases() { (cd "$dir" && LC_ALL=C ls -- *.KDB | tr '\n' ' ' | sed 's/ *$//'); }
csv() { one_customer_csv "$1" "$scratch/$1.csv"; }

# A database kunden, as the dialog makes it from a name typed in small letters.
csv Anna
run "/F=kunden" --import-csv "$scratch/Anna.csv"
expect_eq "import into kunden: exit code" "$rc" 0
expect_eq "after the import" "$(databases)" "kunden.KDB"
expect_eq "/F=kunden" "$(names /F=kunden)" "Anna"
# Typed in another case, the name finds it: no second, empty database.
for typed in KUNDEN Kunden; do
  expect_eq "/F=$typed" "$(names "/F=$typed")" "Anna"
  expect_eq "/F=$typed: standard error" "$(cat "$scratch/err")" ""
done
run /F=KUNDEN
expect_eq "/F=KUNDEN start: exit code" "$rc" 0
expect_eq "no database made by another spelling" "$(databases)" "kunden.KDB"

# Two spellings and none exact: the name is passed over, the stored database is used.
(cd "$dir" && for ext in KDB KMT KET KHT; do cp "kunden.$ext" "KUNDEN.$ext"; done)
csv Bert
run /F=KUNDEN --import-csv "$scratch/Bert.csv"
expect_eq "exact among two: exit code" "$rc" 0
expect_eq "exact among two: KUNDEN" "$(names /F=KUNDEN)" "Anna Bert"
expect_eq "exact among two: kunden" "$(names /F=kunden)" "Anna"
run /F=Kunden
expect_eq "no exact one among two: exit code" "$rc" 0
expect_eq "no exact one among two: standard error" "$(head -n 1 "$scratch/err")" \
  "/F=Kunden ignoriert: mehrere Datenbanken heißen so, nur anders geschrieben (KUNDEN, kunden)."
expect_eq "no exact one among two: databases" "$(databases)" "KUNDEN.KDB fristwarte.KDB kunden.KDB"

# Blanks inside the name stay, as in the dialog.
csv Carl
run "/F=mein db" --import-csv "$scratch/Carl.csv"
expect_eq "blank: exit code" "$rc" 0
[ -f "$dir/mein db.KDB" ] || fail "blank: no file 'mein db.KDB': $(databases)"
expect_eq "blank: customers" "$(names "/F=mein db")" "Carl"
[ "$failures" -eq 0 ] || exit 1
echo "database names in their letter case: ok"
