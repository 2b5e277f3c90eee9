#!/usr/bin/env bash
# The fault suite: the quick fault cases (also part of the normal test run),
# the long kill loop, which kills the child process during a 100,000-row
# case-file download and during the upload marking many times, and a long
# search for command sequences that lose work (test_property with many more
# sequences than the normal run, on a fresh seed).
#   scripts/faults.sh [kills per case, default 60] [--sanitize]
# KAIRON_KILL_SEED fixes the kill moments, KAIRON_PROPERTY_SEED the generated
# sequences (the seed of every run is printed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh

kills=60
build_dir=build
extra=()
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      build_dir=build-asan
      extra=(-DKAIRON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
      ;;
    *) kills="$arg" ;;
  esac
done
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S . -B "$build_dir" -DKAIRON_WERROR=ON -DKAIRON_BUILD_TESTS=ON "${extra[@]}"
targets="$(cd tests/faults && ls tst_faults_*.cpp | sed 's/^tst_/test_/; s/\.cpp$//') test_faults_silent test_faults_slow"
# shellcheck disable=SC2086
cmake --build "$build_dir" -j "$jobs" --target faults_child $targets test_property
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== quick fault cases"
ctest --test-dir "$build_dir" -L faults --output-on-failure -j "$jobs"

echo "== kill loop: $kills kills per case"
KAIRON_KILL_ROUNDS="$kills" "$build_dir/tests/faults/test_faults_kill"

# 4000 sequences of up to 100 steps for each of the two walks (every step, the
# list's commands), about seven minutes (the normal run: 200 of up to 60 and 150
# of up to 40), with room beyond QtTest's five minutes for a slow machine and
# the shrinking after a failure. A failure prints the shrunk sequence; keep it
# as a row of TestProperty::counterexamples.
# A fixed seed by default, so a run that passed here passes everywhere;
# KAIRON_PROPERTY_SEED=random (or a number) searches elsewhere.
property_seed="${KAIRON_PROPERTY_SEED:-20261213}"
if [ "$property_seed" = "random" ]; then property_seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"; fi
echo "== command sequences: seed $property_seed"
QTEST_FUNCTION_TIMEOUT=1200000 RC_PARAMS="seed=$property_seed max_success=4000 max_size=100" \
  "$build_dir/tests/property/test_property" sequences
echo "fault suite: passed"
