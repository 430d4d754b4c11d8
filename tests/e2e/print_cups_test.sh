#!/usr/bin/env bash
# Printing through a real CUPS scheduler: fristwarte in tmux (80x25, the date fixed) on a customer
# file of four, "Kundendatenbank" opened from the menu, "D~r~uck" sends the list through lp to a
# raw queue of a scratch cupsd, whose device is a socket the test listens on; the bytes that
# arrive must be the printout in UTF-8 with CR LF, the job titled with the list's heading. Then
# the scheduler is stopped: "D~r~uck" brings the prompt that the print service is not running,
# Enter retries, Esc gives up and shows "Druck fehlgeschlagen" with that and lp's reason, and the
# window and the program go on. $1 is the built fristwarte. Skipped (77)
# when cupsd is not installed.
set -euo pipefail
program="$1"
for tool in cupsd lpadmin lp lpstat; do
  if ! PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages cups and cups-client)" >&2
    exit 77
  fi
done
export PATH="$PATH:/usr/sbin:/sbin"
session=print
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/fixture_lib.sh"
source "$(dirname "$0")/cups_lib.sh"
trap 'cups_stop; cleanup' EXIT

cups_start "$dir"
cups_listen "$dir/job.bin"
cups_raw_queue fwraw "$listen_port"

# Saturday 5 March 1994: one customer missed, one still in its grace period, one without an
# appointment, one in work.
{
  customer_header
  record "Adler" $((today - 5)) 0 $((today - 40))
  record "Berg" $((today + 3)) 0 $((today - 4))
  record "Cramer" 0 2 $((today - 9))
  record "Ebert" $((today - 30)) 1 $((today - 30))
} > "$dir/fristwarte.KDB"
timing_settings > "$dir/fristwarte.INI"
cp "$program" "$dir/fristwarte"

# The printout of that list on 5 March 1994, as it must arrive.
{
  printf '%s\r\n' \
    "Kundendatenbank  vom 5.3.1994" \
    "──────────────────────────────" \
    "  1)  Kunde: Adler" \
    "nächster Termin am Mo,28.2.1994    Terminversäumnis: 5 Tage" \
    "──────" \
    "  2)  Kunde: Berg" \
    "nächster Termin am Di,8.3.1994    Schonfrist      : 3 Tage" \
    "──────" \
    "  3)  Kunde: Cramer" \
    "nächster Termin am offen    " \
    "──────" \
    "  4)  Kunde: Ebert" \
    "nächster Termin am Do,3.2.1994    Termin in Arbeit" \
    "──────"
} > "$dir/want.bin"

fixed_date=$(fake_date '1994-03-05 10:00:00')
start_program CUPS_SERVER="'$CUPS_SERVER'" LPDEST=fwraw
keys M-u  # "Kundendaten"
wait_for "Kunden       "
keys k  # "~K~unden"
wait_for "Pos=1/4"
keys M-r  # "D~r~uck"
cups_wait_job "$dir/job.bin"
if ! cmp "$dir/want.bin" "$dir/job.bin"; then
  echo "the job's bytes differ from the printout:" >&2
  diff <(od -c "$dir/want.bin") <(od -c "$dir/job.bin") >&2 || true
  exit 1
fi

# The queue knows the job by the list's heading, not as "(stdin)": the scheduler's job names.
cat > "$dir/get-jobs.test" <<'IPP'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name root
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-name
}
IPP
if command -v ipptool > /dev/null; then
  socket_uri="ipp://$(printf %s "$CUPS_SERVER" | sed 's|/|%2F|g')/printers/fwraw"
  # The scheduler may be busy with the job a while longer on a loaded machine (the list came
  # back empty for 5 s once): ask again for up to 20 s.
  for _ in $(seq 200); do
    ipptool -tv "$socket_uri" "$dir/get-jobs.test" > "$dir/get-jobs.out" 2>&1 || true
    grep -q "job-name (nameWithoutLanguage) = " "$dir/get-jobs.out" && break
    sleep 0.1
  done
  grep -qx " *job-name (nameWithoutLanguage) = Kundendatenbank" "$dir/get-jobs.out" ||
    fail "the job is not titled with the list's heading: $(cat "$dir/get-jobs.out")
$(lpstat -W all -o 2>&1)"
fi

# No scheduler any more: the job is refused, and the prompt says that the print service is not
# running (lp itself names only a destination).
cups_stop_scheduler
keys Down
wait_for "Pos=2/4"
keys M-r
wait_for "Druckdienst läuft nicht  Enter Wiederholen  Esc Abbrechen"
keys Enter  # retry: refused again, the prompt comes back
wait_for "Druckdienst läuft nicht  Enter Wiederholen  Esc Abbrechen"
keys Escape
wait_for "Druck fehlgeschlagen"
pane | grep -qF "Der Druckdienst läuft nicht." || fail "the box does not name the print service"
pane | grep -qF "lp: " || fail "lp's reason is not shown"
keys Enter
wait_gone "Druck fehlgeschlagen"
# The window is as it was, and so is the status line.
pane | grep -qF "Pos=2/4" || fail "the window did not stay on its customer"
line 24 | grep -qF "F1-Hilfe  Mahnungen:" || fail "the status line is not back"
keys Escape
wait_gone "Pos=2/4"
end_program
echo "print_cups_test: ok"
