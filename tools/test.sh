#!/bin/sh
# Builds and runs every test twice: a plain build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then a short fuzzing run.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh test
jobs=$(nproc)
sh tools/check-format.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRIVO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -j "$jobs" --output-on-failure
if [ -x tools/fuzz-smoke.sh ]; then tools/fuzz-smoke.sh; fi
