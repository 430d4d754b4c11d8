# Shared by due_work_lib.sh and timing_work_lib.sh, the tests of work cut off in the full screen:
# source it with the built fristwarte as $1. It sets up tmux (tmux_lib.sh) and the record helpers
# (fixture_lib.sh), the day of the runs ($fixed_date, its clock running on; $day, fixed at 11:00),
# the failure count (report_failure), the safety copies a save may leave ($copies), and the old
# state's directory $old. Write the customer file and the settings file into $old, then call
# first_start: the first start there, which checks and saves the lists. The work happens in $work;
# judge_next_start and call_counts judge it.
program="$1"
session=fw
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixture_lib.sh"
command -v strace >/dev/null || { echo "strace is missing"; exit 1; }
faketime_lib=$(faketime_library) || exit 1
fixed_date=$(fake_date '1994-03-05 10:00:00')
day="env LD_PRELOAD=$faketime_lib FAKETIME='1994-03-05 11:00:00'"
failures=0
report_failure() { echo "FAIL: $*"; failures=$((failures + 1)); }
copies='fristwarte.$DB fristwarte.$MT fristwarte.$ET fristwarte.$HT fristwarte.$NI'
old="$dir/old"
mkdir -p "$old"
work="$dir/work"

first_start() {
  cp "$program" "$old/fristwarte"
  (cd "$old" && eval "$day ./fristwarte /CHECK" </dev/null >/dev/null 2>&1) || {
    echo "the first start failed"
    exit 1
  }
}

# The console report of a start (its lines from "Fristwarte hat" on).
console_report() { sed -n '/^Fristwarte hat/,$p'; }
# The report of a start with /CHECK in directory $1 on the day of the runs.
check_report() {
  (cd "$1" && eval "$day ./fristwarte /CHECK" </dev/null 2>/dev/null | console_report)
}

# judge_next_start WHAT: once the work in $work has ended, and the user has deleted a safety copy
# a kill left (as the next start's message says), the next start must report what a fresh check
# of the same customer file without its lists reports. Counts $broken.
broken=0
judge_next_start() {
  (cd "$work" && rm -f $copies)
  rm -rf "$dir/fresh"
  cp -a "$work" "$dir/fresh"
  rm -f "$dir/fresh/fristwarte.KMT" "$dir/fresh/fristwarte.KET" "$dir/fresh/fristwarte.KHT"
  local next fresh
  next=$(check_report "$work")
  fresh=$(check_report "$dir/fresh")
  if [ -z "$fresh" ] || [ "$next" != "$fresh" ]; then
    broken=$((broken + 1))
    report_failure "$1: the next start reports [$(echo $next)], a fresh check [$(echo $fresh)]"
  fi
}

# call_counts TRACE: the number of each call in an strace output, as "count call" lines.
call_counts() {
  sed -E 's/^[0-9]+ +//' "$1" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' | sort | uniq -c
}
