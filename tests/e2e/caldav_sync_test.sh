#!/usr/bin/env bash
# The appointments published to a real CalDAV server: Radicale, started here on 127.0.0.1 on a
# free port with a plain htpasswd login and its storage in the scratch directory, stopped by its
# PID. What the server holds is read back through its own REPORT and compared with the program's
# iCalendar export of the same database: the first sync, a change, a deletion, a customer left
# without appointment, a sync with nothing changed (no PUT or DELETE in the server's log), a
# change made on the server (kept, named, exit 1, resolved by deleting it there), a lost state
# file (no doubles), kills at several points of a sync, a wrong password, a wrong address, no
# calendar, a password in the address, and a server that goes away in the middle. Skipped (77)
# when radicale is not installed.
#
# Usage: caldav_sync_test.sh PROGRAM
set -u
silent_pid=
stop_children() {
  stop_radicale
  [ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null
}
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/radicale_lib.sh"
if ! command -v radicale >/dev/null || ! command -v curl >/dev/null; then
  echo "SKIPPED: radicale or curl is not installed (Debian packages radicale, curl)" >&2
  exit 77
fi

radicale_setup "$scratch" anna geheim owner_only
port=$radicale_port
base=$radicale_base
calendar="$base/anna/termine/"
start_server() {
  start_radicale || { fail "radicale did not start"; exit 1; }
}
stop_server() { stop_radicale; }
start_server
as_anna=(-s -u anna:geheim)
expect_eq "calendar made" \
  "$(curl "${as_anna[@]}" -o /dev/null -w '%{http_code}' -X MKCALENDAR "$calendar")" "201"
printf 'machine 127.0.0.1 login anna password geheim\n' >"$scratch/netrc"
chmod 600 "$scratch/netrc"
export NETRC="$scratch/netrc"

# The events on the server, one line each (UID, day, summary, description), sorted; an event
# held twice shows twice.
server_events() {
  curl "${as_anna[@]}" -X REPORT -H 'Depth: 1' -H 'Content-Type: application/xml' --data \
    '<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><c:calendar-data/></d:prop><c:filter><c:comp-filter name="VCALENDAR"/></c:filter></c:calendar-query>' \
    "$calendar" | /usr/bin/python3 -c '
import sys, xml.etree.ElementTree as et
from icalendar import Calendar
lines = []
for data in et.fromstring(sys.stdin.read()).iter("{urn:ietf:params:xml:ns:caldav}calendar-data"):
    for e in Calendar.from_ical(data.text).walk("VEVENT"):
        lines.append("|".join([str(e["UID"]), e.decoded("DTSTART").isoformat(), str(e["SUMMARY"]), str(e.get("DESCRIPTION")).replace("\n", "/")]))
print("\n".join(sorted(lines)))'
}
# The same lines from the program's own export of the database.
exported_events() {
  run "$scratch/db" /F=KUNDEN --export-ics "$scratch/termine.ics"
  /usr/bin/python3 -c '
import sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], "rb").read())
print("\n".join(sorted("|".join([str(e["UID"]), e.decoded("DTSTART").isoformat(), str(e["SUMMARY"]), str(e.get("DESCRIPTION")).replace("\n", "/")]) for e in cal.walk("VEVENT"))))' "$scratch/termine.ics"
}
expect_server_right() {
  local want got
  want=$(exported_events)
  got=$(server_events)
  expect_eq "$1: the server holds the export's events" "$got" "$want"
}
# count_writes: writes becomes the number of PUT and DELETE requests the server logged since
# the last call.
log_mark=0
count_writes() {
  writes=$(tail -n +$((log_mark + 1)) "$scratch/radicale.log" | grep -cE "\] (PUT|DELETE) request for")
  log_mark=$(wc -l <"$scratch/radicale.log")
}
# database CSV-ROWS: the database KUNDEN made anew from these rows (the state file stays).
database() {
  rm -f "$scratch"/db/KUNDEN.K[DMEH][BTT]
  {
    printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'
    printf '%s\r\n' "$@"
  } >"$scratch/kunden.csv"
  run "$scratch/db" /F=KUNDEN --import-csv "$scratch/kunden.csv"
  [ "$rc" -eq 0 ] || fail "import: $out $err"
}
sync() { run "$scratch/db" /F=KUNDEN --sync-caldav "$calendar"; }

new_dir "$scratch/db"
database '"Müller, Jürgen";;;Besuch;1994-03-26;;"3,5 DM; ""eilt""";1994-03-05' \
         'Schmidt;;;/;1994-04-01;;;1994-03-05' 'Weber;;;/;1994-04-02;in Arbeit;;' 'Ohne;;;/;;;;'

