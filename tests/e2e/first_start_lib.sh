# Shared by due_work_lib.sh and timing_work_lib.sh, the tests of work cut off in the full screen:
# source it with the built fristwarte as $1. It sets up tmux (tmux_lib.sh) and the record helpers
# (fixture_lib.sh), the day of the runs ($fixed_date, its clock running on; $day, fixed at 11:00),
# the failure count (report_failure), the safety copies a save may leave ($copies), and the old
# state's directory $old. Write the customer file and the settings file into $old, then call
# first_start: the first start there, which checks and saves the lists. The work happens in $work.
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
