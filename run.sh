#!/usr/bin/env bash
# Builds and starts Velmora; makes the data folder with its delivered files when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
# Without HOME (a bare service environment), the home folder is the one the user database
# names, as a login shell would set it.
if [ -z "${HOME:-}" ]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6 || true)
  export HOME
fi
# Outside a desktop session there is no runtime folder: make the one Qt would fall back on,
# so that the start says nothing about it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  rt=/tmp/runtime-$(id -un)
  if mkdir -p -m 700 "$rt" 2>/dev/null && [ -O "$rt" ] && chmod 700 "$rt"; then
    export XDG_RUNTIME_DIR=$rt
  fi
fi
scripts/install-deps.sh
BUILD_FUZZ=0 scripts/build.sh
# The data folder: $VELMORA_DATA_PATH, else $XDG_DATA_HOME/Velmora (an absolute one, as the XDG
# rules say), else $HOME/.local/share/Velmora.
xdg=${XDG_DATA_HOME:-}
[ "${xdg#/}" = "$xdg" ] && xdg=""
if [ -n "${VELMORA_DATA_PATH:-}" ]; then
  DATA=$VELMORA_DATA_PATH
elif [ -n "$xdg" ]; then
  DATA=$xdg/Velmora
elif [ -n "${HOME:-}" ]; then
  DATA=$HOME/.local/share/Velmora
else
  echo "run.sh: no data folder: set VELMORA_DATA_PATH to the data folder, or HOME to your home folder." >&2
  exit 1
fi
if [ ! -f "$DATA/Velmora.tvl" ]; then
  build/src/velmora-setup "$DATA" data
fi
exec build/src/velmora "$@"
