#!/usr/bin/env bash
# Stops a user can understand, on the real program in its console phase (no terminal, the date
# fixed with faketime):
#  - a data file or the settings file that is a FIFO, a directory, or a link to a device is
#    refused at once with a message naming it, exit code 1, and not a byte of any file changes;
#  - the customer file is read-only again after every stop on a due list, and after a kill at
#    the next start, also when that start stops;
#  - a directory for its files that the user may not write (run as an unprivileged user without
#    a home, so that the files stay beside the program) stops the start with a message that
#    names the directory and says what to do, exit code 1, nothing created;
#  - the run-time error stops and the lock's stop say the reason in German words.
#
# Usage: irregular_files_test.sh PROGRAM
set -u
. "$(dirname "$0")/console_lib.sh"
chmod 755 "$scratch"
expect_line() { grep -qxF -- "$3" <<<"$2" || fail "$1: no line [$3] in [$2]"; }

# The date is fixed by the time library itself: the faketime wrapper leaves a semaphore behind
# when a run is killed, and a later wrapper with the same process number fails.
faketime_lib=$(faketime_library) || exit 1
fixed_date=(env "LD_PRELOAD=$faketime_lib" "FAKETIME=@2024-03-04 10:00:00")
unset XDG_DATA_HOME
# A program that cannot write beside itself would keep its files in the home: never the real one.
export HOME=$scratch/no-home
dir=$scratch/db
# A copy of the program, so that an unprivileged user can run it too.
mkdir -p "$dir"
cp "$program" "$scratch/fristwarte"
chmod 755 "$scratch/fristwarte"
ln -s "$scratch/fristwarte" "$dir/fristwarte"
# Runs the program in $dir (as the user in $as, if set) with a time limit, standard input from
# $input (default /dev/null); out, rc.
as=""
input=/dev/null
run() {
  local who=()
  # Without a home the program has no data directory of the user's to go to: its files stay
  # beside it.
  [ -n "$as" ] && who=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u HOME
                         -u XDG_DATA_HOME)
  (cd "$dir" && timeout -s KILL 20 "${who[@]}" "${fixed_date[@]}" ./fristwarte "$@" \
     <"$input" >"$scratch/out" 2>/dev/null)
  rc=$?
  out=$(cat "$scratch/out")
}
# Every name in $dir with its kind, permissions and size, and the bytes of each regular file.
snapshot() {
  (cd "$dir" && find . -mindepth 1 -printf '%p %y %m %s\n' | sort &&
     find . -mindepth 1 -type f ! -name fristwarte -exec md5sum {} + | sort)
}
mode() { stat -c %a "$dir/$1"; }
fresh_database() {
  chmod -R u+w "$dir" 2>/dev/null
  find "$dir" -mindepth 1 ! -name fristwarte -exec rm -rf {} +
  run
  [ "$rc" == 0 ] || fail "the first start failed: $rc $out"
}

# --- A FIFO, a directory or a device in place of each data file and of the settings file.
kinds="fifo directory dev-zero dev-null"
cases=0
for ext in INI KDB KMT KET KHT; do
  for kind in $kinds; do
    fresh_database
    target=$dir/fristwarte.$ext
    rm -f "$target"
    case $kind in
      fifo) mkfifo "$target" ;;
      directory) mkdir "$target" ;;
      dev-zero) ln -s /dev/zero "$target" ;;
      dev-null) ln -s /dev/null "$target" ;;
    esac
    before=$(snapshot)
    run
    what="$kind as fristwarte.$ext"
    expect_eq "$what: exit code" "$rc" 1
    expect_eq "$what: first line" "$(head -n 1 <<<"$out")" \
      "$(printf '\a')$target ist keine gewöhnliche Datei (sondern ein Verzeichnis, ein"
    expect_line "$what: stop line" "$out" "----- stelle Arbeit ohne Zugriff auf die Datei ein -----"
    expect_eq "$what: files" "$(snapshot)" "$before"
    [ "$ext" == KDB ] || expect_eq "$what: customer file read-only" "$(mode fristwarte.KDB)" 444
    cases=$((cases + 1))
  done
