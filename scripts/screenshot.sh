#!/usr/bin/env bash
# Starts the window under Xvfb, finds the tour from A1 to H7 and saves the window
# as a PNG (default docs/screenshot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
bash scripts/setup.sh xvfb xauth
bash scripts/build.sh
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/quorvane-screenshot "$out"
echo "saved $out"
