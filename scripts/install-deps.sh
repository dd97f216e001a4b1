#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent: quiet
# when everything is present.
set -euo pipefail
PKGS=(g++ make cmake ninja-build pkg-config qt6-base-dev libsqlite3-dev libgtest-dev
      libbenchmark-dev libssl-dev mdbtools-dev ccache sqlite3 fonts-dejavu-core fonts-liberation2
      xvfb xauth imagemagick poppler-utils xdg-utils
      openbox x11-utils  # the dialogs' tests under a window manager (tests/with_openbox.sh)
      clang libclang-rt-14-dev)  # the fuzz targets: clang, libFuzzer and the sanitizers' runtime
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
