#!/usr/bin/env bash
# Starts the window under Xvfb and saves a picture of it as a PNG:
#   screenshot.sh [FILE.png]          the window after the tour from A1 to H7 (docs/screenshot.png)
#   screenshot.sh --path [FILE.png]   the 10 x 10 board with a tour's path shown (docs/path.png)
#   screenshot.sh --map [FILE.png]    the results map of the whole 5 x 5 board with the complete
#                                     search's verdicts (docs/results_map.png)
#   screenshot.sh --heat [FILE.png]   the heat map of the tours from A1 to every end square of
#                                     the 5 x 10 board (docs/heat_map.png)
# --size N or --size CxR before the others picks another board.
set -euo pipefail
cd "$(dirname "$0")/.."
size=()
if [[ "${1:-}" == --size ]]; then
    size=(--size "$2")
    shift 2
fi
mode=()
default=docs/screenshot.png
case "${1:-}" in
    --path) mode=(--path); default=docs/path.png; [[ ${#size[@]} == 0 ]] && size=(--size 10); shift ;;
    --map) mode=(--proved-map); default=docs/results_map.png; [[ ${#size[@]} == 0 ]] && size=(--size 5); shift ;;
    --heat) mode=(--heat); default=docs/heat_map.png; [[ ${#size[@]} == 0 ]] && size=(--size 5x10); shift ;;
esac
out=${1:-$default}
bash scripts/setup.sh xvfb xauth
bash scripts/build.sh
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/quorvane-screenshot "${size[@]}" "${mode[@]}" "$out"
echo "saved $out"
