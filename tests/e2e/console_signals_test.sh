#!/usr/bin/env bash
# Signals in the console phase of the real program: SIGTERM in the middle of the check (sent by
# strace when the first save renames a file) ends the program in order with status 143 and leaves
# complete files; SIGHUP, SIGUSR1, SIGUSR2 and SIGALRM while the program waits for Enter run the
# shutdown handler (status 128 + the signal); a report into a closed pipe is a write error on
# standard error, not a death by SIGPIPE; a crash signal ends it without saving and leaves the
# files as they were.
#
# Usage: console_signals_test.sh PROGRAM
set -u
command -v strace >/dev/null || { echo "strace is missing"; exit 1; }
. "$(dirname "$0")/console_lib.sh"
stop_children() { [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null; }

dir=$scratch/db
mkdir -p "$dir"
ln -s "$program" "$dir/fristwarte"
day='2024-03-04 10:00:00'
stamp() { od -An -tx1 -j"$2" -N8 "$1"; }
record() {
  perl -e 'my ($n, $next, $st, $ed) = @ARGV;
    print pack("v C a40 l< l< v l< C a80 C l< a32", 0, length($n), $n, 0, 0, 0, $next, 0, "",
               $st, $ed, "");' "$@"
}
# The program started under $1 (faketime runs it as a child of its own).
program_pid() {
  local parent=$1 child
  for _ in 1 2 3 4; do
    for child in $(pgrep -P "$parent"); do
      [ "$(cat "/proc/$child/comm" 2>/dev/null)" == fristwarte ] && { echo "$child"; return; }
    done
    parent=$(pgrep -P "$parent" | head -n 1)
    [ -n "$parent" ] || return
  done
}
# Starts the program in information mode on a pipe that stays open, so that it waits for Enter
# after its report; $pid is the subshell, $holder keeps the pipe open.
start_waiting() {
  sleep 60 >"$scratch/in" &
  holder=$!
  (cd "$dir" && faketime "$day" ./fristwarte "/?" <"$scratch/in" >"$scratch/out" 2>&1) &
  pid=$!
  for _ in $(seq 100); do
    grep -q "Termine gefunden" "$scratch/out" && break
    sleep 0.1
  done
}
leftovers() { (cd "$dir" && ls | grep -E '\$|~neu' ); }
# A changed customer file of 300 customers, so that the next start checks and saves all lists.
new_customers() {
  rm -f "$dir/fristwarte.KDB"
  {
    printf 'Kundendatenbank V1\032'
    perl -e 'print pack("l< l<", 1000, '"$1"')'
    for i in $(seq 100 399); do
      record "Kunde $i" $((today - i % 9)) $((i % 3)) $((today - i % 90))
    done
  } >"$dir/fristwarte.KDB"
}

(cd "$dir" && faketime "$day" ./fristwarte </dev/null >/dev/null 2>&1)
today=$(od -An -td4 -j19 -N4 "$dir/fristwarte.KDB" | tr -d ' ')

# --- SIGTERM during the check.
new_customers 1
(cd "$dir" && strace -f -o /dev/null -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:signal=SIGTERM:when=1 \
  faketime "$day" ./fristwarte </dev/null >"$scratch/out" 2>"$scratch/err")
rc=$?
expect_eq "SIGTERM: exit status" "$rc" 143
grep -q "Datenbank wird geprüft" "$scratch/out" || fail "SIGTERM: the check did not start"
expect_eq "SIGTERM: no leftover files" "$(leftovers)" ""
expect_eq "SIGTERM: read-only customer file" "$(stat -c %A "$dir/fristwarte.KDB")" "-r--r--r--"
kdb=$(stamp "$dir/fristwarte.KDB" 19)
for f in KMT:21 KET:28 KHT:24; do
  expect_eq "SIGTERM: stamp of ${f%:*}" "$(stamp "$dir/fristwarte.${f%:*}" "${f#*:}")" "$kdb"
done
(cd "$dir" && faketime "$day" ./fristwarte </dev/null >"$scratch/out" 2>/dev/null)
grep -q "Datenbank wird geprüft" "$scratch/out" && fail "SIGTERM: the lists were not complete"
grep -q "zu bearbeitende Termine gefunden:" "$scratch/out" || fail "SIGTERM: no report after it"

# --- A signal that would end the program, while the information mode waits for Enter: the
# shutdown handler runs, whichever signal it is.
mkfifo "$scratch/in"
round=2
for sig in HUP USR1 USR2 ALRM; do
  new_customers "$round"
  round=$((round + 1))
  start_waiting
  [ "$(stat -c %A "$dir/fristwarte.KDB")" == "-rw-r--r--" ] || fail "SIG$sig: file not open"
  kill "-$sig" "$(program_pid "$pid")"
  wait "$pid"
  expect_eq "SIG$sig: exit status" "$?" $((128 + $(kill -l "$sig")))
  expect_eq "SIG$sig: read-only customer file" "$(stat -c %A "$dir/fristwarte.KDB")" "-r--r--r--"
  grep -q "freier Heap bei Austritt" "$scratch/out" || fail "SIG$sig: the exit handlers did not run"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
done

# --- The report into a pipe whose reader has gone: a write error on standard error, exit 1,
# the files closed as at every end.
new_customers "$round"
(cd "$dir" && perl -e 'pipe(R, W) or die; close R; open(STDOUT, ">&", \*W) or die; exec @ARGV' \
  faketime "$day" ./fristwarte </dev/null 2>"$scratch/err")
expect_eq "SIGPIPE: exit status" "$?" 1
grep -q "Die Ausgabe des Programms konnte nicht geschrieben werden: der Empfänger hat die Leitung geschlossen." \
  "$scratch/err" || fail "SIGPIPE: no write error reported: $(cat "$scratch/err")"
expect_eq "SIGPIPE: read-only customer file" "$(stat -c %A "$dir/fristwarte.KDB")" "-r--r--r--"
expect_eq "SIGPIPE: no leftover files" "$(leftovers)" ""

# --- A crash signal ends the program without saving; the files stay as they were.
sums=$(cd "$dir" && md5sum fristwarte.K* | md5sum)
start_waiting
kill -SEGV "$(program_pid "$pid")"
wait "$pid"
# faketime reports a child's death by a signal as a failure of its own (1); a sanitizer build
# reports the crash itself. Either way the program must not have ended normally.
status=$?
[ "$status" -ne 0 ] || fail "SIGSEGV: exit status $status"
grep -q "freier Heap bei Austritt" "$scratch/out" && fail "SIGSEGV: the exit handlers ran"
expect_eq "SIGSEGV: files as they were" "$(cd "$dir" && md5sum fristwarte.K* | md5sum)" "$sums"
expect_eq "SIGSEGV: no leftover files" "$(leftovers)" ""
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=
(cd "$dir" && faketime "$day" ./fristwarte </dev/null >"$scratch/out" 2>/dev/null)
expect_eq "after SIGSEGV: the next start runs" "$?" 0

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "console signals: all checks passed"
