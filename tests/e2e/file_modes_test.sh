#!/usr/bin/env bash
# The permission bits of the program's files survive its saves: a customer file kept at 0400
# between runs and lists and settings at 0600 keep them after an import and a /CHECK that
# rewrite them, and a file that an export replaces keeps its 0600. New files follow the umask.
# As an unprivileged user (setpriv to nobody) in a directory of its own, without a terminal, the
# date fixed.
#
# Usage: file_modes_test.sh PROGRAM
set -u
if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null || [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root, a user nobody and setpriv"
  exit 0
fi
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
chmod 755 "$scratch"
unset XDG_DATA_HOME
lib=$(faketime_library) || exit 1
cp "$program" "$scratch/fristwarte"
chmod 755 "$scratch/fristwarte"
dir=$scratch/db
mkdir -p "$dir"
ln -s "$scratch/fristwarte" "$dir/fristwarte"
chown nobody "$dir"
# run DAY ARGS...: the program as nobody on that day with the umask 022.
run() {
  local day=$1
  shift
  (cd "$dir" && umask 022 && setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    env HOME="$scratch" LD_PRELOAD="$lib" FAKETIME="$day 10:00:00" ./fristwarte "$@" \
    </dev/null >"$scratch/out" 2>&1)
  rc=$?
}
modes() { (cd "$dir" && stat -c '%n %a' fristwarte.INI fristwarte.K* fristwarte.LCK); }
one_customer_csv "Anna Alt" "$scratch/anna.csv"
one_customer_csv "Bert Neu" "$scratch/bert.csv"
chmod 644 "$scratch"/*.csv

# New files follow the umask (the customer file is read-only between runs).
run 1994-03-05 --import-csv "$scratch/anna.csv"
expect_eq "first import: exit code" "$rc" 0
expect_eq "new files" "$(modes)" "fristwarte.INI 644
fristwarte.KDB 444
fristwarte.KET 644
fristwarte.KHT 644
fristwarte.KMT 644
fristwarte.LCK 644"

(cd "$dir" && chmod 0400 fristwarte.KDB && chmod 0600 fristwarte.INI fristwarte.KMT fristwarte.KET \
  fristwarte.KHT)
kept="fristwarte.INI 600
fristwarte.KDB 400
fristwarte.KET 600
fristwarte.KHT 600
fristwarte.KMT 600
fristwarte.LCK 644"
run 1994-03-05 --import-csv "$scratch/bert.csv"
expect_eq "import: exit code" "$rc" 0
expect_eq "after the import" "$(modes)" "$kept"
# A check that rewrites the lists and records its date in the settings.
run 1994-06-05 /CHECK
expect_eq "/CHECK: exit code" "$rc" 0
grep -q "Datenbank wird gepr" "$scratch/out" || fail "/CHECK did not check: $(cat "$scratch/out")"
expect_eq "after /CHECK" "$(modes)" "$kept"

# An export replaces its file and keeps the file's bits; a new export file follows the umask.
for ext in csv ics; do
  touch "$dir/liste.$ext"
  chown nobody "$dir/liste.$ext"
  chmod 600 "$dir/liste.$ext"
  run 1994-06-05 "--export-$ext" liste.$ext
  expect_eq "export $ext: exit code" "$rc" 0
  [ -s "$dir/liste.$ext" ] || fail "export $ext: nothing written"
  expect_eq "export $ext: mode" "$(stat -c %a "$dir/liste.$ext")" 600
  run 1994-06-05 "--export-$ext" neu.$ext
  expect_eq "new export $ext: mode" "$(stat -c %a "$dir/neu.$ext")" 644
done
[ "$failures" -eq 0 ] || exit 1
echo "file modes: ok"
