#!/usr/bin/env bash
# Configures and builds into build/ (Release by default; BUILD_TYPE overrides): the program, its
# tests and the benchmarks of bench/, which the tests run once each; then the libFuzzer targets of
# tests/fuzz into build/fuzz with clang, which the tests run (BUILD_FUZZ=0: the program alone, as
# run.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE=${BUILD_TYPE:-Release}
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-$PWD/.ccache}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A build with nothing to do says nothing: ninja's glob check and its "no work" line are dropped.
quiet() {
  sed -u -e '/^\[[0-9]*\/[0-9]*\] Re-checking globbed directories\.\.\.$/d' -e '/^ninja: no work to do\.$/d'
}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${launcher[@]}" -DVELMORA_BENCH=ON \
  -DVELMORA_FUZZ_BIN_DIR="$PWD/build/fuzz/tests/fuzz" "$@" >/dev/null
cmake --build build | quiet
[ "${BUILD_FUZZ:-1}" = 0 ] && exit 0
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ_ONLY=ON "${launcher[@]}" >/dev/null
cmake --build build/fuzz | quiet
