#!/usr/bin/env bash
# A save that cannot end does not keep the program alive against a terminating signal. The real
# program saves with a flush that never returns for one file (a preloaded fsync that waits for
# ever on the file whose name ends in $FW_HANG, as on a file system that no longer answers):
# the new settings file of a first start, and the dunning list that a first start with /CHECK
# saves after its check. SIGTERM during the save ends the program by that signal within the
# longest wait of a held signal (10 s), with a line that says so; the file keeps its old
# contents (the settings file is not there yet; the list keeps its old bytes).
#
# Usage: hung_save_test.sh PROGRAM
set -u
command -v cc >/dev/null || { echo "no C compiler for the hanging flush: not tried"; exit 0; }
. "$(dirname "$0")/console_lib.sh"

cat >"$scratch/hang.c" <<'C'
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int fsync(int fd) {
  char link[64], name[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, name, sizeof name - 1);
  const char* hang = getenv("FW_HANG");
  if (n > 0 && hang != NULL) {
    name[n] = 0;
    const size_t h = strlen(hang);
    if ((size_t)n >= h && strcmp(name + n - h, hang) == 0) {
      const char* begun = getenv("FW_HANG_BEGUN");
      if (begun != NULL) close(open(begun, O_CREAT | O_WRONLY, 0644));
      for (;;) pause();
    }
  }
  return fdatasync(fd);
}
C
cc -shared -fPIC -o "$scratch/hang.so" "$scratch/hang.c" || { echo "cannot build the shim"; exit 1; }
export HOME=$scratch/no-home
unset XDG_DATA_HOME TEMP
preload=$scratch/hang.so
[ -n "${LD_PRELOAD:-}" ] && preload="$LD_PRELOAD:$preload"

# hang NAME_END ARGUMENTS...: starts the program with the flush of NAME_END hanging, waits until
# the flush has begun (the preloaded fsync leaves a mark), sends SIGTERM.
hang() {
  local name_end=$1 begun=$scratch/begun
  shift
  rm -f "$begun"
  (cd "$db" && exec env LD_PRELOAD="$preload" FW_HANG="$name_end" FW_HANG_BEGUN="$begun" \
     ./fristwarte "$@" </dev/null >"$scratch/out" 2>/dev/null) &
  pid=$!
  for _ in $(seq 100); do
    [ -e "$begun" ] && break
    sleep 0.1
  done
  [ -e "$begun" ] || fail "$name_end: the save did not begin"
  kill -TERM "$pid"
  local sent=$SECONDS ended=""
  # Far longer than the program may wait; a program that waits for ever is killed here.
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    fail "$name_end: the program still runs 30 s after SIGTERM"
    kill -KILL "$pid"
  fi
  wait "$pid"
  rc=$?
  [ "$rc" == $((128 + 15)) ] || fail "$name_end: exit status $rc, not the one of SIGTERM"
  grep -qF "Eine Sicherung kommt nicht zum Ende" "$scratch/out" ||
    fail "$name_end: no line: $(cat "$scratch/out")"
  echo "$name_end: SIGTERM ended the hanging save after about $((SECONDS - sent)) s"
}

db=$scratch/settings
mkdir "$db"
cp "$program" "$db/fristwarte"
# The new settings file is built under a name of the program's own that ends in "~neu".
hang "~neu"
[ -e "$db/fristwarte.INI" ] && fail "a settings file stands where its save did not end"

db=$scratch/list
mkdir "$db"
cp "$program" "$db/fristwarte"
(cd "$db" && ./fristwarte </dev/null >/dev/null 2>&1) || fail "the first start failed"
old_list=$(od -An -tx1 "$db/fristwarte.KMT")
# /CHECK on a new database checks at once and saves the lists: the dunning list's safety copy
# is made first, after a flush of the list.
hang "fristwarte.KMT" /CHECK
[ "$(od -An -tx1 "$db/fristwarte.KMT")" == "$old_list" ] || fail "the dunning list changed"

[ "$failures" == 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
