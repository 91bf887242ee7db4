#!/usr/bin/env bash
# Whole boards at budget 1000 on 1, 2, 4, 8 and every thread, each run a whole
# process of the batch tool with its output into /dev/null; the fastest of
# several runs counts. With a second tool to compare (--before FILE, or
# --before-rev REV, which builds the tool of that commit into build-before/),
# the two run by turns so that a busy machine slows both alike. The processor
# time of every thread together shows what running on many threads costs beyond
# the work itself, however busy the machine is.
#   bench/board_scaling.sh [--before FILE | --before-rev REV] [--sizes "8 10"] [--quick] [TOOL]
set -euo pipefail
cd "$(dirname "$0")/.."

before=""
sizes="8 10 12 14 16"
quick=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --before) before="$2"; shift 2 ;;
        --before-rev)
            rev="$2"; shift 2
            rm -rf build-before/src && mkdir -p build-before/src
            git archive "$rev" | tar -x -C build-before/src
            cmake -S build-before/src -B build-before/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
                -DQUORVANE_WINDOW=OFF -DBUILD_TESTING=OFF >/dev/null
            cmake --build build-before/build -j3 --target quorvane-batch >/dev/null
            before=build-before/build/cli/quorvane-batch ;;
        --sizes) sizes="$2"; shift 2 ;;
        --quick) quick=1; shift ;;
        *) break ;;
    esac
done
after="${1:-build/cli/quorvane-batch}"
cores=$(nproc)

# One run of the rest of the line: its time in seconds into wall, the processor
# time of all its threads (user and system, in seconds) into cpu.
measure() {
    local start timing
    TIMEFORMAT='%3U %3S'
    start=$EPOCHREALTIME
    timing=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    wall=$(echo "$EPOCHREALTIME - $start" | bc -l)
    cpu=$(echo "$timing" | awk '{print $1 + $2}')
}

# The smaller of $1 and $2.
least() { if [[ -z $1 ]] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }

ms() { printf "%.1f ms" "$(echo "$1 * 1000" | bc -l)"; }
ratio() { printf "%.2f" "$(echo "$1 / $2" | bc -l)"; }

echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the start"
if [[ -n $before ]]; then
    echo "| board | threads | before | after | before / after | after: speedup over one thread | processor time, before | after |"
    echo "|---|---|---|---|---|---|---|---|"
else
    echo "| board | threads | time | speedup over one thread | processor time |"
    echo "|---|---|---|---|---|"
fi
for size in $sizes; do
    case $size in 8) runs=21 ;; 10) runs=11 ;; 12) runs=7 ;; *) runs=3 ;; esac
    (( quick )) && runs=$(( (runs + 2) / 3 ))
    one=""
    for jobs in 1 2 4 8 "$cores"; do
        args=(--size "$size" --all --budget 1000 --jobs "$jobs")
        b="" a="" cb="" c=""
        for ((r = 0; r < runs; ++r)); do
            # By turns: one run of each.
            if [[ -n $before ]]; then
                measure "$before" "${args[@]}"
                b=$(least "$b" "$wall")
                cb=$(least "$cb" "$cpu")
            fi
            measure "$after" "${args[@]}"
            a=$(least "$a" "$wall")
            c=$(least "$c" "$cpu")
        done
        [[ -z $one ]] && one=$a
        if [[ -n $before ]]; then
            echo "| $size x $size | $jobs | $(ms "$b") | $(ms "$a") | $(ratio "$b" "$a") | $(ratio "$one" "$a") | $(ms "$cb") | $(ms "$c") |"
        else
            echo "| $size x $size | $jobs | $(ms "$a") | $(ratio "$one" "$a") | $(ms "$c") |"
        fi
    done
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
