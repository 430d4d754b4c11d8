#!/usr/bin/env bash
# Data beside a program that the user cannot write there: a directory holding the settings file
# or a database (the default one, or the one /F= names, in any letter case) stays the data
# directory, and the start stops with a message that names it, instead of going on with a new,
# empty database in the user's data directory. Only a directory holding neither moves the data
# there. As an unprivileged user (setpriv to nobody), without a terminal, the date fixed.
#
# Usage: data_beside_program_test.sh PROGRAM
set -u
if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null || [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root, a user nobody and setpriv"
  exit 0
fi
. "$(dirname "$0")/console_lib.sh"
. "$(dirname "$0")/fixture_lib.sh"
chmod 755 "$scratch"
unset XDG_DATA_HOME
# The library itself: the faketime wrapper's semaphores do not work across users.
lib=$(faketime_library) || exit 1
on_day=(env LD_PRELOAD="$lib" FAKETIME='1994-03-05 10:00:00')
cp "$program" "$scratch/fristwarte"
chmod 755 "$scratch/fristwarte"
home=$scratch/home
mkdir -p "$home"
chown nobody "$home"

one_customer_csv "Anna Alt" "$scratch/anna.csv"
chmod 644 "$scratch/anna.csv"
# database DIR ARGS...: a directory of root's holding the program and, made by root, the database
# that ARGS name.
database() {
  local dir=$1
  shift
  mkdir -p "$dir"
  ln -s "$scratch/fristwarte" "$dir/fristwarte"
  (cd "$dir" && "${on_day[@]}" ./fristwarte "$@" --import-csv "$scratch/anna.csv" \
    </dev/null >"$scratch/made" 2>&1) || fail "$dir: the database was not made: $(cat "$scratch/made")"
}
# as_nobody DIR ARGS...: the program of DIR as nobody, with a home of its own.
as_nobody() {
  local dir=$1
  shift
  (cd "$dir" && setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env HOME="$home" \
    "${on_day[@]}" ./fristwarte "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
  rc=$?
  out=$(cat "$scratch/out")
}
snapshot() { (cd "$1" && ls -l --time-style=+ && md5sum fristwarte* [Kk]* 2>/dev/null); }

# case NAME|DATABASE ARGS|FILES REMOVED|ARGS OF NOBODY'S START
while IFS='|' read -r label made removed args; do
  dir=$scratch/$label
  # shellcheck disable=SC2086
  database "$dir" $made
  # shellcheck disable=SC2086
  [ -n "$removed" ] && (cd "$dir" && rm -f $removed)
  before=$(snapshot "$dir")
  for run in "/CHECK" "--import-csv $scratch/anna.csv" ""; do
    # shellcheck disable=SC2086
    as_nobody "$dir" $args $run
    expect_eq "$label ($run): exit code" "$rc" 1
    expect_eq "$label ($run): first line" "$(head -n 1 <<<"$out")" \
      "$(printf '\a')In das Verzeichnis $dir kann Fristwarte nicht schreiben: Zugriff verweigert."
    expect_eq "$label ($run): files" "$(snapshot "$dir")" "$before"
    [ -e "$home/.local" ] && fail "$label ($run): a data directory was made: $(find "$home")"
    rm -rf "${home:?}/.local"
  done
done <<'CASES'
settings and database|||
database alone||fristwarte.INI|
settings alone||fristwarte.K*|
named database|/F=Kunden|fristwarte.*|/F=Kunden
named database, other case|/F=Kunden|fristwarte.*|/F=KUNDEN
CASES

# Neither settings nor a database: the user's data directory takes them.
mkdir -p "$scratch/bare"
ln -s "$scratch/fristwarte" "$scratch/bare/fristwarte"
as_nobody "$scratch/bare" /CHECK
expect_eq "bare directory: exit code" "$rc" 0
expect_eq "bare directory: report" "$(tail -n 1 <<<"$out")" "Fristwarte hat keine zu bearbeitenden Termine gefunden."
[ -f "$home/.local/share/fristwarte/fristwarte.KDB" ] || fail "bare directory: no database in the home"
[ "$failures" -eq 0 ] || exit 1
echo "data beside the program: ok"
