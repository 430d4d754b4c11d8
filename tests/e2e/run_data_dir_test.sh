#!/usr/bin/env bash
# Where scripts/run's program keeps its data: started the way scripts/run starts it, through a
# link in data/ beside build/, the settings and the customer files land in data/ and survive a
# clean rebuild (rm -rf build); the help file is linked beside the program's link. The console
# phase only, without a terminal, the date fixed with faketime. $1 is the built fristwarte (its
# help file beside it).
set -euo pipefail
program="$1"
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$1" >&2
  ls -la "$dir" "$dir"/* >&2 || true
  exit 1
}
grep -qx 'fw_start_in_data_dir build data "$@"' "$scripts/run" || fail "scripts/run starts otherwise"
# A build tree as the build leaves it, then scripts/run's start from the top of the checkout.
build() {
  mkdir -p "$dir/build"
  cp "$program" "$(dirname "$program")/fristwarte.HLP" "$dir/build/"
}
start() {
  (cd "$dir" && faketime '1994-03-05 10:00:00' bash -c \
    "source '$scripts/data_dir.sh'; fw_start_in_data_dir build data /?" \
    < /dev/null > "$dir/console.txt" 2> "$dir/errors.txt") ||
    fail "the start failed: $(cat "$dir/console.txt" "$dir/errors.txt")"
}

build
start
# The first start derives the database name and keeps it in the settings file.
grep -qxF "Datenbankname fristwarte" "$dir/console.txt" || fail "no derived name: $(cat "$dir/console.txt")"
for file in fristwarte.INI fristwarte.KDB fristwarte.KMT fristwarte.KET fristwarte.KHT; do
  [ -f "$dir/data/$file" ] || fail "$file is not in data/"
  [ -e "$dir/build/$file" ] && fail "$file is in build/"
done
for file in fristwarte fristwarte.HLP; do
  [ -L "$dir/data/$file" ] || fail "data/$file is no link"
  [ "$(readlink "$dir/data/$file")" = "../build/$file" ] || fail "data/$file links elsewhere"
done

rm -rf "$dir/build"
[ -f "$dir/data/fristwarte.INI" ] && [ -f "$dir/data/fristwarte.KDB" ] || fail "lost with build/"
build
start
# The settings of the first start are there: the name is not derived again.
grep -qxF "Datenbankname fristwarte" "$dir/console.txt" && fail "the settings were made anew"
grep -qF "Fristwarte hat keine zu bearbeitenden Termine gefunden." "$dir/console.txt" ||
  fail "no report: $(cat "$dir/console.txt")"
echo "data directory of scripts/run: ok"
