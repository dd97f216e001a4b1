#!/usr/bin/env bash
# Builds and runs every test with CTest; no display is needed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# No test run takes more memory than the machine can spare: each test binary may use a share of
# the memory available now (tests/memory_limit.sh), and no more tests run at once than have a
# share of at least VELMORA_TEST_MIN_MB.
available_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
min_mb=${VELMORA_TEST_MIN_MB:-2048}
jobs=$(nproc)
if [ $((available_mb / jobs)) -lt "$min_mb" ]; then jobs=$((available_mb / min_mb)); fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
export VELMORA_TEST_MEMORY_MB=${VELMORA_TEST_MEMORY_MB:-$((available_mb / jobs))}
echo "Tests: $jobs at once, each test binary limited to $VELMORA_TEST_MEMORY_MB MB"
cd build
ctest --output-on-failure -j"$jobs" "$@"
