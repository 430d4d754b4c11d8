#!/usr/bin/env bash
# Programs on different databases of one directory share its settings file and save it at the
# same moments: every save must finish, and no program's block may be lost to another's save.
#  1. Six settings-file drivers at once, each saving only its own block, round after round: every
#     save ends normally, and each block holds its driver's last round at the end.
#  2. Eight programs at once, each on a database of its own and checking at every start, round
#     after round: every start reports and ends with exit 0, and the name and timing blocks stay
#     as they were written.
# The settings file loads without a report afterwards, and no temporary file is left.
#
# Usage: shared_settings_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(dirname "$program")
driver=
for d in "$bin_dir/src/persistence" "$bin_dir/persistence" "$bin_dir/../src/persistence"; do
  [ -x "$d/settings_file_driver" ] && { driver=$d/settings_file_driver; break; }
done
[ -n "$driver" ] || { echo "settings_file_driver is missing"; exit 1; }
lib=$(faketime_library) || exit 1
# shellcheck source=fixture_lib.sh
. "$here/fixture_lib.sh"
leftovers() { (cd "$1" && ls -A | grep -c -- '~neu$' || true); }

# --- 1. Six drivers, each on its own block.
rounds=40
dir=$scratch/drivers
mkdir -p "$dir"
"$driver" "$dir/FW.INI" 0 >/dev/null || fail "drivers: the first save failed"
cp "$dir/FW.INI" "$scratch/reference.INI"
for ((round = 1; round <= rounds; round++)); do
  for block in 1 2 3 4 5 6; do
    ("$driver" "$dir/FW.INI" "$round" "$block" >"$dir/out.$block" 2>&1
     echo $? >"$dir/rc.$block") &
  done
  wait
  for block in 1 2 3 4 5 6; do
    if [ "$(cat "$dir/rc.$block")" != 0 ] || [ "$(cat "$dir/out.$block")" != gespeichert ]; then
      fail "drivers: round $round, block $block: $(cat "$dir/out.$block")"
    fi
  done
done
# The same saves one after another give the file the concurrent ones must give.
for block in 1 2 3 4 5 6; do "$driver" "$scratch/reference.INI" "$rounds" "$block" >/dev/null; done
cmp -s "$dir/FW.INI" "$scratch/reference.INI" ||
  fail "drivers: a block lost its last save: $(cmp "$dir/FW.INI" "$scratch/reference.INI")"
expect_eq "drivers: temporary files left" "$(leftovers "$dir")" 0
echo "drivers: $rounds rounds of 6 saves at once"

# --- 2. Eight programs on eight databases.
programs=8
rounds=12
dir=$scratch/programs
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
run() { (cd "$dir" && env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00' ./fristwarte "$@" </dev/null); }
# A check interval of 0: every start with /CHECK checks and records the check.
{
  printf 'Fristwarte INI-File\x1a'
  zeros $((255 - 20))
  printf '\x1a\x01\x27\x00'
  printf "$(le32 0)\\x05\\x01$(le32 7)$(le32 1)$(le32 3)$(le32 60)$(le32 0)$(le32 0)$(le32 0)"
  printf "$(le32 21)\\x00"
} >"$dir/fristwarte.INI"
# The first start derives and stores the database name.
run >/dev/null 2>&1 || fail "programs: the first start failed"
name_block() { od -An -tx1 -v -j$((256 + 39 + 1288 + 258 + 1848 + 26 + 15)) -N259 "$1"; }
timing_fixed() { od -An -tx1 -v -j256 -N25 "$1"; od -An -tx1 -v -j293 -N5 "$1"; }
name_before=$(name_block "$dir/fristwarte.INI")
timing_before=$(timing_fixed "$dir/fristwarte.INI")
for ((k = 1; k <= programs; k++)); do
  { customer_header; record "Kunde $k" $((today - k)) 0 $today; record "Muster $k" $((today + k)) 0 $today
  } >"$dir/DB$k.KDB"
done
starts=0
for ((round = 1; round <= rounds; round++)); do
  for ((k = 1; k <= programs; k++)); do
    (run /F=DB$k /CHECK >"$dir/out.$k" 2>"$dir/err.$k"; echo $? >"$dir/rc.$k") &
  done
  wait
  for ((k = 1; k <= programs; k++)); do
    starts=$((starts + 1))
    if [ "$(cat "$dir/rc.$k")" != 0 ] || ! grep -q "zu bearbeitende Termine gefunden" "$dir/out.$k"
    then
      fail "programs: round $round, DB$k (exit $(cat "$dir/rc.$k")): $(cat "$dir/out.$k" "$dir/err.$k")"
    fi
  done
done
ini=$dir/fristwarte.INI
expect_eq "programs: name block" "$(name_block "$ini")" "$name_before"
expect_eq "programs: timing block apart from the check" "$(timing_fixed "$ini")" "$timing_before"
expect_eq "programs: LastCheck" "$(od -An -td4 -j$((256 + 3 + 22)) -N4 "$ini" | tr -d ' ')" "$today"
# StampAtLastCheck is the customer file's stamp of one of the databases.
stamp_at_check=$(od -An -tx1 -j$((256 + 3 + 26)) -N8 "$ini")
found=0
for ((k = 1; k <= programs; k++)); do
  [ "$(od -An -tx1 -j19 -N8 "$dir/DB$k.KDB")" == "$stamp_at_check" ] && found=1
done
expect_eq "programs: StampAtLastCheck is a database's stamp" "$found" 1
expect_eq "programs: size of the settings file" "$(stat -c %s "$ini")" 3989
out=$(run /F=DB1 2>&1)
case $out in *korrupt*) fail "programs: the settings file loads with a report: $out" ;; esac
expect_eq "programs: temporary files left" "$(leftovers "$dir")" 0
echo "programs: $rounds rounds of $programs programs at once, $starts starts"

[ $failures -eq 0 ] && echo "all shared-settings checks passed"
[ $failures -eq 0 ]
