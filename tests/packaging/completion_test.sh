#!/usr/bin/env bash
# The bash completion's answers for a table of command lines, and its options
# against those of --help:
#   completion_test.sh COMPLETION QUORVANE-BATCH
set -uo pipefail
completion=$1 tool=$2
source "$(dirname "$0")/help_options.sh"
source "$completion"
failures=0

# Expect LINE ANSWER...: completing the last word of LINE (empty when LINE ends
# in a space) offers exactly the ANSWERs, in any order.
Expect()
{
    local line=$1
    shift
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorvane_batch
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    want=$(printf '%s\n' "$@" | sort | xargs)
    if [[ $got != "$want" ]]; then
        echo "'$line': offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

# Completion offers the long options; -h is for typing.
LongOptions() { HelpOptions "$1" | grep -e '^--'; }
Expect 'quorvane-batch --' $(LongOptions "$tool")
Expect 'quorvane-batch --m' --map --merge --moves
Expect 'quorvane-batch --pair A1 H7 --b' --board --budget
Expect 'quorvane-batch --size ' 5 6 7 8 9 10 11 12 13 14 15 16
Expect 'quorvane-batch --size 1' 10 11 12 13 14 15 16
Expect 'quorvane-batch --quadrant ' 1 2 3 4
Expect 'quorvane-batch --format ' text csv json
Expect 'quorvane-batch --format c' csv
Expect 'quorvane-batch --jobs '
Expect 'quorvane-batch --prove --prove-limit '
Expect 'quorvane-batch --pair H' H1 H2 H3 H4 H5 H6 H7 H8
Expect 'quorvane-batch --pair A1 h' h1 h2 h3 h4 h5 h6 h7 h8
Expect 'quorvane-batch --pair I'
Expect 'quorvane-batch --size 5 --pair E' E1 E2 E3 E4 E5
Expect 'quorvane-batch --size 5 --pair F'
Expect 'quorvane-batch --size 16 --pair A1 P1' P1 P10 P11 P12 P13 P14 P15 P16
Expect 'quorvane-batch --size 6 --count A1 F' F1 F2 F3 F4 F5 F6
Expect 'quorvane-batch --size 6 --count --f' --format
Expect 'quorvane-batch --pair A1 H7 ' $(LongOptions "$tool")

# --map offers folders and pictures only.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/maps"
touch "$folder/a.svg" "$folder/b.PNG" "$folder/c.txt"
cd "$folder"
Expect 'quorvane-batch --all --map ' maps a.svg b.PNG
Expect 'quorvane-batch --all --map b' b.PNG
# --merge offers folders and CSV files, for every file it is given.
touch "$folder/s1.csv" "$folder/s2.csv"
Expect 'quorvane-batch --merge ' maps s1.csv s2.csv
Expect 'quorvane-batch --merge s1.csv s' s1.csv s2.csv
Expect 'quorvane-batch --merge s1.csv --f' --format
Expect 'quorvane-batch --size 7 --count A1 --share ' 

[ $failures -eq 0 ] && echo "every completion as expected"
exit $((failures != 0))
