#!/usr/bin/env bash
# Seconds from a fresh clone to the first window, the run command on two cores:
#   first_window.sh COMMIT...
# Each COMMIT of this checkout is cloned into a temporary folder, and
# scripts/run.sh runs there on cores 0 and 1 under Xvfb until the window is
# mapped (polled every 0.1 s). Give the commits alternating to compare them on a
# busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh xvfb xauth x11-utils
checkout=$PWD
title="Quorvane (Sample tours from each square to all 32  valid ending squares)"
for commit in "$@"; do
    clone=$(mktemp -d)
    start=$(date +%s%N)
    git clone -q "$checkout" "$clone"
    git -C "$clone" checkout -q "$commit"
    (cd "$clone" && TITLE=$title xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        taskset -c 0,1 bash scripts/run.sh > run.log 2>&1 &
        until xwininfo -name "$TITLE" 2>/dev/null | grep -q IsViewable; do
            kill -0 $! 2> /dev/null || { cat run.log >&2; exit 1; }
            sleep 0.1
        done
        date +%s%N > mapped
        kill $!') || exit 1
    elapsed=$(($(cat "$clone/mapped") - start))
    steps=$(grep -c '^\[' "$clone/run.log" || true)
    printf '%s: %d.%d s, %d build steps\n' "$commit" $((elapsed / 1000000000)) $((elapsed / 100000000 % 10)) "$steps"
    rm -rf "$clone"
done
