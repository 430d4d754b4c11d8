#!/usr/bin/env bash
# A start with the standard descriptors closed (a careless cron or service line, `<&- >&- 2>&-`):
# the files the program opens must not take their numbers, so the report of an import, the
# report of /CHECK and an export to standard output go nowhere instead of into the customer file
# or the lock file. The console phase only, the date fixed with faketime.
#
# Usage: closed_descriptors_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
# The library itself: the faketime wrapper needs a standard output of its own.
lib=$(faketime_library) || exit 1
export LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00'
dir="$scratch/db"
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
# closed HOW ARGS...: the program with the descriptors HOW names closed ("all" or "out");
# the exit code goes to rc.
closed() {
  local how=$1
  shift
  if [ "$how" = all ]; then
    (cd "$dir" && ./fristwarte "$@" <&- >&- 2>&-)
  else
    (cd "$dir" && ./fristwarte "$@" </dev/null >&- 2>/dev/null)
  fi
  rc=$?
}
names() {
  (cd "$dir" && ./fristwarte --export-csv - </dev/null 2>/dev/null) |
    tail -n +2 | cut -d';' -f1 | tr -d '\r\n\357\273\277' | tr -s ' '
}
state() { (cd "$dir" && md5sum fristwarte.KDB fristwarte.KMT fristwarte.KET fristwarte.KHT \
  fristwarte.INI && stat -c '%n %s' fristwarte.LCK fristwarte.INI.LCK); }

# csv NAME: a CSV file of one customer.
csv() { one_customer_csv "$1" "$scratch/$1.csv"; }
csv Anna
(cd "$dir" && ./fristwarte --import-csv "$scratch/Anna.csv" </dev/null >/dev/null 2>&1) ||
  fail "first import failed"
size=$(stat -c %s "$dir/fristwarte.KDB")

# The import's "1 Kunde hinzugefügt." once overwrote a customer record.
expected=Anna
for how in all out; do
  name="Bert$how"
  csv "$name"
  closed "$how" --import-csv "$scratch/$name.csv"
  expected="$expected$name"
  size=$((size + 175))
  expect_eq "import ($how closed): exit code" "$rc" 0
  expect_eq "import ($how closed): customers" "$(names)" "$expected"
  expect_eq "import ($how closed): customer file size" "$(stat -c %s "$dir/fristwarte.KDB")" "$size"
done

# /CHECK appended its report to the customer file; a check with nothing changed changes no
# data file.
(cd "$dir" && ./fristwarte /CHECK </dev/null >/dev/null 2>&1)
before=$(state)
for how in all out; do
  closed "$how" /CHECK
  expect_eq "/CHECK ($how closed): exit code" "$rc" 0
  expect_eq "/CHECK ($how closed): files" "$(state)" "$before"
done

# An export to a closed standard output wrote into the lock file.
for how in all out; do
  closed "$how" --export-csv -
  expect_eq "export ($how closed): files" "$(state)" "$before"
done
expect_eq "customers at the end" "$(names)" "$expected"

# Nothing beside the database: no file named after a report line or a descriptor.
expect_eq "files" "$(cd "$dir" && ls | tr '\n' ' ')" \
  "fristwarte fristwarte.INI fristwarte.INI.LCK fristwarte.KDB fristwarte.KET fristwarte.KHT fristwarte.KMT fristwarte.LCK "
[ "$failures" -eq 0 ] || exit 1
echo "closed standard descriptors: ok"
