#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first in the Release
# build, then all of them again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that made it. The
# window's tests run on Qt's offscreen platform, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

bash scripts/build.sh release
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

bash scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
