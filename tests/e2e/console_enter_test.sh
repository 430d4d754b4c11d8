#!/usr/bin/env bash
# Where the program waits for Enter on a terminal, a line says so: "/?" in tmux shows its
# information lines and the report, then the line asking for Enter; Enter brings the full
# screen, Alt-X ends with exit code 0. Without a terminal the same start writes no such line
# (irregular_files_test.sh runs "/?" on a pipe). $1 is the built fristwarte.
set -euo pipefail
program="$1"
session=fw-enter
source "$(dirname "$0")/tmux_lib.sh"
fixed_date=$(fake_date '1994-03-05 10:00:00')
cp "$program" "$dir/fristwarte"
cp "$(dirname "$program")/fristwarte.HLP" "$dir/" 2>/dev/null || true
tmux -S "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$dir'; TERM=tmux-256color $fixed_date ./fristwarte /?; echo \"exit=\$?\" > '$dir/status'; sleep 60"
wait_for "Fristwarte hat keine zu bearbeitenden Termine gefunden."
wait_for "Weiter mit der Eingabetaste ..."
# The line stands after the report, as the last thing written.
[ "$(pane | grep -v '^$' | tail -n 1)" == "Weiter mit der Eingabetaste ..." ] ||
  fail "the line is not the last one"
pane | grep -qF "F1-Hilfe" && fail "the full screen came without Enter"
keys Enter
wait_for "F1-Hilfe"
end_program
# Without a terminal: the same start reads its Enter from a pipe and asks nothing.
out=$(cd "$dir" && echo | bash -c "$fixed_date ./fristwarte /?" 2>/dev/null)
grep -qF "Kommandozeilen-Parameter:" <<<"$out" || fail "no information lines without a terminal: $out"
grep -qF "Weiter mit der Eingabetaste" <<<"$out" && fail "asked for Enter without a terminal"
echo "all passed"
