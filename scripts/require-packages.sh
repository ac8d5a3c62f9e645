#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet. While another
# program holds the package manager's lock (an unattended upgrade, another install), it waits.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

# Runs apt-get, again after a pause as long as it fails on the lock (for at most 30 minutes).
apt_get() {
  local output
  for _ in $(seq 360); do
    if output=$(apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1); then
      [ -z "$output" ] || printf '%s\n' "$output"
      return 0
    fi
    if ! grep -qiE "could not get lock|unable to lock|unable to acquire" <<<"$output"; then
      printf '%s\n' "$output" >&2
      return 1
    fi
    echo "Waiting for the package manager, which another program is using..." >&2
    sleep 5
  done
  echo "The package manager stayed busy for 30 minutes; try again later." >&2
  return 1
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
