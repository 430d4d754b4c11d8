#!/usr/bin/env bash
# The real program's check under crashes: the program is killed before each mutating system
# call of a start-up whose check rewrites the three list files and the settings file; after each
# kill every file must hold its old or its new contents, and a safety copy left behind must make
# the next start stop with its message (the crash-point runner of tests/e2e does the checking).
# The starts are embedded ("/CHECK"): a check counts as done only once its lists are saved, so a
# start after a kill anywhere in the check checks again and ends where the run without a kill
# ended. While the lists are saved the customer file carries a pending stamp in its header (its
# records untouched), which makes any start after a kill check.
#
# Usage: check_crash_test.sh PROGRAM
set -u
program=$(cd "$(dirname "${1:?usage: $0 PROGRAM}")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/faketime_lib.sh"
lib=$(faketime_library) || exit 1
# The program is run with the time library preloaded directly (not through faketime, which
# would run it as a child), so that a kill of the program is a kill of the command.
run="env LD_PRELOAD=$lib FAKETIME='2024-03-04 10:00:00' ./fristwarte </dev/null"
# Old state: a database after its first run, then a changed customer file of 60 customers in
# every state, so that the next start checks and saves.
export FW_CRASH_SETUP="ln -s '$program' fristwarte && $run && rm -f fristwarte.KDB &&
  perl -e 'print \"Kundendatenbank V1\\x1A\", pack(\"l< l<\", 1000, 5);
    for \$i (1..60) { print pack(\"v C a40 l< l< v l< C a80 C l< a32\", 0, length(\"Kunde \$i\"),
      \"Kunde \$i\", 0, 0, 0, 739300 + \$i, 0, \"\", \$i % 3, 739000, \"\") }' >fristwarte.KDB"
export FW_CRASH_COMMAND="$run /CHECK"
export FW_CRASH_FILES="fristwarte.KDB fristwarte.KMT fristwarte.KET fristwarte.KHT fristwarte.INI"
export FW_CRASH_COPIES='fristwarte.$DB fristwarte.$MT fristwarte.$ET fristwarte.$HT fristwarte.$NI'
export FW_CRASH_PENDING="fristwarte.KDB:19"
exec bash "$here/persistence_crash_test.sh" "$program"
