#!/usr/bin/env bash
# Builds and starts Velmora; makes the data folder with its delivered files when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
DATA=${VELMORA_DATA_PATH:-${XDG_DATA_HOME:-$HOME/.local/share}/Velmora}
if [ ! -f "$DATA/Velmora.tvl" ]; then
  build/src/velmora-setup "$DATA" data
fi
exec build/src/velmora "$@"
