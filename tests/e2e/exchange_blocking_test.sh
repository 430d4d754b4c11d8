#!/usr/bin/env bash
# Inputs and targets of the exchange that have no end or no other side, on the real program
# without a terminal and with the date fixed:
#  - an import from /dev/zero stops at the size limit with a German line and exit code 1, no
#    abort, and the database as it was;
#  - an import from a FIFO without a writer, or with one that writes nothing, and an export into
#    a FIFO without a reader, or with one that reads nothing (small and large exports), end on
#    SIGTERM with 128 + 15 and on SIGINT with 128 + 2, within seconds;
#  - an export into a FIFO whose reader goes away without reading does not report success; one
#    that is read does;
#  - the temporary file an export leaves when it is killed at its rename is removed by the next
#    export of that name; temporary files of running programs and of other names stay.
#
# Usage: exchange_blocking_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
holders=()
stop_children() { for pid in "${holders[@]}"; do kill -KILL "$pid" 2>/dev/null; done; }
unset XDG_DATA_HOME
# The date is fixed by the time library itself, so that a program started in the background is
# $! (the faketime wrapper would stand between).
faketime_lib=$(faketime_library) || exit 1
fixed_date=(env "LD_PRELOAD=$faketime_lib" "FAKETIME=@1994-03-05 10:00:00"
            FAKETIME_DONT_FAKE_MONOTONIC=1)
dir=$scratch/db
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"

