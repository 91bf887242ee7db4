#!/usr/bin/env bash
# Builds what the package holds (no tests, no benchmarks) in build/ and makes the
# Debian package build/quorvane_VERSION_ARCH.deb with CPack; writes its path on
# standard output, and everything else on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev file >&2
bash scripts/build.sh release quorvane_installed >&2
(cd build && cpack -G DEB > cpack.log) || { cat build/cpack.log >&2; exit 1; }
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' build/cpack.log
