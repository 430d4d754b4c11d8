#!/usr/bin/env bash
# The installed program: `cmake --install` into a scratch prefix puts the program into bin/, its
# help file into share/fristwarte/ and its manual page into share/man/man1/, which formats without
# a warning. Started through PATH from the read-only prefix by a user without root, the program
# keeps its settings and databases in $XDG_DATA_HOME/fristwarte (~/.local/share/fristwarte
# without it) and finds its help file (F1 in tmux); a copy of it in a writable directory, or a
# link to it there, keeps them beside itself. The console phase without a terminal, the date
# fixed with the preloaded time library (the faketime wrapper's semaphore would be another
# user's). $1 is the built fristwarte at the top of its build tree.
set -euo pipefail
program="$1"
build="$(cd "$(dirname "$program")" && pwd)"
session=fw
source "$(dirname "$0")/tmux_lib.sh"
faketime_lib=$(faketime_library) || exit 1
fixed_date=$(fake_date '1994-03-05 10:00:00')
chmod 755 "$dir"
trap 'chmod -R u+w "$dir" 2>/dev/null || true; cleanup' EXIT

# The user without root: nobody when this runs as root, else the user running it, for whom the
# read-only prefix cannot be written either.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody > /dev/null 2>&1 || ! command -v setpriv > /dev/null; then
    echo "skipped: no user nobody or no setpriv to run the program without root" >&2
    exit 77
  fi
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
# A directory that the user may write.
user_dir() {
  mkdir -p "$1"
  [ ${#as_user[@]} -eq 0 ] || chown nobody "$1"
}

prefix="$dir/prefix"
cmake --install "$build" --prefix "$prefix" > "$dir/install.txt" ||
  fail "the install failed: $(cat "$dir/install.txt")"
for file in bin/fristwarte share/fristwarte/fristwarte.HLP share/man/man1/fristwarte.1; do
  [ -f "$prefix/$file" ] || fail "not installed: $file ($(cat "$dir/install.txt"))"
done
[ -x "$prefix/bin/fristwarte" ] || fail "the installed program cannot be run"
chmod -R a-w "$prefix"

# The manual page: found where man looks, formatted without a warning, all its sections there.
page="$prefix/share/man/man1/fristwarte.1"
[ "$(MANPATH="$prefix/share/man" man -w fristwarte)" = "$page" ] || fail "man does not find the page"
groff -man -Tutf8 -ww -z "$page" 2> "$dir/groff.txt"
[ -s "$dir/groff.txt" ] && fail "groff warns: $(cat "$dir/groff.txt")"
MANWIDTH=80 man -l "$page" > "$dir/man.txt" 2> "$dir/man_errors.txt" || fail "man -l failed"
[ -s "$dir/man_errors.txt" ] && fail "man -l warns: $(cat "$dir/man_errors.txt")"
for heading in BEZEICHNUNG ÜBERSICHT PARAMETER OPTIONEN DATEIEN UMGEBUNG EXIT-STATUS BEISPIELE; do
  grep -qx "$heading" "$dir/man.txt" || fail "no section $heading in the manual page"
done
grep -qF "Fristwarte 0.70" "$dir/man.txt" || fail "no version in the manual page"
grep -qF "0 7 * * 1-5 /opt/fw/fristwarte /CHECK | mail -s Termine me" "$dir/man.txt" ||
  fail "no crontab line in the manual page"

home="$dir/home"
user_dir "$home"
# start DIRECTORY PATH [VARIABLE=VALUE...]: runs "fristwarte" as the user in DIRECTORY with
# that PATH and a clean environment; the console lands in $dir/console.txt.
start() {
  local cwd="$1" path="$2"
  shift 2
  (cd "$cwd" && "${as_user[@]}" env -i HOME="$home" PATH="$path:/usr/bin:/bin" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LD_PRELOAD="$faketime_lib" FAKETIME="@1994-03-05 10:00:00" \
    "$@" fristwarte \
    < /dev/null > "$dir/console.txt" 2> "$dir/errors.txt") ||
    fail "the start failed: $(cat "$dir/console.txt" "$dir/errors.txt")"
  grep -qF "Fristwarte hat keine zu bearbeitenden Termine gefunden." "$dir/console.txt" ||
    fail "no report: $(cat "$dir/console.txt" "$dir/errors.txt")"
}
data_files=(fristwarte.INI fristwarte.KDB fristwarte.KMT fristwarte.KET fristwarte.KHT)
expect_files_in() {
  local file
  for file in "${data_files[@]}"; do
    [ -f "$1/$file" ] || fail "$file is not in $1: $(ls -la "$1" 2>&1)"
  done
}
expect_no_files_in() {
  local file
  for file in "${data_files[@]}"; do
    [ -e "$1/$file" ] && fail "$file is in $1"
  done
  return 0
}

# Through PATH from the prefix, without XDG_DATA_HOME: ~/.local/share/fristwarte, made on the
# first start for this user alone.
start "$home" "$prefix/bin"
expect_files_in "$home/.local/share/fristwarte"
[ "$(stat -c %a "$home/.local/share/fristwarte")" = 700 ] || fail "the data directory is open"
expect_no_files_in "$prefix/bin"
grep -qxF "Datenbankname fristwarte" "$dir/console.txt" && fail "the name is shown without /?"
# The second start finds its settings there.
start "$home" "$prefix/bin"
expect_files_in "$home/.local/share/fristwarte"

# With XDG_DATA_HOME, whose directory does not exist yet.
user_dir "$dir/xdg"
start "$home" "$prefix/bin" XDG_DATA_HOME="$dir/xdg/data"
expect_files_in "$dir/xdg/data/fristwarte"

# A link to the installed program in a writable directory, found through PATH: the files lie
# beside the link, as they do for a copy of the program in a writable directory.
user_dir "$dir/linked"
ln -s "$prefix/bin/fristwarte" "$dir/linked/fristwarte"
start "$home" "$dir/linked" XDG_DATA_HOME="$dir/xdg/other"
expect_files_in "$dir/linked"
[ -e "$dir/xdg/other" ] && fail "the linked program used the data directory"
user_dir "$dir/copy"
cp "$prefix/bin/fristwarte" "$dir/copy/"
start "$home" "$dir/copy" XDG_DATA_HOME="$dir/xdg/other"
expect_files_in "$dir/copy"
[ -e "$dir/xdg/other" ] && fail "the copied program used the data directory"

# F1 in the full screen shows the installed help, started through PATH and through the link.
for path in "$prefix/bin" "$dir/linked"; do
  rm -f "$dir/status"
  for _ in $(seq 50); do
    tmux -S "$sock" has-session 2>/dev/null || [ -S "$sock" ] || break
    tmux -S "$sock" kill-server 2>/dev/null || true
    sleep 0.1
  done
  tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$home'; ${as_user[*]} env -i HOME='$home' PATH='$path:/usr/bin:/bin' \
     ASAN_OPTIONS='${ASAN_OPTIONS:-}' TERM=tmux-256color $fixed_date fristwarte; \
     echo \"exit=\$?\" > '$dir/status'; sleep 60"
  wait_for "F1-Hilfe"
  keys F1
  wait_for "Fristwarte verwaltet Ihre Kunden"
  pane | grep -qF "Kann Hilfedatei nicht" && fail "no help file through $path"
  keys Escape
  wait_gone "Fristwarte verwaltet Ihre Kunden"
  end_program
  tmux -S "$sock" kill-server 2>/dev/null || true
done
echo "installed program: ok"
