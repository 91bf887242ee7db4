#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window's tests run on
# Qt's offscreen platform, so no display is needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
