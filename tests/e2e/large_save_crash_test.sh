#!/usr/bin/env bash
# A save larger than the file layer's write buffer, under crashes: the record file grows from
# 7000 to 9000 records (about 1.2 and 1.6 MB), so that its safety copy and its new contents
# reach the disk in several pieces. The program is killed before each mutating system call;
# every kill must leave the old or the new contents, and a safety copy left behind must be
# complete and stop the next start (the crash-point runner of tests/e2e does the checking).
#
# Usage: large_save_crash_test.sh PROGRAM
set -u
program=${1:?usage: $0 PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "$(dirname "$program")" && pwd)
driver=""
for dir in "$bin_dir/persistence" "$bin_dir/src/persistence" "$bin_dir/../src/persistence"; do
  [ -x "$dir/record_file_driver" ] && { driver="$dir/record_file_driver"; break; }
done
[ -n "$driver" ] || { echo "record_file_driver is missing"; exit 1; }
export FW_CRASH_SETUP="'$driver' K.KDB 7000 1"
export FW_CRASH_COMMAND="'$driver' K.KDB 9000 2"
export FW_CRASH_FILES="K.KDB"
export FW_CRASH_COPIES='K.$DB'
exec bash "$here/persistence_crash_test.sh" "$program"
