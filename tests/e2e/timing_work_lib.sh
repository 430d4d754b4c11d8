# Shared by the tests of a timing change cut off (timing_crash_test.sh, timing_full_disk_test.sh):
# in "Timing ändern" the reminders get two weeks and the notices 50 days, and after OK (which
# reruns the check) a fault is injected with strace into what follows. Source it with the built
# fristwarte as $1. judge counts cases and broken lists: after each end the next start (with
# /CHECK on the day of the last check, which checks only when the files ask for it) must report
# what a fresh check of the files reports: the old timing with lists of the old check, or the new
# timing with lists of the new one, never the new timing over old lists or a mix of both.
source "$(dirname "${BASH_SOURCE[0]}")/first_start_lib.sh" "$1"

# The old state after a first start that checked: appointments over the weeks around the day and
# customers without one, untouched for 40 to 70 days, so that the new deadlines move many of them.
{
  customer_header
  for ((i = 0; i < 60; i++)); do
    record "Kunde $((100 + i))" $((today - 10 + i / 2)) 0 $((today - 20))
    record "Ohne $((100 + i))" 0 2 $((today - 40 - i / 2))
  done
} >"$old/fristwarte.KDB"
timing_settings 0 >"$old/fristwarte.INI"
first_start

# The program in the work directory with its full screen, the timing dialog filled in and not
# yet confirmed; the pid of the program lands in $pid.
start_timing() {
  rm -rf "$work"
  cp -a "$old" "$work"
  tmux -S "$sock" kill-server 2>/dev/null || true
  for _ in $(seq 50); do [ -S "$sock" ] || break; sleep 0.1; done
  tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work'; TERM=tmux-256color $fixed_date ./fristwarte; echo \"exit=\$?\" > status; sleep 60"
  wait_for "F1-Hilfe"
  find_program_pid
  keys M-t
  wait_for "Timing ändern"
  keys M-e C-y
  keys -l "2 Wochen"
  keys M-i C-y
  keys -l "50 Tage"
}
ended() {
  for _ in $(seq 100); do
    [ -s "$work/status" ] && return 0
    sleep 0.1
  done
  return 1
}
# OK, the report's box closed, the end; Enter answers a question of the file layer on the way.
finish_timing() {
  local k
  for k in M-k Enter M-x; do
    [ -s "$work/status" ] && return 0
    keys "$k"
    sleep 0.25
  done
  for _ in $(seq 8); do
    [ -s "$work/status" ] && return 0
    sleep 0.25
  done
  for _ in 1 2; do
    [ -s "$work/status" ] && return 0
    keys Enter
    sleep 0.25
    keys M-x
    sleep 0.25
  done
}
cases=0
judge() {
  cases=$((cases + 1))
  tmux -S "$sock" kill-server 2>/dev/null || true
  judge_next_start "$1"
}

# The run without a fault gives other lists than the old ones.
start_timing
finish_timing
ended && grep -qx "exit=0" "$work/status" || fail "the run without a fault did not end with 0"
before=$(check_report "$old")
after=$(check_report "$work")
[ "$before" != "$after" ] || fail "the new timing gives the same lists: [$(echo $after)]"

# count_calls CALLS [STRACE OPTIONS]: the number of each call after OK, as "count call" lines.
count_calls() {
  start_timing
  strace -f -qq -o "$dir/trace" -e trace="$1" "${@:2}" -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep 0.3
  finish_timing
  ended || fail "the traced run did not end"
  wait $tracer 2>/dev/null
  call_counts "$dir/trace"
}
fault_run() {  # CALL N INJECTION [STRACE OPTIONS]
  start_timing
  strace -f -qq -o /dev/null -e trace="$1" -e inject="$1:$3:when=$2" "${@:4}" -p "$pid" \
    2>/dev/null &
  local tracer=$!
  sleep 0.3
  finish_timing
  if ! ended; then
    kill -KILL "$pid" 2>/dev/null
    ended
  fi
  kill "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
}

