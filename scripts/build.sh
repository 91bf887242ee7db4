#!/usr/bin/env bash
# Configures and builds Quorvane with warnings as errors:
#   build.sh [release] [TARGET...]   Release build in build/ (only TARGETs when named)
#   build.sh sanitize                AddressSanitizer and UndefinedBehaviorSanitizer build in build-sanitize/
#   build.sh tsan                    ThreadSanitizer build of the threaded code's tests in build-tsan/:
#                                    the pair runner's, the counts' and the window's
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-release}
[ $# -eq 0 ] || shift
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
case "$mode" in
    release) cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
             cmake --build build "${targets[@]}" ;;
    sanitize) cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON \
                    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
              cmake --build build-sanitize "${targets[@]}" ;;
    tsan) cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TSAN=ON \
                -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
          cmake --build build-tsan --target pair_runner_test tour_count_test answers_test race_probe ;;
    *) echo "usage: build.sh [release|sanitize|tsan] [TARGET...]" >&2; exit 2 ;;
esac
