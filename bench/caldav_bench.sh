#!/usr/bin/env bash
# The calendar sync benchmark against a local Radicale (started here on 127.0.0.1 on a free port,
# its storage in a scratch directory, stopped by its PID): for each N, the first sync of N
# customers into an empty calendar, a sync with 10 customers changed, and a sync with nothing
# changed, next to the collection listing alone (one PROPFIND with curl), with the PUT and DELETE
# requests the server logged for each. Figures, not a test.
#
# Usage: caldav_bench.sh PROGRAM [N ...]   (default N: 1000)
set -u
program=$(cd "$(dirname "${1:?usage: $0 PROGRAM [N ...]}")" && pwd)/$(basename "$1")
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000)
scratch=$(mktemp -d)
. "$(dirname "$0")/../tests/e2e/radicale_lib.sh"
cleanup() {
  stop_radicale
  rm -rf "$scratch"
}
trap cleanup EXIT

radicale_setup "$scratch" bench bench
port=$radicale_port
printf 'machine 127.0.0.1 login bench password bench\n' >"$scratch/netrc"
export NETRC="$scratch/netrc"
start_radicale || exit 1

# rows N CHANGED: N customers with appointments, the first CHANGED of them on another day.
rows() {
  printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;nächster Termin;Zustand;Kommentar;bearbeitet am\r\n'
  python3 - "$1" "$2" <<'PY'
import datetime, sys
n, changed = int(sys.argv[1]), int(sys.argv[2])
start = datetime.date(1994, 3, 7)
for i in range(n):
    day = start + datetime.timedelta(days=i % 300 + (30 if i < changed else 0))
    print(f"Kunde {i:07d};;;Besuch;{day.isoformat()};;Kommentar {i};1994-03-05", end="\r\n")
PY
}
database() {
  rm -f "$dir"/B.K[DMEH][BTT]
  rows "$1" "$2" >"$scratch/kunden.csv"
  (cd "$dir" && ./fristwarte /F=B --import-csv "$scratch/kunden.csv" >/dev/null)
}
writes=0
mark=0
timed_sync() {
  local t0 t1
  t0=$(date +%s%N)
  (cd "$dir" && ./fristwarte /F=B --sync-caldav "$calendar" >"$scratch/out" 2>&1)
  status=$?
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000000 ))
  writes=$(tail -n +$((mark + 1)) "$scratch/radicale.log" | grep -cE "\] (PUT|DELETE) request for")
  mark=$(wc -l <"$scratch/radicale.log")
}

printf '%7s %-22s %9s %8s %6s  %s\n' N action ms writes exit summary
for n in "${sizes[@]}"; do
  dir="$scratch/db$n"
  mkdir -p "$dir"
  ln -s "$program" "$dir/fristwarte"
  calendar="http://bench@127.0.0.1:$port/bench/n$n/"
  curl -s -u bench:bench -o /dev/null -X MKCALENDAR "$calendar"
  mark=$(wc -l <"$scratch/radicale.log")
  database "$n" 0
  timed_sync
  printf '%7d %-22s %9d %8d %6d  %s\n' "$n" "first sync" "$ms" "$writes" "$status" "$(cat "$scratch/out")"
  database "$n" 10
  timed_sync
  printf '%7d %-22s %9d %8d %6d  %s\n' "$n" "10 changed" "$ms" "$writes" "$status" "$(cat "$scratch/out")"
  timed_sync
  printf '%7d %-22s %9d %8d %6d  %s\n' "$n" "nothing changed" "$ms" "$writes" "$status" "$(cat "$scratch/out")"
  t0=$(date +%s%N)
  curl -s -u bench:bench -o /dev/null -X PROPFIND -H 'Depth: 1' --data \
    '<d:propfind xmlns:d="DAV:"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>' \
    "$calendar"
  t1=$(date +%s%N)
  printf '%7d %-22s %9d\n' "$n" "listing alone (curl)" $(( (t1 - t0) / 1000000 ))
done
