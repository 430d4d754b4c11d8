#!/usr/bin/env bash
# Printing through a real CUPS scheduler: the print demo (the list windows' printing on a fixed
# list of four customers) in tmux sends its list with F9 through lp to a raw queue of a scratch
# cupsd, whose device is a socket the test listens on; the bytes that arrive must be the printout
# in UTF-8. Then the scheduler is stopped: F9 brings the critical-error prompt, Enter retries,
# Esc gives up and shows "Druck fehlgeschlagen" with lp's reason, and the program goes on.
# $1 is the built fristwarte; PRINT_DEMO may name the demo instead. Skipped (77) when cupsd is
# not installed.
set -euo pipefail
demo="$(realpath -m "${PRINT_DEMO:-$(dirname "$1")/examples/print_demo}")"
if [ ! -x "$demo" ]; then
  echo "print_demo not found at $demo (build the examples folder)" >&2
  exit 1
fi
for tool in cupsd lpadmin lp lpstat; do
  if ! PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages cups and cups-client)" >&2
    exit 77
  fi
done
export PATH="$PATH:/usr/sbin:/sbin"
session=print
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/cups_lib.sh"
trap 'cups_stop; cleanup' EXIT

cups_start "$dir"
cups_listen "$dir/job.bin"
cups_raw_queue fwraw "$listen_port"

# The printout of the demo's list on 7 March 1994, as it must arrive: UTF-8, CR LF.
{
  printf '%s\r\n' \
    "Kundendatenbank  vom 7.3.1994" \
    "──────────────────────────────" \
    "  1)  Kunde: Berg" \
    "nächster Termin am Do,10.3.1994    Schonfrist      : 3 Tage" \
    "──────" \
    "  2)  Kunde: Cramer" \
    "nächster Termin am offen    " \
    "kein Bedarf" \
    "──────" \
    "  3)  Kunde: Ebert" \
    "nächster Termin am Sa,5.2.1994    Termin in Arbeit" \
    "──────" \
    "  4)  Kunde: Müller" \
    "nächster Termin am Fr,25.2.1994    Terminversäumnis: 1 Woche 3 Tage" \
    "ruft zurück" \
    "──────"
} > "$dir/want.bin"

fixed_date=$(fake_date '1994-03-07 10:00:00')
tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$dir'; CUPS_SERVER='$CUPS_SERVER' LPDEST=fwraw TERM=tmux-256color $fixed_date '$demo' 2> '$dir/stderr'; echo \"exit=\$?\" > '$dir/status'; sleep 60"
wait_for "Noch nicht gedruckt."

keys F9
wait_for "Gedruckt (1)."
cups_wait_job "$dir/job.bin"
if ! cmp "$dir/want.bin" "$dir/job.bin"; then
  echo "the job's bytes differ from the printout:" >&2
  diff <(od -c "$dir/want.bin") <(od -c "$dir/job.bin") >&2 || true
  exit 1
fi

# No scheduler any more: the job is refused.
cups_stop_scheduler
keys F9
wait_for "Drucker nicht bereit  Enter Retry  Esc Cancel"
keys Enter  # retry: refused again, the prompt comes back
wait_for "Drucker nicht bereit  Enter Retry  Esc Cancel"
keys Escape
wait_for "Druck fehlgeschlagen"
pane | grep -qF "lp: " || fail "lp's reason is not shown"
keys Enter
wait_for "Nicht gedruckt (2)."
wait_gone "Druck fehlgeschlagen"
line 24 | grep -qF "Alt-X Ende  F9 Drucken" || fail "the status line is not back"

keys M-x
for _ in $(seq 100); do
  [ -s "$dir/status" ] && break
  sleep 0.1
done
grep -qx "exit=0" "$dir/status" || { echo "the demo did not end with 0: $(cat "$dir/status")" >&2; cat "$dir/stderr" >&2; exit 1; }
echo "print_cups_test: ok"