done

# --- The customer file is read-only after stops on a due list.
fresh_database
chmod 444 "$dir/fristwarte.KMT"
run
expect_eq "read-only due list: exit code" "$rc" 1
expect_line "read-only due list: message" "$out" "Zuggriffsberechtigung und quittiert !"
expect_eq "read-only due list: customer file" "$(mode fristwarte.KDB)" 444
expect_eq "read-only due list: the list keeps its mode" "$(mode fristwarte.KMT)" 444

fresh_database
cp "$dir/fristwarte.KET" "$dir/fristwarte.\$ET"
run
expect_eq "safety copy of a due list left: exit code" "$rc" 1
expect_line "safety copy of a due list left: message" "$out" \
  "----- stelle Arbeit ohne Sicherung aktueller Daten ein -----"
expect_eq "safety copy of a due list left: customer file" "$(mode fristwarte.KDB)" 444

# --- A kill leaves the customer file writable; the next start makes it read-only again, also
# when it stops (here on the safety copy a kill in a save leaves).
for next in "normal" "stopping"; do
  fresh_database
  fifo=$scratch/enter
  rm -f "$fifo"
  mkfifo "$fifo"
  # "/?" waits for Enter after its report; the input stays open without a line. The date does
  # not matter here, so the program runs without faketime and $! is the program itself.
  (cd "$dir" && exec ./fristwarte /? <"$fifo" >"$scratch/waiting" 2>/dev/null) &
  pid=$!
  exec 7>"$fifo"
  for _ in $(seq 100); do
    grep -qF "Kommandozeilen-Parameter:" "$scratch/waiting" && break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 7>&-
  expect_eq "kill ($next): customer file writable after the kill" "$(mode fristwarte.KDB)" 644
  [ "$next" == "stopping" ] && cp "$dir/fristwarte.KDB" "$dir/fristwarte.\$DB"
  run
  expect_eq "kill ($next): exit code of the next start" "$rc" "$([ "$next" == normal ] && echo 0 || echo 1)"
  expect_eq "kill ($next): customer file read-only after the next start" "$(mode fristwarte.KDB)" 444
done

# --- A directory the user may not write, as an unprivileged user.
chmod -R u+w "$dir"
find "$dir" -mindepth 1 ! -name fristwarte -exec rm -rf {} +
chown nobody "$dir"
chmod 555 "$dir"
as=nobody
run
expect_eq "unwritable empty directory: exit code" "$rc" 1
expect_eq "unwritable empty directory: first line" "$(head -n 1 <<<"$out")" \
  "$(printf '\a')In das Verzeichnis $dir kann Fristwarte nicht schreiben: Zugriff verweigert."
expect_line "unwritable empty directory: what to do" "$out" \
  "Bitte geben Sie sich dort Schreibrecht, oder kopieren Sie das Programm mit"
expect_eq "unwritable empty directory: nothing created" "$(ls "$dir")" "fristwarte"
chmod 755 "$dir"
run
expect_eq "database of the user: first start" "$rc" 0
chmod 555 "$dir"
before=$(snapshot)
run
expect_eq "unwritable directory with a database: exit code" "$rc" 1
expect_eq "unwritable directory with a database: first line" "$(head -n 1 <<<"$out")" \
  "$(printf '\a')In das Verzeichnis $dir kann Fristwarte nicht schreiben: Zugriff verweigert."
expect_eq "unwritable directory with a database: files" "$(snapshot)" "$before"

# With a home, a program the user cannot write beside, with no settings and no database there,
# keeps its files in the user's data directory; when that one cannot be written either, the stop
# names it.
bare=$scratch/bare
mkdir -p "$bare"
cp -P "$dir/fristwarte" "$bare/fristwarte"
chmod 555 "$bare"
home=$scratch/home
mkdir -p "$home/.local/share/fristwarte"
chown -R nobody "$home"
chmod 555 "$home/.local/share/fristwarte"
(cd "$bare" && setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_DATA_HOME HOME="$home" \
   ./fristwarte </dev/null >"$scratch/out" 2>/dev/null)
