#!/usr/bin/env bash
# Configures and builds Quorvane with warnings as errors:
#   build.sh            Release build in build/
#   build.sh sanitize   AddressSanitizer and UndefinedBehaviorSanitizer build in build-sanitize/
#   build.sh tsan       ThreadSanitizer build of the threaded code's tests in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-release}" in
    release) cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
             cmake --build build ;;
    sanitize) cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON \
                    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
              cmake --build build-sanitize ;;
    tsan) cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TSAN=ON \
                -DQUORVANE_WINDOW=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
          cmake --build build-tsan --target pair_runner_test tour_count_test ;;
    *) echo "usage: build.sh [release|sanitize|tsan]" >&2; exit 2 ;;
esac
