# bash completion for quorvane-batch: options, board sizes, budgets' and
# formats' values, and square names for --pair and --count on the chosen size.

_quorvane_batch_squares()
{
    local size=$1 letters=ABCDEFGHIJKLMNOP column row squares=()
    for ((column = 0; column < size; ++column)); do
        for ((row = 1; row <= size; ++row)); do
            squares+=("${letters:column:1}$row")
        done
    done
    # Square names are read in either case: answer in the case being typed.
    if [[ $2 == [a-p]* ]]; then
        printf '%s\n' "${squares[@],,}"
    else
        printf '%s\n' "${squares[@]}"
    fi
}

_quorvane_batch()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local before=${COMP_WORDS[COMP_CWORD - 2]:-}
    local options='--size --budget --quadrant --all --pair --board --moves --prove --prove-limit --count
                   --checkpoint --share --merge --format --map --jobs --signature --help --version'
    local size=8 i
    for ((i = 1; i < COMP_CWORD; ++i)); do
        if [[ ${COMP_WORDS[i]} == --size && ${COMP_WORDS[i + 1]} =~ ^([5-9]|1[0-6])$ ]]; then
            size=${COMP_WORDS[i + 1]}
        fi
    done

    COMPREPLY=()
    case $prev in
        --size) COMPREPLY=($(compgen -W '5 6 7 8 9 10 11 12 13 14 15 16' -- "$cur")); return ;;
        --quadrant) COMPREPLY=($(compgen -W '1 2 3 4' -- "$cur")); return ;;
        --format) COMPREPLY=($(compgen -W 'text csv json' -- "$cur")); return ;;
        --budget) COMPREPLY=($(compgen -W '100 1000 5000' -- "$cur")); return ;;
        --jobs | --prove-limit | --share) return ;;
        --checkpoint)
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0 ;;
        --map)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"; compgen -f -X '!*.[sS][vV][gG]' -- "$cur"
                         compgen -f -X '!*.[pP][nN][gG]' -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0 ;;
        --pair | --count)
            [[ $cur == -* ]] || { COMPREPLY=($(compgen -W "$(_quorvane_batch_squares "$size" "$cur")" -- "$cur")); return; } ;;
    esac
    # --merge takes the shares' CSV files, as many as are given.
    for ((i = COMP_CWORD - 1; i > 0; --i)); do
        [[ ${COMP_WORDS[i]} == -* ]] || continue
        if [[ ${COMP_WORDS[i]} == --merge && $cur != -* ]]; then
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"; compgen -f -X '!*.[cC][sS][vV]' -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0
        fi
        break
    done
    if [[ ($before == --pair || $before == --count) && $prev != -* && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "$(_quorvane_batch_squares "$size" "$cur")" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}

complete -F _quorvane_batch quorvane-batch
