#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first in the Release
# build, then all of them again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that made it, but
# for those inside the system libraries named in tests/lsan.supp and
# tests/asan.supp; then the tests of the code that runs threads (the pair
# runner, the counts, the window's proving batch) built with ThreadSanitizer,
# where a race fails the test however the threads happened to be timed, but for
# those inside Qt's own libraries that tests/tsan.supp names. The window's tests
# run on Qt's offscreen platform; one more runs the window on Xvfb, and one
# brings up a Slurm of one node (slurm-wlm, munge) to run the cluster script's
# shares. Last, the Debian package is made and checked without installing it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh xvfb xauth dpkg-dev file lintian desktop-file-utils appstream man-db slurm-wlm munge

bash scripts/build.sh release
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

bash scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/tests/asan.supp \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

bash scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp \
    ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" \
          -R '^(PairRunner|TourCount|answers_test\.provingBatchEqualsTheBatchTool$|Sanitizer\.RaceInOurCodeIsReported$)'

deb=$(bash scripts/package.sh)
bash scripts/check-package.sh "$deb"
