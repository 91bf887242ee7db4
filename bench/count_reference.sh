#!/usr/bin/env bash
# The whole 6 x 6 count against a plain reference counter, as whole processes,
# alternating in one run so that a shared machine's load falls on both alike:
#   bench/count_reference.sh REFERENCE [ROUNDS] [EARLIER-BATCH-TOOL]
# REFERENCE is run as "REFERENCE 6"; an earlier build of quorvane-batch, when
# given, runs beside the current one (build/cli/quorvane-batch, or
# $QUORVANE_BATCH). Prints each round's times and the median of each ratio to
# the reference's time.
set -euo pipefail
reference=$1
rounds=${2:-3}
earlier=${3:-}
tool=${QUORVANE_BATCH:-$(dirname "$0")/../build/cli/quorvane-batch}

# Seconds a command takes; its output must hold the board's total.
timed() {
    local started ended output
    started=$(date +%s.%N)
    output=$("$@")
    ended=$(date +%s.%N)
    if ! grep -q 6637920 <<<"$output" \
        && [ "$(awk '{ s += $4 } END { print s }' <<<"$output")" != 6637920 ]; then
        echo "count-reference: $* did not count 6637920 tours" >&2
        exit 1
    fi
    awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A ratios
runs=("one" "$tool --size 6 --count --jobs 1" "all" "$tool --size 6 --count")
if [ -n "$earlier" ]; then
    runs+=("earlier-one" "$earlier --size 6 --count --jobs 1" "earlier-all" "$earlier --size 6 --count")
fi
for ((round = 1; round <= rounds; ++round)); do
    ref=$(timed "$reference" 6)
    line="round $round: reference $(printf '%.2f' "$ref") s"
    for ((i = 0; i < ${#runs[@]}; i += 2)); do
        # shellcheck disable=SC2086
        t=$(timed ${runs[i + 1]})
        line+=", ${runs[i]} $(printf '%.3f' "$t") s"
        ratios[${runs[i]}]+="$(awk -v a="$t" -v b="$ref" 'BEGIN { print a / b }')"$'\n'
    done
    echo "$line"
done
for ((i = 0; i < ${#runs[@]}; i += 2)); do
    printf '%s: median %.4f of the reference time\n' "${runs[i]}" "$(printf '%s' "${ratios[${runs[i]}]}" | median)"
done
