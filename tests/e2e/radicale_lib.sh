# A Radicale CalDAV server for the calendar sync's tests and benchmark: on 127.0.0.1 on a free
# port, a plain htpasswd login, its storage and log in a scratch directory, started in the
# background and stopped by its PID.
#
# radicale_setup DIR USER PASSWORD [RIGHTS] writes the users and the configuration and sets
# radicale_port and radicale_base; start_radicale starts the server and waits until it answers
# (1 when it does not, its log's end on standard error); stop_radicale stops it. radicale_pid is
# the running server's PID, empty when none runs.
radicale_pid=

radicale_setup() {
  radicale_dir=$1
  radicale_port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  radicale_base="http://127.0.0.1:$radicale_port"
  printf '%s:%s\n' "$2" "$3" >"$radicale_dir/users"
  {
    printf '[server]\nhosts = 127.0.0.1:%s\n' "$radicale_port"
    printf '[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\n' \
      "$radicale_dir/users"
    [ -n "${4:-}" ] && printf '[rights]\ntype = %s\n' "$4"
    printf '[storage]\nfilesystem_folder = %s\n' "$radicale_dir/store"
    printf '[logging]\nlevel = info\n'
  } >"$radicale_dir/radicale.conf"
}

start_radicale() {
  radicale --config "$radicale_dir/radicale.conf" >>"$radicale_dir/radicale.log" 2>&1 &
  radicale_pid=$!
  local i
  for i in $(seq 100); do
    curl -s -o /dev/null "$radicale_base/" && return 0
    sleep 0.1
  done
  echo "radicale did not start: $(tail -5 "$radicale_dir/radicale.log")" >&2
  return 1
}

stop_radicale() {
  [ -n "$radicale_pid" ] || return 0
  kill "$radicale_pid" 2>/dev/null
  wait "$radicale_pid" 2>/dev/null
  radicale_pid=
}
