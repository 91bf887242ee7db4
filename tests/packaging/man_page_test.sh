#!/usr/bin/env bash
# The manual page lists exactly the options and the exit statuses that --help
# lists, so that neither can drift from the other:
#   man_page_test.sh QUORVANE-BATCH MANUAL-PAGE
set -euo pipefail
tool=$1 page=$2
source "$(dirname "$0")/help_options.sh"

# The tag lines of one section of the page (the line after each .TP), with
# roff's \- read as a hyphen.
Tags() { sed -n "/^\.SH \"\?$1\"\?\$/,/^\.SH /{/^\.TP\$/{n;p}}" "$page" | sed 's/\\-/-/g'; }

Compare()
{
    local what=$1 help=$2 manual=$3 status=0
    [ -n "$help" ] || { echo "no $what found in --help"; return 1; }
    while read -r item; do
        [ -z "$item" ] || { echo "$what $item is in --help but not in the manual page"; status=1; }
    done < <(comm -23 <(echo "$help") <(echo "$manual"))
    while read -r item; do
        [ -z "$item" ] || { echo "$what $item is in the manual page but not in --help"; status=1; }
    done < <(comm -13 <(echo "$help") <(echo "$manual"))
    return $status
}

helpOptions=$(HelpOptions "$tool")
pageOptions=$(Tags OPTIONS | { grep -oE '(^| |,)--?[A-Za-z][A-Za-z0-9-]*' || true; } | sed -E 's/^[ ,]//' | sort -u)
helpStatuses=$("$tool" --help | sed -n '/^Exit status:/,$p' | grep -oE '\b[0-9]+\b' | sort -u)
pageStatuses=$(Tags 'EXIT STATUS' | { grep -oE '\b[0-9]+\b' || true; } | sort -u)

status=0
Compare option "$helpOptions" "$pageOptions" || status=1
Compare "exit status" "$helpStatuses" "$pageStatuses" || status=1
[ $status -ne 0 ] || echo "$(wc -l <<<"$helpOptions") options and $(wc -l <<<"$helpStatuses") exit statuses agree"
exit $status