rc=$?
out=$(cat "$scratch/out")
expect_eq "unwritable data directory: exit code" "$rc" 1
expect_eq "unwritable data directory: first line" "$(head -n 1 <<<"$out")" \
  "$(printf '\a')In das Verzeichnis $home/.local/share/fristwarte kann Fristwarte nicht schreiben: Zugriff verweigert."
expect_eq "unwritable data directory: nothing created" "$(ls -A "$home/.local/share/fristwarte")" ""

# --- A read-only medium (a file system mounted read-only in a mount namespace of its own),
# empty or holding a database, and no home to take the files instead: the stop names the
# directory and the reason, even for root.
medium=$scratch/medium
mkdir -p "$medium"
if unshare -m sh -c "mount -t tmpfs -o size=256m none '$medium'" 2>/dev/null; then
  for contents in empty database; do
    unshare -m bash -c "
      mount -t tmpfs -o size=256m none '$medium' || exit 99
      cp '$scratch/fristwarte' '$medium/fristwarte'
      if [ $contents == database ]; then (cd '$medium' && ./fristwarte </dev/null >/dev/null 2>&1); fi
      ls '$medium' > '$scratch/before'
      mount -o remount,ro '$medium' || exit 99
      cd '$medium' && env -u HOME -u XDG_DATA_HOME ./fristwarte </dev/null >'$scratch/out' 2>/dev/null
      echo \$? > '$scratch/rc'
      ls '$medium' > '$scratch/after'"
    expect_eq "read-only medium ($contents): exit code" "$(cat "$scratch/rc")" 1
    expect_eq "read-only medium ($contents): first line" "$(head -n 1 "$scratch/out")" \
      "$(printf '\a')In das Verzeichnis $medium kann Fristwarte nicht schreiben: Datenträger ist schreibgeschützt."
    expect_eq "read-only medium ($contents): files" "$(cat "$scratch/after")" "$(cat "$scratch/before")"
    [ "$contents" == database ] && expect_eq "read-only medium: the database was there" \
      "$(grep -cx 'fristwarte\.\(INI\|KDB\|KMT\|KET\|KHT\)' "$scratch/before")" 5
  done
else
  echo "no mount namespace here: the read-only medium is not tried"
fi

# --- The reasons in the stops.
chmod 755 "$dir"
chmod 000 "$dir/fristwarte.KDB"
run
expect_eq "unreadable customer file: exit code" "$rc" 5
expect_line "unreadable customer file: stop" "$out" \
  "Runtime error 5 at FNew $dir/fristwarte.KDB: Zugriff verweigert"
expect_eq "unreadable customer file: read-only again" "$(mode fristwarte.KDB)" 0
chmod 444 "$dir/fristwarte.KDB"
as=""
chown -R root "$dir"

fresh_database
rm "$dir/fristwarte.LCK"
mkdir "$dir/fristwarte.LCK"
run
expect_eq "lock file a directory: exit code" "$rc" 1
expect_line "lock file a directory: stop" "$out" \
  "$(printf '\a')Die Sperrdatei $dir/fristwarte.LCK kann nicht angelegt werden: ist ein Verzeichnis"
rmdir "$dir/fristwarte.LCK"

find "$dir" -mindepth 1 ! -name fristwarte -exec rm -rf {} +

if command -v strace >/dev/null; then
  # The disk is full when the first start flushes its new settings file, the first file the
  # program flushes.
  (cd "$dir" && strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=ENOSPC:when=1 \
     ./fristwarte </dev/null >"$scratch/out" 2>/dev/null)
  rc=$?
  expect_eq "full disk: exit code" "$rc" 101
  expect_eq "full disk: stop" "$(cat "$scratch/out")" \
    "Runtime error 101 at CreateHeaderFile Flush $dir/fristwarte.INI: kein Platz auf dem Datenträger"
fi

echo "files that are no regular files: $cases cases ($kinds × INI KDB KMT KET KHT)"
[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
