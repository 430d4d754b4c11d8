#!/usr/bin/env bash
# The lock of the settings file, which any user who may read it can hold: another user holding
# it makes a start wait a few seconds, say so on standard error and give up with exit code 1,
# the settings untouched; SIGTERM and SIGINT end the wait by the signal; the lock file carries
# the settings file's own permission bits; and a program FW started with /F=FW.INI, whose
# database lock would be the settings file's own lock, passes the name over instead of waiting
# for itself. Without a terminal, the date fixed, the other user is nobody (setpriv).
#
# Usage: settings_lock_test.sh PROGRAM
set -u
if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null || ! command -v flock >/dev/null ||
  [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root, a user nobody, setpriv and flock"
  exit 0
fi
. "$(dirname "$0")/console_lib.sh"
holder=
stop_children() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; }
chmod 755 "$scratch"
unset XDG_DATA_HOME
lib=$(faketime_library) || exit 1
dir=$scratch/db
mkdir -p "$dir"
chmod 755 "$dir"
ln -s "$program" "$dir/fristwarte"
start() {
  (cd "$dir" && umask 022 && exec timeout -s KILL 30 env LD_PRELOAD="$lib" \
    FAKETIME='1994-03-05 10:00:00' ./fristwarte "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
}
start
expect_eq "first start" "$?" 0
lock=$dir/fristwarte.INI.LCK
settings=$(md5sum <"$dir/fristwarte.INI")
waiting="Fristwarte wartet auf die Sperre $lock der Einstellungsdatei (höchstens 5 Sekunden)..."

# nobody holds a shared lock on the readable lock file for good.
hold() {
  # One process, which holds the lock until it is killed.
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    bash -c 'exec 9<"$1" && flock -s 9 && exec sleep 600' holder "$lock" &
  holder=$!
  for _ in $(seq 50); do
    flock -n -x "$lock" true || return 0
    sleep 0.1
  done
  fail "nobody could not take the lock"
}
release() { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; holder=; }
hold
began=$(date +%s%N)
start /CHECK
rc=$?
took=$((($(date +%s%N) - began) / 1000000))
expect_eq "held lock: exit code" "$rc" 1
expect_eq "held lock: standard error" "$(cat "$scratch/err")" "$waiting"
expect_eq "held lock: first line" "$(head -n 1 "$scratch/out")" \
  "$(printf '\a')Die Sperre $lock der Einstellungsdatei"
[ "$took" -ge 4500 ] && [ "$took" -lt 15000 ] || fail "held lock: gave up after $took ms"
expect_eq "held lock: settings" "$(md5sum <"$dir/fristwarte.INI")" "$settings"

# The ending signals end the wait by the signal.
for signal in TERM INT; do
  # The program itself, so that the signal reaches it; the signal once it waits.
  : >"$scratch/err"
  (cd "$dir" && exec env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00' ./fristwarte /CHECK \
    </dev/null >"$scratch/out" 2>"$scratch/err") &
  pid=$!
  for _ in $(seq 50); do
    grep -qF "Fristwarte wartet" "$scratch/err" 2>/dev/null && break
    sleep 0.1
  done
  began=$(date +%s%N)
  kill -"$signal" "$pid"
  # A program that goes on waiting is stopped after a while, and fails.
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  rc=$?
  took=$((($(date +%s%N) - began) / 1000000))
  expect_eq "SIG$signal while waiting: exit code" "$rc" $((128 + $(kill -l "$signal")))
  [ "$took" -lt 1500 ] || fail "SIG$signal while waiting: ended after $took ms"
  expect_eq "SIG$signal while waiting: settings" "$(md5sum <"$dir/fristwarte.INI")" "$settings"
done
release

# The lock file carries the settings file's bits: at 0600 nobody cannot open it any more.
chmod 600 "$dir/fristwarte.INI"
start
expect_eq "settings at 0600: exit code" "$?" 0
expect_eq "settings at 0600: lock file" "$(stat -c %a "$lock")" 600
rm -f "$lock"
start
expect_eq "settings at 0600, new lock file" "$(stat -c %a "$lock")" 600
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups flock -n -s "$lock" true 2>/dev/null &&
  fail "nobody can still hold the lock"

# A program FW with /F=FW.INI: the database lock FW.INI.LCK would be the settings file's lock.
ln -s "$program" "$dir/FW"
(cd "$dir" && env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00' timeout 20 ./FW /F=FW.INI \
  </dev/null >"$scratch/out" 2>"$scratch/err")
expect_eq "/F=FW.INI: exit code" "$?" 0
expect_eq "/F=FW.INI: first line on standard error" "$(head -n 1 "$scratch/err")" \
  "/F=FW.INI ignoriert: seine Dateien hießen wie die Einstellungsdatei."
[ -e "$dir/FW.INI.KDB" ] && fail "/F=FW.INI: a database FW.INI was made"
[ -f "$dir/FW.KDB" ] || fail "/F=FW.INI: the program's own database was not opened"
[ "$failures" -eq 0 ] || exit 1
echo "settings lock: ok"
