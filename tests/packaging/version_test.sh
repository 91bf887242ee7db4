#!/usr/bin/env bash
# --version names the project's version and the commit the source tree is at,
# as git sees it now (a build that missed a commit names the old one):
#   version_test.sh VERSION SOURCE-FOLDER PROGRAM...
set -euo pipefail
version=$1 source=$2
shift 2
expected=$version
if commit=$(git -C "$source" describe --always --dirty --abbrev=7 --exclude='*' 2>/dev/null); then
    expected+=" (commit $commit)"
fi
status=0
for program in "$@"; do
    answer=$("$program" --version)
    if [ "$answer" != "$(basename "$program") $expected" ]; then
        echo "$program --version: '$answer', expected '$(basename "$program") $expected'"
        status=1
    fi
done
[ $status -ne 0 ] || echo "every program answers $expected"
exit $status
