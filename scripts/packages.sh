# Shared by the run and test scripts: makes sure the Debian packages the project needs are there.
# As root it installs the missing ones; otherwise it names them and fails. libical3,
# libxlsxwriter4 and libcurl4 are named of their own: the program is not linked with them but
# loads them when an export or the calendar publishing runs.
fw_packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev faketime
             tmux strace clang-14 libclang-rt-14-dev libvterm-dev cups cups-client python3 groff-base
             man-db libical-dev python3-icalendar libxlsxwriter-dev zlib1g-dev libcurl4-openssl-dev curl radicale
             calcurse cups-ipp-utils procps libical3 libxlsxwriter4 libcurl4)
# Packages installed without their recommendations: the spreadsheet the exchange tests open
# headless needs none of the desktop it would bring.
fw_packages_lean=(libreoffice-calc)

fw_ensure_packages() {
  local missing=() lean=() p
  for p in "${fw_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  for p in "${fw_packages_lean[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || lean+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]} ${lean[*]}"
    apt-get update -qq || return 1
    if [ ${#missing[@]} -gt 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || return 1
    fi
    if [ ${#lean[@]} -gt 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${lean[@]}"
    fi
  else
    [ ${#missing[@]} -gt 0 ] && echo "Please install: sudo apt-get install ${missing[*]}" >&2
    [ ${#lean[@]} -gt 0 ] &&
      echo "Please install: sudo apt-get install --no-install-recommends ${lean[*]}" >&2
    return 1
  fi
}