# --- The first sync, then one with nothing changed.
count_writes
sync
expect_eq "first sync" "$rc|$out|$err" "0|3 Termine übertragen, 0 geändert, 0 gelöscht|"
expect_server_right "first sync"
count_writes
expect_eq "first sync: requests" "$writes" 3
[ -f "$scratch/db/KUNDEN.KCD" ] || fail "no state file beside the database"
sync
expect_eq "nothing changed" "$rc|$out|$err" "0|0 Termine übertragen, 0 geändert, 0 gelöscht|"
count_writes
expect_eq "nothing changed: no PUT or DELETE" "$writes" 0

# --- A change, a deletion, a customer left without appointment, a new one.
database '"Müller, Jürgen";;;Besuch;1994-03-28;;"3,5 DM; ""eilt""";1994-03-05' \
         'Weber;;;/;1994-04-02;terminlos;;' 'Neu;;;/;1994-05-01;;;' 'Ohne;;;/;;;;'
sync
expect_eq "changes" "$rc|$out|$err" "0|1 Termin übertragen, 1 geändert, 2 gelöscht|"
expect_server_right "changes"
count_writes
sync
count_writes
expect_eq "changes, again" "$rc|$out|$writes" "0|0 Termine übertragen, 0 geändert, 0 gelöscht|0"

# --- A change made on the server is kept and named until it is deleted there.
mueller=$(ls "$scratch"/store/collection-root/anna/termine/ | grep '^4d55454c4c4552')
curl "${as_anna[@]}" "$calendar${mueller//@/%40}" | sed 's/^SUMMARY:.*/SUMMARY:Anruf Müller/' \
  >"$scratch/changed.ics"
