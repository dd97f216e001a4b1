#!/bin/sh
# Runs a test binary with its address space limited to VELMORA_TEST_MEMORY_MB megabytes
# (test.sh shares the memory the machine can spare among the tests it runs at once): a test
# that runs away with the memory gets "out of memory" and fails, instead of taking the machine.
# The sanitizer builds of tests/fuzz reserve far more address space than they use and are not
# run through here; libFuzzer limits their memory itself (-rss_limit_mb, tests/fuzz/tests.cmake).
ulimit -v $((${VELMORA_TEST_MEMORY_MB:-4096} * 1024)) || exit 1
exec "$@"
