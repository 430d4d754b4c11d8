#!/usr/bin/env bash
# Kills a program with SIGKILL before each mutating system call of a save (strace fault
# injection) and checks after every kill that each data file holds its old or its new contents
# byte for byte, that a safety copy left behind is complete and makes the next start stop with
# its message and exit code 1, and that otherwise the next start does its work normally.
#
# Usage: persistence_crash_test.sh PROGRAM
#   PROGRAM is the built fristwarte; the save drivers are taken from the persistence folder of
#   its build tree unless FW_RECORD_DRIVER / FW_SETTINGS_DRIVER name them.
# Any program can be checked the same way with a scenario of its own:
#   FW_CRASH_SETUP    shell commands that create the old state in the (empty) work directory
#   FW_CRASH_COMMAND  the command line of the run that saves (run in the work directory)
#   FW_CRASH_FILES    the data files to check, separated by blanks
#   FW_CRASH_COPIES   their safety-copy names, separated by blanks (may be empty)
#   FW_CRASH_STOP     a text the stop for a leftover safety copy writes
#   FW_CRASH_PENDING  files that may also hold their old or new contents with a pending change
#                     stamp (negative ticks) in the 8 bytes at an offset, as FILE:OFFSET
#                     separated by blanks (the customer file while its lists are saved)
# The run that saves must be deterministic: its result on the old state is the "new" contents.
set -u
program=${1:?usage: $0 PROGRAM}
bin_dir=$(cd "$(dirname "$program")" && pwd)
# The drivers lie in the persistence folder of the build tree that holds the program.
find_driver() {
  local dir
  for dir in "$bin_dir/persistence" "$bin_dir/src/persistence" "$bin_dir/../src/persistence"; do
    [ -x "$dir/$1" ] && { echo "$dir/$1"; return; }
  done
  echo "$bin_dir/persistence/$1"
}
record_driver=${FW_RECORD_DRIVER:-$(find_driver record_file_driver)}
settings_driver=${FW_SETTINGS_DRIVER:-$(find_driver settings_file_driver)}
syscalls=${FW_CRASH_SYSCALLS:-openat,creat,write,pwrite64,writev,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,ftruncate,truncate,fchmod,fchmodat,chmod}