expect_eq "server-side change" "$(curl "${as_anna[@]}" -o /dev/null -w '%{http_code}' -T "$scratch/changed.ics" \
  -H 'Content-Type: text/calendar' "$calendar${mueller//@/%40}")" "201"
database '"Müller, Jürgen";;;Besuch;1994-03-28;;"3,5 DM; ""eilt""";1994-03-05' \
         'Weber;;;/;1994-04-02;terminlos;;' 'Neu;;;/;1994-05-02;;;' 'Ohne;;;/;;;;'
count_writes
sync
expect_eq "server-side change: kept and named" "$rc|$out|$err" \
"1|0 Termine übertragen, 1 geändert, 0 gelöscht|fristwarte: der Termin von »Müller, Jürgen« wurde auf dem Server geändert und bleibt, wie er dort ist (den Kunden ändern oder den Termin auf dem Server löschen)."
count_writes
expect_eq "server-side change: one PUT (Neu)" "$writes" 1
server_events | grep -q '|Anruf Müller|' || fail "the change on the server was overwritten"
curl "${as_anna[@]}" -o /dev/null -X DELETE "$calendar${mueller//@/%40}"
sync
expect_eq "resolved by deleting it on the server" "$rc|$out|$err" \
  "0|1 Termin übertragen, 0 geändert, 0 gelöscht|"
expect_server_right "resolved"

# --- A lost state file: the events are adopted by UID, none doubled.
rm "$scratch/db/KUNDEN.KCD"
sync
expect_eq "lost state" "$rc|$out|$err" "0|0 Termine übertragen, 2 geändert, 0 gelöscht|"
expect_server_right "lost state"
sync
expect_eq "lost state, again" "$rc|$out" "0|0 Termine übertragen, 0 geändert, 0 gelöscht"

# --- Kills during a sync: before any request (the first rename writes the state of what is under
# way), before a request leaves, while an answer is read (the server did the work), while the
# state file is replaced at the end; each followed by a clean sync and one with nothing to do.
round=0
for point in rename:1 sendto:2 sendto:4 recvfrom:5 sendto:7 rename:2; do
  round=$((round + 1))
  # Every round has work: days moved, one customer gone and one back.
  rows=("\"Müller, Jürgen\";;;Besuch;1994-06-$((10 + round));;;1994-03-05" "Neu;;;/;1994-07-0$round;;;")
  for n in 1 2 3 4; do rows+=("Kunde $n;;;/;1994-08-$((10 + round + n));;;"); done
  [ $((round % 2)) -eq 0 ] && rows+=("Weber;;;/;1994-09-01;;;")
  database "${rows[@]}"
  (cd "$scratch/db" && faketime '1994-03-05 10:00:00' strace -f -o /dev/null \
     -e inject="${point%%:*}":signal=KILL:when="${point##*:}" ./fristwarte /F=KUNDEN \
     --sync-caldav "$calendar" </dev/null >"$scratch/out" 2>"$scratch/err") 2>/dev/null
  killed=$?
  [ "$killed" -eq 137 ] || fail "kill at $point: exit $killed, not killed"
  sync
  [ "$rc" -eq 0 ] && [ -z "$err" ] || fail "after a kill at $point: $rc $out $err"
  expect_server_right "after a kill at $point"
  sync
  expect_eq "after a kill at $point, again" "$rc|$out|$err" \
    "0|0 Termine übertragen, 0 geändert, 0 gelöscht|"
done

# --- Login and address failures: one line, exit 1, the state file as it was.
state=$(md5sum <"$scratch/db/KUNDEN.KCD")
database 'Spät;;;/;1994-10-01;;;'
printf 'machine 127.0.0.1 login anna password falsch\n' >"$scratch/netrc"
sync
expect_eq "wrong password" "$rc|$out|$err" \
  "1||fristwarte: der Server von $calendar nimmt die Anmeldung nicht an (Benutzer und Kennwort in ~/.netrc prüfen); nichts übertragen."
grep -q falsch <<<"$out$err" && fail "the password shows"
expect_eq "wrong password: the state file as it was" "$(md5sum <"$scratch/db/KUNDEN.KCD")" "$state"
printf 'machine 127.0.0.1 login anna password geheim\n' >"$scratch/netrc"
run "$scratch/db" /F=KUNDEN --sync-caldav "$base/anna/gibtsnicht/"
expect_eq "wrong address" "$rc|$err" \
  "1|fristwarte: $base/anna/gibtsnicht/ gibt es auf dem Server nicht; nichts übertragen."
run "$scratch/db" /F=KUNDEN --sync-caldav "$base/anna/"
expect_eq "no calendar" "$rc|$err" \
  "1|fristwarte: $base/anna/ ist kein CalDAV-Kalender; nichts übertragen."
run "$scratch/db" /F=KUNDEN --sync-caldav "http://anna:geheim@127.0.0.1:$port/anna/termine/"
expect_eq "password in the address" "$rc|$err" \
  "2|fristwarte: die Adresse des Kalenders darf kein Kennwort enthalten: es gehört in die Datei ~/.netrc (oder die Datei, die NETRC nennt)."
run "$scratch/db" /F=KUNDEN --sync-caldav "http://anna@127.0.0.1:$port/anna/termine/"
expect_eq "user in the address, not in the messages" "$rc|$out" \
  "0|1 Termin übertragen, 0 geändert, 7 gelöscht"
expect_server_right "user in the address"
state=$(md5sum <"$scratch/db/KUNDEN.KCD")
stop_server
sync
expect_eq "server gone" "$rc|$out|$err" \
  "1||fristwarte: der Server von $calendar ist nicht erreichbar; nichts übertragen."
expect_eq "server gone: the state file as it was" "$(md5sum <"$scratch/db/KUNDEN.KCD")" "$state"
start_server

# --- A server that takes the connection and never answers: the request gives up after 30
# seconds.
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
connection = s.accept()
time.sleep(300)' >"$scratch/silent.port" &
silent_pid=$!
for _ in $(seq 50); do [ -s "$scratch/silent.port" ] && break; sleep 0.1; done
silent="http://127.0.0.1:$(cat "$scratch/silent.port")/anna/termine/"
started=$SECONDS
run "$scratch/db" /F=KUNDEN --sync-caldav "$silent"
expect_eq "no answer" "$rc|$out|$err" \
  "1||fristwarte: der Server von $silent hat nicht binnen 30 Sekunden geantwortet; nichts übertragen."
[ $((SECONDS - started)) -ge 29 ] || fail "no answer: gave up after $((SECONDS - started)) s"
expect_eq "no answer: the state file as it was" "$(md5sum <"$scratch/db/KUNDEN.KCD")" "$state"
kill "$silent_pid"
wait "$silent_pid" 2>/dev/null
silent_pid=

# --- The server goes away in the middle: the sync waits at its fourth request, the server is
# stopped meanwhile; after it is back, the next sync ends right.
rows=()
for n in $(seq 1 8); do rows+=("Mitte $n;;;/;1994-11-0$n;;;"); done
database "${rows[@]}"
(cd "$scratch/db" && faketime '1994-03-05 10:00:00' strace -f -o /dev/null \
   -e inject=sendto:delay_enter=2000000:when=4 ./fristwarte /F=KUNDEN --sync-caldav "$calendar" \
   </dev/null >"$scratch/out" 2>"$scratch/err") &
syncing=$!
sleep 1
stop_server
wait "$syncing"
rc=$?
err=$(cat "$scratch/err")
expect_eq "server gone in the middle: exit" "$rc" 1
[[ "$err" == "fristwarte: der Server von $calendar "*" für den nächsten Abgleich." ]] ||
  fail "server gone in the middle: [$err]"
start_server
sync
[ "$rc" -eq 0 ] && [ -z "$err" ] || fail "after the server came back: $rc $out $err"
expect_server_right "after the server came back"

[ $failures -eq 0 ] || exit 1
echo "caldav sync: all checks passed"
