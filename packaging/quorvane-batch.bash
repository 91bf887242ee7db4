# bash completion for quorvane-batch: options, board sizes (N, or COLUMNSxROWS
# once the "x" is typed), budgets' and formats' values, file names, and square
# names for --pair, --count and --closed on the chosen board. A value completes alike after "--size " and "--size=", and in
# any case, as the tool reads it.

# The words among WORD... that begin with TEXT in any case, one a line.
_quorvane_batch_match()
{
    local text=${1,,} word
    shift
    for word; do
        if [[ ${word,,} == "$text"* ]]; then
            printf '%s\n' "$word"
        fi
    done
}

# The squares of a board of COLUMNS x ROWS that an open tour can start or end
# on, one a line: every square, but on a board of an odd number of squares only
# those of the corners' colour. They come in the case of TEXT, the start of the
# name being typed.
_quorvane_batch_squares()
{
    local columns=$1 rows=$2 letters=ABCDEFGHIJKLMNOP column row squares=()
    for ((column = 0; column < columns; ++column)); do
        for ((row = 1; row <= rows; ++row)); do
            if ((columns * rows % 2 == 0 || (column + row - 1) % 2 == 0)); then
                squares+=("${letters:column:1}$row")
            fi
        done
    done
    if [[ $3 == [a-p]* ]]; then
        printf '%s\n' "${squares[@],,}"
    else
        printf '%s\n' "${squares[@]}"
    fi
}

# COMPREPLY: the folders, and the files whose lower-case names match one of the
# PATTERNs, whose names begin with TEXT in any case.
_quorvane_batch_files()
{
    local text=$1 path pattern paths=()
    shift
    mapfile -t paths < <(compgen -f -- "${text%"${text##*/}"}")
    COMPREPLY=()
    for path in "${paths[@]}"; do
        [[ ${path,,} == "${text,,}"* ]] || continue
        if [[ -d ${path/#\~/$HOME} ]]; then
            COMPREPLY+=("$path")
            continue
        fi
        for pattern; do
            if [[ ${path,,} == $pattern ]]; then
                COMPREPLY+=("$path")
                break
            fi
        done
    done
    compopt -o filenames 2>/dev/null
    return 0
}

# COMPREPLY: the values of OPTION that begin with TEXT, squares of a board of
# COLUMNS x ROWS for --pair, --count and --closed (every square of a board of an
# even number of squares, none of any other, which has no closed tour). Fails
# for an option that takes no value.
_quorvane_batch_values()
{
    local option=$1 text=$2 columns=$3 rows=$4 IFS=$'\n' sides=(3 4 5 6 7 8 9 10 11 12 13 14 15 16)
    COMPREPLY=()
    case $option in
        --size)
            if [[ $text =~ ^([3-9]|1[0-6])[xX] ]]; then
                COMPREPLY=($(_quorvane_batch_match "$text" $(printf "${BASH_REMATCH[0]}%s\n" "${sides[@]}")))
            else
                COMPREPLY=($(_quorvane_batch_match "$text" "${sides[@]}"))
            fi ;;
        --quadrant) COMPREPLY=($(_quorvane_batch_match "$text" 1 2 3 4)) ;;
        --format) COMPREPLY=($(_quorvane_batch_match "$text" text csv json)) ;;
        --counter) COMPREPLY=($(_quorvane_batch_match "$text" search frontier)) ;;
        --budget) COMPREPLY=($(_quorvane_batch_match "$text" 100 1000 5000)) ;;
        --pair | --count) COMPREPLY=($(_quorvane_batch_match "$text" $(_quorvane_batch_squares "$columns" "$rows" "$text"))) ;;
        --closed) ((columns * rows % 2 != 0)) || COMPREPLY=($(_quorvane_batch_match "$text" $(_quorvane_batch_squares "$columns" "$rows" "$text"))) ;;
        --jobs | --prove-limit | --share | --memory) ;;
        --checkpoint) _quorvane_batch_files "$text" '*' ;;
        --map) _quorvane_batch_files "$text" '*.svg' '*.png' ;;
        --merge) _quorvane_batch_files "$text" '*.csv' ;;
        --check) _quorvane_batch_files "$text" '*' ;;
        *) return 1 ;;
    esac
    return 0
}

_quorvane_batch()
{
    # Bash splits "--size=5" into "--size", "=" and "5": join them again, up
    # to the word being completed.
    local words=() i
    for ((i = 0; i <= COMP_CWORD; ++i)); do
        if ((i > 0)) && [[ ${COMP_WORDS[i]} == = && ${words[-1]} == --?* && ${words[-1]} != *=* ]]; then
            words[-1]+==
            if ((i < COMP_CWORD)); then
                words[-1]+=${COMP_WORDS[++i]}
            fi
        else
            words+=("${COMP_WORDS[i]}")
        fi
    done
    local cword=$((${#words[@]} - 1))
    local cur=${words[cword]} prev=${words[cword - 1]} before=
    ((cword < 2)) || before=${words[cword - 2]}
    local options='--size --budget --quadrant --all --pair --closed --board --moves --prove --prove-limit --count
                   --counter --memory --checkpoint --share --merge --check --format --map --jobs --progress --signature --help --version'

    COMPREPLY=()
    local columns=8 rows=8 shape=
    for ((i = 1; i < cword; ++i)); do
        case ${words[i]} in
            --) return 0 ;;  # no options after it, and no values
            --size) shape=${words[i + 1]} ;;
            --size=*) shape=${words[i]#*=} ;;
            *) continue ;;
        esac
        if [[ $shape =~ ^([3-9]|1[0-6])([xX]([3-9]|1[0-6]))?$ ]]; then
            columns=${BASH_REMATCH[1]}
            rows=${BASH_REMATCH[3]:-$columns}
        fi
    done

    if [[ $cur == --*=* ]]; then
        local option=${cur%%=*}
        _quorvane_batch_values "$option" "${cur#*=}" "$columns" "$rows" || return 0
        # Where "=" does not break words, the answer replaces the whole word.
        if [[ ${COMP_WORDS[COMP_CWORD]} == "$cur" ]]; then
            COMPREPLY=("${COMPREPLY[@]/#/$option=}")
        fi
        return 0
    fi
    case $prev in
        --pair | --count | --closed | --merge) [[ $cur == -* ]] || { _quorvane_batch_values "$prev" "$cur" "$columns" "$rows"; return 0; } ;;
        --*) _quorvane_batch_values "$prev" "$cur" "$columns" "$rows" && return 0 ;;
    esac
    # --merge takes the shares' CSV files, as many as are given.
    for ((i = cword - 1; i > 0; --i)); do
        [[ ${words[i]} == -* ]] || continue
        if [[ ${words[i]} == --merge || ${words[i]} == --merge=* ]] && [[ $cur != -* ]]; then
            _quorvane_batch_values --merge "$cur" "$columns" "$rows"
            return 0
        fi
        break
    done
    # The end square after the start square.
    if [[ $cur != -* && ($prev == --pair=* || $prev == --count=* ||
          (($before == --pair || $before == --count) && $prev != -*)) ]]; then
        _quorvane_batch_values --pair "$cur" "$columns" "$rows"
        return 0
    fi
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}

complete -F _quorvane_batch quorvane-batch
