#!/usr/bin/env bash
# Installs what is missing, builds the window and what it links (no tests, no
# benchmarks) into build/, configured as the test command configures it, and
# starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release quorvane
exec build/ui/quorvane "$@"