# run ARGS...: the program in $dir; rc, out, err.
run() {
  (cd "$dir" && "${fixed_date[@]}" ./fristwarte "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
sums() { (cd "$dir" && md5sum fristwarte.K* | md5sum); }

# A database of 4000 customers: its CSV export is larger than a pipe's buffer.
awk 'BEGIN {
  printf "Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n"
  for (i = 1; i <= 4000; i++) printf "Kunde %05d;1.2.1994;;Besuch;3.4.1994;;ein Kommentar;\r\n", i
}' >"$scratch/kunden.csv"
run --import-csv "$scratch/kunden.csv"
expect_eq "fixture: import" "$rc $out" "0 4000 Kunden hinzugefügt."
run --export-csv "$scratch/alle.csv"
[ "$(stat -c %s "$scratch/alle.csv")" -gt 200000 ] || fail "fixture: export too small"
# The empty database KLEIN, made by a start of its own: an export makes no database.
run /F=KLEIN
expect_eq "fixture: KLEIN" "$rc" 0

# --- /dev/zero: the limit, not the memory. A limit on the address space makes a program without
# the bound abort at once instead of filling the machine (not under the sanitizers, which need
# the address space for themselves).
before=$(sums)
limit=()
(ulimit -v 4000000 && "$program" --version >/dev/null 2>&1) && limit=(ulimit -v 4000000)
(cd "$dir" && { [ ${#limit[@]} -eq 0 ] || "${limit[@]}"; } &&
   "${fixed_date[@]}" ./fristwarte --import-csv /dev/zero </dev/null >"$scratch/out" 2>"$scratch/err")
rc=$?
expect_eq "/dev/zero: exit code" "$rc" 1
expect_eq "/dev/zero: message" "$(cat "$scratch/err")" \
  "fristwarte: /dev/zero ist zu groß für einen Import (mehr als 1024 MiB); nichts hinzugefügt."
expect_eq "/dev/zero: database" "$(sums)" "$before"

# started ARGS...: the program in $dir in the background; pid.
started() {
  (cd "$dir" && exec "${fixed_date[@]}" ./fristwarte "$@" </dev/null >"$scratch/out" \
     2>"$scratch/err") &
  pid=$!
}
# ends_by SIGNAL LABEL: after half a second the program still waits; the signal ends it with
# 128 + its number within five seconds.
ends_by() {
  local number
  number=$(kill -l "$1")
  sleep 0.5
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "$2: ended before the signal with $? ($(cat "$scratch/out" "$scratch/err"))"
    return
  fi
  kill -s "$1" "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid"
    fail "$2: still waiting five seconds after SIG$1"
    return
  fi
  wait "$pid"
  expect_eq "$2: exit code" "$?" $((128 + number))
  grep -q "geschrieben\|hinzugefügt" "$scratch/out" && fail "$2: reports success: $(cat "$scratch/out")"
}
# holds MODE: a process that opens the FIFO for reading (<) or writing (>) and then does nothing.
holds() {
  if [ "$1" == "<" ]; then sleep 1000 <"$fifo" & else sleep 1000 >"$fifo" & fi
  holder=$!
  holders+=("$holder")
}
fifo=$scratch/fifo
cases=0
for signal in TERM INT; do
  before=$(sums)
  rm -f "$fifo"
  mkfifo "$fifo"
  started --import-csv "$fifo"
  ends_by $signal "import from a FIFO without a writer (SIG$signal)"
  started --import-csv "$fifo"
  holds ">"
  ends_by $signal "import from a FIFO whose writer writes nothing (SIG$signal)"
  kill "$holder"
  started --export-csv "$fifo"
  ends_by $signal "export into a FIFO without a reader (SIG$signal)"
  # The empty database KLEIN exports less than a pipe's buffer takes.
  for option in --export-csv --export-ics; do
    holds "<"
    started /F=KLEIN $option "$fifo"
    ends_by $signal "small export ($option) into a FIFO whose reader reads nothing (SIG$signal)"
    kill "$holder"
  done
  holds "<"
  started --export-csv "$fifo"
  ends_by $signal "large export into a FIFO whose reader reads nothing (SIG$signal)"
  kill "$holder"
  expect_eq "FIFOs (SIG$signal): database" "$(sums)" "$before"
  cases=$((cases + 7))
done

# --- A reader that goes away without reading: no success, for a small export (all in the
# pipe's buffer) and a large one. One that reads: success.
for size in small large; do
  database=()
  [ $size == small ] && database=(/F=KLEIN)
  holds "<"
  started "${database[@]}" --export-csv "$fifo"
  # The reader's open is done once it runs sleep: the program has its end of the FIFO then.
  for _ in $(seq 100); do
    [ "$(cat /proc/$holder/comm 2>/dev/null)" == sleep ] && break
    sleep 0.05
  done
  sleep 0.3
  kill "$holder"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  wait "$pid"
  rc=$?
  expect_eq "unread $size export: exit code" "$rc" 1
  expect_eq "unread $size export: report" "$(cat "$scratch/out")" ""
  expect_eq "unread $size export: message" "$(cat "$scratch/err")" \
  "fristwarte: Fehler beim Schreiben von $fifo: der Leser hat nicht alles abgenommen, der Export ist unvollständig."
done
started --export-csv "$fifo"
expect_eq "read export: bytes" "$(md5sum <"$fifo")" "$(md5sum <"$scratch/alle.csv")"
wait "$pid"
expect_eq "read export: exit code" "$?" 0
expect_eq "read export: report" "$(cat "$scratch/out")" "4000 Kunden nach $fifo geschrieben."

# --- A kill at the rename leaves the temporary file; the next export of that name removes it.
if command -v strace >/dev/null; then
  { (cd "$dir" && strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
       -e inject=rename,renameat,renameat2:signal=KILL:when=1 "${fixed_date[@]}" \
       ./fristwarte --export-csv aus.csv </dev/null >/dev/null 2>&1); } 2>/dev/null
  left=$(cd "$dir" && ls | grep -x 'aus\.csv~[0-9]*~neu')
  [ -n "$left" ] || fail "kill at the rename: no temporary file left: $(ls "$dir")"
  # Beside it: one of this test's shell (a running program), and ones of other names.
  printf 'teil' >"$dir/aus.csv~$$~neu"
  printf 'teil' >"$dir/aus.csv.alt~1~neu"
  printf 'teil' >"$dir/anders.csv~${left//[^0-9]/}~neu"
  run --export-csv aus.csv
  expect_eq "next export: exit code" "$rc $out" "0 4000 Kunden nach aus.csv geschrieben."
  expect_eq "next export: files" "$(cd "$dir" && ls | grep -v '^fristwarte\|^KLEIN' | sort)" \
    "$(printf '%s\n' anders.csv~${left//[^0-9]/}~neu aus.csv "aus.csv~$$~neu" aus.csv.alt~1~neu | sort)"
else
  fail "strace is missing"
fi

echo "blocking inputs: $cases signal cases"
[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
