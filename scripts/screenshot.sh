#!/usr/bin/env bash
# Starts the window under Xvfb, finds the tour from A1 to H7 and saves the window
# as a PNG (default docs/screenshot.png):
#   screenshot.sh [FILE.png]          the window
#   screenshot.sh --path [FILE.png]   the window with the path shown (docs/path.png)
#   screenshot.sh --map [FILE.png]    the results map of quadrant 1 (docs/results_map.png)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=()
default=docs/screenshot.png
case "${1:-}" in
    --path) mode=(--path); default=docs/path.png; shift ;;
    --map) mode=(--map); default=docs/results_map.png; shift ;;
esac
out=${1:-$default}
bash scripts/setup.sh xvfb xauth
bash scripts/build.sh
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/quorvane-screenshot "${mode[@]}" "$out"
echo "saved $out"
