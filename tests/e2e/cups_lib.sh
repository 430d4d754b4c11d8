# A print scheduler of the test's own for the end-to-end tests of printing: cupsd in the
# foreground on a scratch configuration under $1, listening only on a socket file there, with raw
# queues that deliver a job's bytes unchanged to a listener of the test on 127.0.0.1. Source it,
# then call the helpers; cups_stop ends what they started (call it from the EXIT trap).
# CUPS_SERVER is set to the scratch scheduler, so lp and lpadmin reach it and no other.

cups_pids=()

# cups_start DIR: writes the configuration into DIR/cups and starts cupsd; waits until it answers.
cups_start() {
  cups_dir="$1/cups"
  mkdir -p "$cups_dir"/{spool/tmp,cache,state,log}
  # Backends run as the scheduler's unprivileged user, who must reach the spool.
  chmod 755 "$1" "$cups_dir"
  cat > "$cups_dir/cupsd.conf" <<CONF
LogLevel warn
Listen $cups_dir/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$cups_dir/cups-files.conf" <<CONF
ServerRoot $cups_dir
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/state
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
Printcap $cups_dir/printcap
CONF
  export CUPS_SERVER="$cups_dir/cups.sock"
  cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" > "$cups_dir/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  cups_pids+=("$cupsd_pid")
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && return 0
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "cupsd did not start:" >&2
  cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" >&2 2>/dev/null || true
  return 1
}

# cups_stop_scheduler: ends the scratch cupsd (its queues go with it).
cups_stop_scheduler() {
  [ -n "${cupsd_pid:-}" ] || return 0
  kill "$cupsd_pid" 2>/dev/null || true
  wait "$cupsd_pid" 2>/dev/null || true
  cupsd_pid=
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" || return 0
    sleep 0.1
  done
}

# cups_listen OUT: accepts one connection on a free port of 127.0.0.1 and writes what arrives to
# OUT; $listen_port is the port. OUT.done appears when the connection has ended.
cups_listen() {
  local out="$1"
  rm -f "$out" "$out.done" "$out.port"
  python3 - "$out" <<'PY' &
import socket, sys
out = sys.argv[1]
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
with open(out + ".port.tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(out + ".port.tmp", out + ".port")
s.settimeout(60)
c, _ = s.accept()
with open(out, "wb") as f:
    while True:
        b = c.recv(65536)
        if not b:
            break
        f.write(b)
open(out + ".done", "w").close()
PY
  cups_pids+=("$!")
  for _ in $(seq 100); do
    [ -s "$out.port" ] && break
    sleep 0.1
  done
  listen_port=$(cat "$out.port")
}

# cups_raw_queue NAME PORT: a raw queue (no filters) whose device is socket://127.0.0.1:PORT.
cups_raw_queue() {
  lpadmin -p "$1" -E -v "socket://127.0.0.1:$2"
}

# cups_wait_job OUT: waits until the listener has the whole job; fails after 20 s.
cups_wait_job() {
  for _ in $(seq 200); do
    [ -e "$1.done" ] && return 0
    sleep 0.1
  done
  echo "no job arrived at the listener" >&2
  lpstat -o >&2 || true
  cat "$cups_dir/log/error_log" >&2 2>/dev/null || true
  return 1
}

cups_stop() {
  local pid
  for pid in "${cups_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${cups_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  cups_pids=()
}
