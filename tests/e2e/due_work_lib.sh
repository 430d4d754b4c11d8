# Shared by the tests of work confirmed in a due list (due_list_end_test.sh,
# due_list_full_disk_test.sh): Adler gets "neuer Termin" in the dunning window, and the program
# then ends in some way. Source it with the built fristwarte as $1; it offers the old state, the
# start with the edit, the rest of the work up to Alt-X, faults injected with strace from the
# confirmed edit on, and judge, which counts cases, lost edits and broken lists: after each end
# the confirmed edit must be in the customer file when the end was orderly, and the next start
# (with /CHECK on the day of the last check, which checks only when the files ask for it) must
# report what a fresh check of the same customer file reports.
source "$(dirname "${BASH_SOURCE[0]}")/first_start_lib.sh" "$1"

# The old state: five customers due, more not due, after a first start that checked.
{
  customer_header
  record "Adler" $((today - 10)) 0 $((today - 10))
  record "Berg" $((today - 5)) 0 $((today - 5))
  record "Claus" $((today - 4)) 0 $((today - 4))
  record "Dorn" $((today + 1)) 0 $((today - 20))
  record "Ernst" 0 2 $((today - 70))
  for ((i = 0; i < 40; i++)); do record "Zahn $i" $((today + 30 + i)) 0 $((today - 3)); done
} >"$old/fristwarte.KDB"
timing_settings 1 >"$old/fristwarte.INI"
first_start
reset_work() {
  rm -rf "$work"
  cp -a "$old" "$work"
}
# Adler's next appointment in the customer file (the first record, name order).
adler_next() { od -An -t d4 -j $((27 + 53)) -N 4 "$1/fristwarte.KDB" | tr -d ' '; }

# Starts the program in the work directory with its full screen; the dunning window opens by
# itself. The pid of the program lands in $pid.
start_work() {
  rm -f "$work/status"
  tmux -S "$sock" kill-server 2>/dev/null || true
  for _ in $(seq 50); do [ -S "$sock" ] || break; sleep 0.1; done
  tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work'; TERM=tmux-256color $fixed_date ./fristwarte; echo \"exit=\$?\" > status; sleep 60"
  wait_for "Mahnungen (Vers"
  find_program_pid
}
# "neuer Termin" for Adler with the deadline typed, confirmed with OK.
new_appointment() {
  keys M-n
  wait_for "bearbeiten und neuer Termin"
  keys -l "$1"
  keys M-k
  wait_gone "bearbeiten und neuer Termin"
  for _ in $(seq 50); do
    line 3 | grep -qF "║  Berg " && return 0
    sleep 0.1
  done
  fail "Adler did not leave the dunning window"
}
# Waits up to 10 s for the program's end; true when it ended.
ended() {
  for _ in $(seq 100); do
    [ -s "$work/status" ] && return 0
    sleep 0.1
  done
  return 1
}
# What the program does after the edit until Alt-X: the dunning window closed, the windows that
# open after it closed, the end. Enter answers a question of the file layer on the way.
finish_work() {
  local k
  for k in Escape Escape Escape Escape M-x; do
    [ -s "$work/status" ] && return 0
    keys "$k"
    sleep 0.4
  done
  for _ in 1 2 3; do
    [ -s "$work/status" ] && return 0
    keys Enter
    sleep 0.3
    keys M-x
    sleep 0.3
  done
}

# judge WHAT ORDERLY WANT: the files in the work directory after an end. ORDERLY 1: the edit
# must be in the customer file. WANT: Adler's next appointment after the edit. Counts cases,
# lost edits and broken lists.
cases=0 lost=0
judge() {
  local what=$1 orderly=$2 want=$3
  cases=$((cases + 1))
  tmux -S "$sock" kill-server 2>/dev/null || true
  local have
  have=$(adler_next "$work")
  if [ "$orderly" = 1 ] && [ "$have" != "$want" ]; then
    lost=$((lost + 1))
    report_failure "$what: the confirmed edit is not in the customer file ($have, not $want)"
  fi
  judge_next_start "$what"
}

far=$((today + 365))
near=$((today + 2))

# The calls of the saves after the edit, counted on a run without a fault.
count_calls() {  # CALLS: the number of each call after the edit, as "count call" lines
  reset_work
  start_work
  new_appointment "1 Jahr"
  strace -f -qq -o "$dir/trace" -e trace="$1" -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep 0.5
  finish_work
  ended || fail "the traced run did not end"
  wait $tracer 2>/dev/null
  call_counts "$dir/trace"
}
# fault_run CALL N INJECTION: the edit, then the fault at the N-th CALL after it.
fault_run() {
  reset_work
  start_work
  new_appointment "1 Jahr"
  strace -f -qq -o /dev/null -e trace="$1" -e inject="$1:$3:when=$2" -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep 0.5
  finish_work
  if ! ended; then
    kill -KILL "$pid" 2>/dev/null
    ended
  fi
  kill "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
}
