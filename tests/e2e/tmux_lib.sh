# Shared by the end-to-end tests that drive a full-screen program in tmux. Source it after
# setting $session (the tmux session's name); it makes the scratch directory $dir with the tmux
# socket $sock, removes both at exit, and offers the helpers below.
dir=$(mktemp -d)
sock="$dir/tmux.sock"
cleanup() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# fake_date 'YYYY-MM-DD HH:MM:SS': the words that start a program with its clock starting at that
# moment and running on. The time library is preloaded directly: the faketime wrapper leaves a
# semaphore behind when tmux ends it, and a later wrapper with the same process number fails.
source "$(dirname "${BASH_SOURCE[0]}")/faketime_lib.sh"
fake_date() {
  local lib
  lib=$(faketime_library) || exit 1
  echo "env LD_PRELOAD=$lib FAKETIME='@$1'"
}

# The text of the pane; line N (from 0) of it.
pane() { tmux -S "$sock" capture-pane -p -t "$session"; }
line() { pane | sed -n "$(($1 + 1))p"; }
keys() { tmux -S "$sock" send-keys -t "$session" "$@"; }
fail() {
  echo "$1" >&2
  pane >&2 || true
  exit 1
}
# Waits until the pane shows the text (or no longer shows it); fails with the pane's contents
# after 10 s.
wait_for() {
  for _ in $(seq 100); do
    if pane | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}
# The process id of the program that runs in the session's pane, into $pid; fails the test when
# none comes within 5 s.
find_program_pid() {
  local pane_pid
  pane_pid=$(tmux -S "$sock" display -p -t "$session" '#{pane_pid}')
  pid=
  for _ in $(seq 50); do
    pid=$(pgrep -P "$pane_pid" -x fristwarte || true)
    [ -n "$pid" ] && return 0
    sleep 0.1
  done
  fail "no program process in the pane"
}
# Starts ./fristwarte of $dir in the session as start_program does, without waiting.
launch_program() {
  rm -f "$dir/status"
  # A server killed just before may still be going: a new session on its socket would reach
  # the dying server.
  for _ in $(seq 50); do
    tmux -S "$sock" has-session 2>/dev/null || [ -S "$sock" ] || break
    tmux -S "$sock" kill-server 2>/dev/null || true
    sleep 0.1
  done
  tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$dir'; $* TERM=tmux-256color $fixed_date ./fristwarte; echo \"exit=\$?\" > '$dir/status'; sleep 60"
}
# Starts ./fristwarte of $dir in the session (its arguments go in front as environment settings,
# such as COMSPEC=/bin/sh; $fixed_date fixes the date) and waits for its full screen. The exit code
# lands in $dir/status; a program that ends after its report fails the test.
start_program() {
  launch_program "$@"
  for _ in $(seq 100); do
    pane | grep -qF "F1-Hilfe" && break
    [ -s "$dir/status" ] && fail "the program ended without its full screen: $(cat "$dir/status")"
    sleep 0.1
  done
  wait_for "F1-Hilfe"
}
# Alt-X, and the program must end with exit code 0.
end_program() {
  keys M-x
  for _ in $(seq 100); do
    [ -s "$dir/status" ] && break
    sleep 0.1
  done
  grep -qx "exit=0" "$dir/status" || fail "did not end with exit code 0: $(cat "$dir/status" 2>/dev/null)"
}
wait_gone() {
  for _ in $(seq 100); do
    if ! pane | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "still shown: $1"
}
