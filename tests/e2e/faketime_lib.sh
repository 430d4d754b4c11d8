# Where the time library lies, for the end-to-end tests that fix the date. They preload it
# directly instead of using the packaged faketime wrapper, which keeps a semaphore and shared
# memory per process in /dev/shm: a run that is killed leaves them behind, a later process with
# the same number then fails, and they do not work across users. Sourced by console_lib.sh,
# tmux_lib.sh and bin/faketime.

# faketime_library: the path of the library on standard output; fails with a line on standard
# error when it is not installed. Use it as faketime_lib=$(faketime_library) || exit 1.
faketime_library() {
  local found
  for found in /usr/lib/*/faketime/libfaketime.so.1; do
    [ -e "$found" ] && { echo "$found"; return 0; }
  done
  echo "libfaketime is missing" >&2
  return 1
}
