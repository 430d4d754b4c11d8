#!/usr/bin/env bash
# The customer list's OK against a full disk, in tmux: a new customer is entered and the window
# closed with OK while the flush of the customer file's new contents fails once with ENOSPC
# (strace fault injection at the third flush of the save: the data file, the directory after the
# safety copy's link, then the new contents). The program must not end and must not lose the
# customer: it offers to try again; "Ja" saves at once, "Abbruch" keeps the customer in memory
# and the end of the program saves it. $1 is the built fristwarte.
set -uo pipefail
program="$1"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
command -v strace >/dev/null || { echo "strace is missing"; exit 77; }
fixed_date=$(fake_date '1994-03-05 10:00:00')

{
  customer_header
  record "Adler" $((today + 30)) 0 $((today - 3))
  record "Berg" $((today + 40)) 0 $((today - 3))
} >"$dir/customers.KDB"
timing_settings 0 >"$dir/settings.INI"
cp "$program" "$dir/fristwarte"

has_neumann() { grep -qa "Neumann" "$dir/fristwarte.KDB"; }

# try ANSWER: the new customer, then OK with the first flush failing; ANSWER to the question.
try() {
  rm -f "$dir"/fristwarte.*
  cp "$dir/customers.KDB" "$dir/fristwarte.KDB"
  cp "$dir/settings.INI" "$dir/fristwarte.INI"
  start_program
  local pid
  find_program_pid
  keys M-k
  wait_for "Pos=1/2 "
  keys M-n
  wait_for "neuer Kunde"
  keys -l "Neumann"
  keys M-k
  wait_for "Pos=3/3 "
  strace -f -qq -o /dev/null -e trace=fsync,fdatasync \
    -e inject=fsync,fdatasync:error=ENOSPC:when=3 -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep 0.5
  keys M-k
  wait_for "Nochmals versuchen"
  has_neumann && fail "$1: the customer file holds the new customer although its save failed"
  [ -e "$dir/fristwarte.\$DB" ] && fail "$1: the safety copy was left after a failed save"
  keys "$1"
  wait_gone "Nochmals versuchen"
  wait_gone "Pos=3/3 "
  kill "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
}

try j
for _ in $(seq 50); do has_neumann && break; sleep 0.1; done
has_neumann || fail "Ja: the retry did not save the new customer"
end_program

try Escape
has_neumann && fail "Abbruch: the customer file was written although the user gave up"
end_program
has_neumann || fail "Abbruch: the end of the program did not save the new customer"
echo "customer list on a full disk: all checks passed"
