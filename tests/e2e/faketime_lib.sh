# Where the time library lies, for the end-to-end tests that fix the date. They preload it
# directly instead of using the packaged faketime wrapper, whose semaphore does not work across
# users and stays behind when the wrapper is ended from outside (by tmux). Sourced by
# console_lib.sh, tmux_lib.sh and bin/faketime.

# The library itself makes a semaphore and a shared memory object named by the
# process number in /dev/shm, and removes them only when the process ends normally. A killed
# program (the crash tests kill it at every point) leaves them behind, and a later process that
# gets the same number fails to start ("shm_open failed: File exists"). Those of processes that
# no longer run are removed; one of a running process is never touched, and a process that
# starts meanwhile makes its own under its number only once the leftover is gone.
faketime_clear_leftovers() {
  local left number gone=()
  for left in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    number=${left##*_}
    [[ $number =~ ^[0-9]+$ ]] || continue
    [ -d "/proc/$number" ] || gone+=("$left")
  done
  [ ${#gone[@]} -eq 0 ] || rm -f -- "${gone[@]}"
}

# faketime_library: the path of the library on standard output, after the leftovers of killed
# processes are removed; fails with a line on standard error when it is not installed. Use it as
# faketime_lib=$(faketime_library) || exit 1.
faketime_library() {
  local found
  faketime_clear_leftovers
  for found in /usr/lib/*/faketime/libfaketime.so.1; do
    [ -e "$found" ] && { echo "$found"; return 0; }
  done
  echo "libfaketime is missing" >&2
  return 1
}
