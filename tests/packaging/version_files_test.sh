#!/usr/bin/env bash
# The files that name the version by hand name the project's version: the
# manual pages, the changelog's newest entry and the metadata's newest release.
#   version_files_test.sh VERSION FILE...
set -uo pipefail
version=$1
shift
status=0
for file in "$@"; do
    case $file in
        *.1) named=$(sed -n 's/^\.TH [^"]*"[^"]*" "Quorvane \([^"]*\)".*/\1/p' "$file") ;;
        */changelog) named=$(sed -n '1s/^quorvane (\([^)]*\)).*/\1/p' "$file") ;;
        *.metainfo.xml) named=$(grep -m1 -o '<release version="[^"]*"' "$file" | cut -d'"' -f2) ;;
        *) echo "$file: no version known to look for"; status=1; continue ;;
    esac
    if [ "$named" != "$version" ]; then
        echo "$file names version '$named', the project is at $version"
        status=1
    fi
done
[ $status -ne 0 ] || echo "$# files name version $version"
exit $status