command -v strace >/dev/null || { echo "strace is missing"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
total_points=0 total_lost=0 total_partial=0 total_other=0

# Resets the work directory to the old state.
restore_old() {
  rm -rf "$scratch/work"
  cp -a "$scratch/old" "$scratch/work"
}

same() { [ -e "$1" ] && [ -e "$2" ] && cmp -s "$1" "$2"; }
# pending_of FILE WORK REFERENCE: whether FILE (its name in the work directory) is listed in
# FW_CRASH_PENDING and WORK is REFERENCE with a pending stamp at the file's offset.
pending_of() {
  local entry offset
  for entry in ${FW_CRASH_PENDING:-}; do
    [ "${entry%%:*}" = "$1" ] || continue
    offset=${entry##*:}
    [ -e "$2" ] && [ -e "$3" ] || return 1
    local ticks
    ticks=$(od -An -t d4 -j $((offset + 4)) -N 4 "$2" | tr -d ' ')
    [ -n "$ticks" ] && [ "$ticks" -lt 0 ] || return 1
    cmp -s <(head -c "$offset" "$2"; tail -c +$((offset + 9)) "$2") \
           <(head -c "$offset" "$3"; tail -c +$((offset + 9)) "$3")
    return
  done
  return 1
}

# scenario NAME SETUP COMMAND FILES COPIES STOP
scenario() {
  local name=$1 setup=$2 cmd=$3 files=$4 copies=$5 stop=$6
  local points=0 lost=0 partial=0 other=0
  rm -rf "$scratch/old" "$scratch/new" "$scratch/work"
  mkdir -p "$scratch/work"
  (cd "$scratch/work" && eval "$setup") >/dev/null 2>&1 || { echo "$name: setup failed"; return 1; }
  cp -a "$scratch/work" "$scratch/old"
  if ! (cd "$scratch/work" && eval "$cmd") >"$scratch/clean.out" 2>&1; then
    echo "$name: the run without a crash failed:"; cat "$scratch/clean.out"; return 1
  fi
  cp -a "$scratch/work" "$scratch/new"

  restore_old
  (cd "$scratch/work" && eval "strace -f -qq -o '$scratch/trace' -e trace=$syscalls $cmd") \
    >/dev/null 2>&1
  local counts
  counts=$(sed -E 's/^[0-9]+ +//' "$scratch/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' |
           sort | uniq -c)

  while read -r count call; do
    [ -n "$call" ] || continue
    for ((n = 1; n <= count; n++)); do
      restore_old
      local status=0
      (cd "$scratch/work" &&
        eval "strace -f -qq -o /dev/null -e trace=$call -e inject=$call:signal=SIGKILL:when=$n $cmd") \
        >"$scratch/killed.out" 2>&1 || status=$?
      [ $status -eq 137 ] || continue   # the call did not come: no crash point
      points=$((points + 1))
      local f bad=0
      for f in $files; do
        if same "$scratch/work/$f" "$scratch/old/$f" || same "$scratch/work/$f" "$scratch/new/$f"; then
          :
        elif pending_of "$f" "$scratch/work/$f" "$scratch/old/$f" ||
             pending_of "$f" "$scratch/work/$f" "$scratch/new/$f"; then
          :   # the next start must check: it is judged below like every other
        elif [ ! -e "$scratch/work/$f" ] && [ ! -e "$scratch/old/$f" ]; then
          :   # a new file that the killed run had not yet created
        else
          partial=$((partial + 1)); bad=1
          echo "$name: $call #$n: $f is missing or neither old nor new"
        fi
      done
      local copy_left=0 c i=0
      local -a file_list=($files)
      for c in $copies; do
        if [ -e "$scratch/work/$c" ]; then
          copy_left=1
          if ! same "$scratch/work/$c" "$scratch/old/${file_list[$i]}"; then
            echo "$name: $call #$n: the safety copy $c is not complete"; bad=1
          fi
        fi
        i=$((i + 1))
      done
      if [ $bad -eq 1 ]; then
        local kept=0
        for f in $files; do same "$scratch/work/$f" "$scratch/old/$f" && kept=1; done
        for c in $copies; do
          for f in $files; do same "$scratch/work/$c" "$scratch/old/$f" && kept=1; done
        done
        [ $kept -eq 1 ] || lost=$((lost + 1))
      fi
      # The next start.
      status=0
      (cd "$scratch/work" && eval "$cmd") >"$scratch/next.out" 2>&1 || status=$?
      if [ $copy_left -eq 1 ]; then
        if [ $status -ne 1 ] || ! grep -q -- "$stop" "$scratch/next.out"; then
          other=$((other + 1))
          echo "$name: $call #$n: a safety copy is left but the next start did not stop (exit $status)"
        fi
      else
        local leftovers
        leftovers=$(cd "$scratch/work" && ls -A | grep -c -- '~neu$' || true)
        local done_right=1
        for f in $files; do same "$scratch/work/$f" "$scratch/new/$f" || done_right=0; done
        if [ $status -ne 0 ] || [ $done_right -ne 1 ] || [ "$leftovers" -ne 0 ]; then
          other=$((other + 1))
          echo "$name: $call #$n: the next start failed (exit $status) or left files behind"
        fi
      fi
    done
  done <<<"$counts"
  echo "$name: $points crash points, $lost lost, $partial data file missing or partial"
  total_points=$((total_points + points)); total_lost=$((total_lost + lost))
  total_partial=$((total_partial + partial)); total_other=$((total_other + other))
}

stop_text="existiert bereits"
if [ -n "${FW_CRASH_COMMAND:-}" ]; then
  scenario custom "${FW_CRASH_SETUP:-true}" "$FW_CRASH_COMMAND" "${FW_CRASH_FILES:?}" \
    "${FW_CRASH_COPIES:-}" "${FW_CRASH_STOP:-$stop_text}"
else
  for tool in "$record_driver" "$settings_driver"; do
    [ -x "$tool" ] || { echo "missing driver $tool"; exit 1; }
  done
  scenario "record file, 3 -> 24 records" "'$record_driver' K.KDB 3 1" \
    "'$record_driver' K.KDB 24 2" "K.KDB" 'K.$DB' "$stop_text"
  scenario "record file, 2 -> 0 records" "'$record_driver' K.KDB 2 1" \
    "'$record_driver' K.KDB 0 2" "K.KDB" 'K.$DB' "$stop_text"
  scenario "record file, 24 -> 1 record" "'$record_driver' K.KDB 24 1" \
    "'$record_driver' K.KDB 1 2" "K.KDB" 'K.$DB' "$stop_text"
  scenario "settings file, all blocks" "'$settings_driver' FW.INI 1" \
    "'$settings_driver' FW.INI 2" "FW.INI" "" "$stop_text"
  scenario "settings file, block 4 behind a gap" "'$settings_driver' FW.INI 1 2" \
    "'$settings_driver' FW.INI 2 4" "FW.INI" "" "$stop_text"
fi
echo "total: $total_points crash points, $total_lost lost, $total_partial data file missing or partial"
[ $total_lost -eq 0 ] && [ $total_partial -eq 0 ] && [ $total_other -eq 0 ] && [ $total_points -gt 0 ]
