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
# in a space) offers exactly the ANSWERs, in any order. The words are those bash
# gives a completion: "--size=5" is "--size", "=" and "5". ExpectWhole does the
# same where "=" does not break words (COMP_WORDBREAKS without it).
Complete()
{
    local line=$1 breaks=$2
    shift 2
    local word words
    read -ra words <<<"$line"
    COMP_WORDS=()
    for word in "${words[@]}"; do
        if [[ $breaks == = ]]; then
            while [[ $word == *=* ]]; do
                [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
                COMP_WORDS+=('=')
                word=${word#*=}
            done
            [[ -n $word ]] && COMP_WORDS+=("$word")
        else
            COMP_WORDS+=("$word")
        fi
    done
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorvane_batch
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    want=$(printf '%s\n' "$@" | sort | xargs)
    if [[ $got != "$want" ]]; then
        echo "'$line' (words: ${COMP_WORDS[*]}): offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}
Expect() { Complete "$1" = "${@:2}"; }
ExpectWhole() { Complete "$1" '' "${@:2}"; }

# Completion offers the long options; -h is for typing.
LongOptions() { HelpOptions "$1" | grep -e '^--'; }
Expect 'quorvane-batch --' $(LongOptions "$tool")
Expect 'quorvane-batch --m' --map --memory --merge --moves
Expect 'quorvane-batch --size 7 --count --pr' --progress --prove --prove-limit
Expect 'quorvane-batch --pair A1 H7 --b' --board --budget
Expect 'quorvane-batch --size ' 3 4 5 6 7 8 9 10 11 12 13 14 15 16
Expect 'quorvane-batch --size 9x' 9x{3..16}
Expect 'quorvane-batch --size 16X1' 16X10 16X11 16X12 16X13 16X14 16X15 16X16
Expect 'quorvane-batch --size=4x' 4x{3..16}
Expect 'quorvane-batch --size 17x'
Expect 'quorvane-batch --size 1' 10 11 12 13 14 15 16
Expect 'quorvane-batch --quadrant ' 1 2 3 4
Expect 'quorvane-batch --format ' text csv json
Expect 'quorvane-batch --format c' csv
Expect 'quorvane-batch --jobs '
Expect 'quorvane-batch --prove --prove-limit '
Expect 'quorvane-batch --pair H' H1 H2 H3 H4 H5 H6 H7 H8
Expect 'quorvane-batch --pair A1 h' h1 h2 h3 h4 h5 h6 h7 h8
Expect 'quorvane-batch --pair I'
Expect 'quorvane-batch --size 5 --pair F'
Expect 'quorvane-batch --size 16 --pair A1 P1' P1 P10 P11 P12 P13 P14 P15 P16
Expect 'quorvane-batch --size 6 --count A1 F' F1 F2 F3 F4 F5 F6
Expect 'quorvane-batch --size 6 --count --f' --format
Expect 'quorvane-batch --pair A1 H7 ' $(LongOptions "$tool")
# --closed takes one start square, every square of an even board, none of an odd one.
Expect 'quorvane-batch --closed H' H1 H2 H3 H4 H5 H6 H7 H8
Expect 'quorvane-batch --size 6 --closed=f' f1 f2 f3 f4 f5 f6
Expect 'quorvane-batch --size 7 --closed A'
Expect 'quorvane-batch --closed A1 ' $(LongOptions "$tool")
Expect 'quorvane-batch --all --closed --j' --jobs

# Values after '=' as after a space, whether or not '=' breaks the words.
Expect 'quorvane-batch --size=' 3 4 5 6 7 8 9 10 11 12 13 14 15 16
Expect 'quorvane-batch --size=1' 10 11 12 13 14 15 16
Expect 'quorvane-batch --budget=' 100 1000 5000
Expect 'quorvane-batch --budget=10' 100 1000
Expect 'quorvane-batch --quadrant=' 1 2 3 4
Expect 'quorvane-batch --format=' text csv json
Expect 'quorvane-batch --format=j' json
Expect 'quorvane-batch --jobs='
Expect 'quorvane-batch --prove --prove-limit='
Expect 'quorvane-batch --size 7 --count --share='
Expect 'quorvane-batch --pair=H' H1 H2 H3 H4 H5 H6 H7 H8
Expect 'quorvane-batch --pair=A1 h' h1 h2 h3 h4 h5 h6 h7 h8
Expect 'quorvane-batch --size=6 --count=A1 F' F1 F2 F3 F4 F5 F6
Expect 'quorvane-batch --size=16 --pair A1 P1' P1 P10 P11 P12 P13 P14 P15 P16
Expect 'quorvane-batch --size=6 --format=csv --c' --check --checkpoint --closed --count --counter
ExpectWhole 'quorvane-batch --size=1' --size=10 --size=11 --size=12 --size=13 --size=14 --size=15 --size=16
ExpectWhole 'quorvane-batch --format=J' --format=json
ExpectWhole 'quorvane-batch --pair=A1 --size=5 --pair=E' --pair=E1 --pair=E3 --pair=E5
ExpectWhole 'quorvane-batch --size=16 --pair p1' p1 p10 p11 p12 p13 p14 p15 p16

# Values in any case, answered as the tool writes them.
Expect 'quorvane-batch --format J' json
Expect 'quorvane-batch --format CS' csv
Expect 'quorvane-batch --format=T' text
Expect 'quorvane-batch --format X'

# On a board of odd size a tour starts and ends on the corners' colour only;
# on 16 x 16 the names go up to P16, in the case typed.
Expect 'quorvane-batch --size 5 --pair E' E1 E3 E5
Expect 'quorvane-batch --size=5 --pair E' E1 E3 E5
Expect 'quorvane-batch --size 5 --pair A1 b' b2 b4
Expect 'quorvane-batch --size 5 --count C' C1 C3 C5
Expect 'quorvane-batch --size 7 --pair ' {A,C,E,G}{1,3,5,7} {B,D,F}{2,4,6}
Expect 'quorvane-batch --size=7 --count A1 G' G1 G3 G5 G7
Expect 'quorvane-batch --size 9 --pair I' I1 I3 I5 I7 I9
Expect 'quorvane-batch --size 9 --pair J'
Expect 'quorvane-batch --size 16 --pair p' p{1..16}
# A rectangle's squares: its columns' letters, its rows' numbers; an odd number
# of squares keeps the corners' colour alone.
Expect 'quorvane-batch --size 16x3 --pair P' P1 P2 P3
Expect 'quorvane-batch --size 3X16 --pair D'
Expect 'quorvane-batch --size=3x16 --count C1' C1 C10 C11 C12 C13 C14 C15 C16
Expect 'quorvane-batch --size 5x3 --pair B' B2
Expect 'quorvane-batch --size 6x3 --closed A' A1 A2 A3
Expect 'quorvane-batch --size 5x3 --closed A'
Expect 'quorvane-batch --size=16 --count P' P{1..16}
Expect 'quorvane-batch --pair A1 H7 --size 7 --count ' {A,C,E,G}{1,3,5,7} {B,D,F}{2,4,6}

# After '--' nothing is an option or a value.
Expect 'quorvane-batch -- '
Expect 'quorvane-batch -- --'
Expect 'quorvane-batch --pair A1 H7 -- --b'
Expect 'quorvane-batch --all -- --size '
Expect 'quorvane-batch --merge s.csv -- '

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
# The counters by name, in any case.
Expect 'quorvane-batch --size 6 --count --counter ' frontier search
Expect 'quorvane-batch --size 6 --count --counter=F' frontier
Expect 'quorvane-batch --size 6 --count --memory '
# --check reads any file.
Expect 'quorvane-batch --check c' c.txt
Expect 'quorvane-batch --check=s1' s1.csv
# File names in any case, after '=' too.
touch "$folder/Tour.svg" "$folder/S3.CSV" "$folder/State-7"
Expect 'quorvane-batch --all --map t' Tour.svg
Expect 'quorvane-batch --all --map T' Tour.svg
Expect 'quorvane-batch --all --map B.p' b.PNG
Expect 'quorvane-batch --all --map=' maps a.svg b.PNG Tour.svg
Expect 'quorvane-batch --all --map=M' maps
Expect 'quorvane-batch --merge s' s1.csv s2.csv S3.CSV
Expect 'quorvane-batch --merge=S' s1.csv s2.csv S3.CSV
Expect 'quorvane-batch --merge=s1.csv S' s1.csv s2.csv S3.CSV
Expect 'quorvane-batch --size 7 --count --checkpoint st' State-7
Expect 'quorvane-batch --size 7 --count --checkpoint=' maps a.svg b.PNG c.txt Tour.svg s1.csv s2.csv S3.CSV State-7

[ $failures -eq 0 ] && echo "every completion as expected"
exit $((failures != 0))
