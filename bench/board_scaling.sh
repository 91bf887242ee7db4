#!/usr/bin/env bash
# Whole boards at budget 1000 on 1, 2, 4, 8 and every thread, each run a whole
# process of the batch tool with its output into /dev/null; the fastest of
# several runs counts. With a second tool to compare (--before FILE, or
# --before-rev REV, which builds the tool of that commit into build-before/),
# the two run by turns so that a busy machine slows both alike.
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

# Seconds of the fastest of $1 runs of the rest of the line.
fastest() {
    local runs=$1 best="" start took
    shift
    for ((i = 0; i < runs; ++i)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null
        took=$(echo "$EPOCHREALTIME - $start" | bc -l)
        if [[ -z $best ]] || (( $(echo "$took < $best" | bc -l) )); then best=$took; fi
    done
    echo "$best"
}

ms() { printf "%.1f ms" "$(echo "$1 * 1000" | bc -l)"; }
ratio() { printf "%.2f" "$(echo "$1 / $2" | bc -l)"; }

echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the start"
if [[ -n $before ]]; then
    echo "| board | threads | before | after | before / after | after: speedup over one thread |"
    echo "|---|---|---|---|---|---|"
else
    echo "| board | threads | time | speedup over one thread |"
    echo "|---|---|---|---|"
fi
for size in $sizes; do
    case $size in 8) runs=21 ;; 10) runs=11 ;; 12) runs=7 ;; *) runs=3 ;; esac
    (( quick )) && runs=$(( (runs + 2) / 3 ))
    one=""
    for jobs in 1 2 4 8 "$cores"; do
        args=(--size "$size" --all --budget 1000 --jobs "$jobs")
        if [[ -n $before ]]; then
            # By turns: one run of each, as often as the size asks.
            b="" a=""
            for ((r = 0; r < runs; ++r)); do
                tb=$(fastest 1 "$before" "${args[@]}")
                ta=$(fastest 1 "$after" "${args[@]}")
                if [[ -z $b ]] || (( $(echo "$tb < $b" | bc -l) )); then b=$tb; fi
                if [[ -z $a ]] || (( $(echo "$ta < $a" | bc -l) )); then a=$ta; fi
            done
            [[ -z $one ]] && one=$a
            echo "| $size x $size | $jobs | $(ms "$b") | $(ms "$a") | $(ratio "$b" "$a") | $(ratio "$one" "$a") |"
        else
            a=$(fastest "$runs" "$after" "${args[@]}")
            [[ -z $one ]] && one=$a
            echo "| $size x $size | $jobs | $(ms "$a") | $(ratio "$one" "$a") |"
        fi
    done
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
