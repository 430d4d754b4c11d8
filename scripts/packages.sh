# Shared by the run and test scripts: makes sure the Debian packages the project needs are there.
# As root it installs the missing ones; otherwise it names them and fails.
fw_packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev faketime
             tmux strace clang-14 libclang-rt-14-dev libvterm-dev cups cups-client python3 groff-base
             man-db libical-dev python3-icalendar)

fw_ensure_packages() {
  local missing=() p
  for p in "${fw_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Please install: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
