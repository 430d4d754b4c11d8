#!/usr/bin/env bash
# The README's install recipe on a machine without GoogleTest: the configuration (GoogleTest
# hidden from find_package) succeeds and leaves the tests out, so only what the program needs is
# built; asked for with -DFW_TESTS=ON, the tests make a missing GoogleTest an error. $1 (the
# built program) is not used: the source tree is $FW_SOURCE_DIR.
set -uo pipefail
src=${FW_SOURCE_DIR:?FW_SOURCE_DIR names the source tree}
command -v cmake > /dev/null || { echo "SKIPPED: cmake is not installed" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$src" -B "$scratch/auto" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  > "$scratch/auto.txt" 2>&1 || { cat "$scratch/auto.txt" >&2; fail "configuration without GoogleTest failed"; }
grep -qF "the tests are not built (-DFW_TESTS=ON asks for them)" "$scratch/auto.txt" ||
  fail "the configuration does not say that the tests are left out"
targets=$(cmake --build "$scratch/auto" --target help 2>/dev/null)
printf '%s\n' "$targets" | grep -qw fristwarte || fail "no program target"
printf '%s\n' "$targets" | grep -q "_tests" && fail "test targets without GoogleTest"

cmake -S "$src" -B "$scratch/on" -DFW_TESTS=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  > "$scratch/on.txt" 2>&1 && fail "FW_TESTS=ON without GoogleTest was accepted"

# With GoogleTest there, the default builds the tests.
cmake -S "$src" -B "$scratch/found" > "$scratch/found.txt" 2>&1 || fail "configuration failed"
targets=$(cmake --build "$scratch/found" --target help 2>/dev/null)
printf '%s\n' "$targets" | grep -qw "fristwarte_tests" || fail "GoogleTest found, but no tests"
echo "build without GoogleTest: ok"
