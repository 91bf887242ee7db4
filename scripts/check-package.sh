#!/usr/bin/env bash
# Checks the Debian package without installing it: its fields and files, lintian,
# the desktop entry and the AppStream metadata, and the programs run from the
# unpacked tree with the picture module found beside the batch tool.
#   check-package.sh [PACKAGE.deb]   (default: the one package in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev lintian desktop-file-utils appstream man-db
if [ $# -gt 0 ]; then
    deb=$1
else
    debs=(build/quorvane_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-package: expected one package in build/" >&2; exit 1; }
    deb=${debs[0]}
fi
Fail() { echo "check-package: $deb: $*" >&2; exit 1; }

# The control fields: found dependencies and the window's font, no homepage.
info=$(dpkg-deb --info "$deb")
version=$(dpkg-deb --field "$deb" Version)
for field in 'Package: quorvane' 'Section: math' 'Depends: .*libqt6widgets6' 'Depends: .*libc6' \
             'Depends: .*fonts-paratype' 'Description: .'; do
    grep -q "^ $field" <<<"$info" || Fail "no field '$field'"
done
! grep -q '^ Homepage:' <<<"$info" || Fail "a homepage field"
# No maintainer scripts: a postrm would keep a removed package in dpkg's list.
! grep -qE ' (pre|post)(inst|rm) ' <<<"$info" || Fail "maintainer scripts"

# Exactly these files, nothing more.
module=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quorvane/quorvane-map.so
expected=(usr/bin/quorvane usr/bin/quorvane-batch "$module"
          usr/share/applications/quorvane.desktop usr/share/metainfo/invalid.quorvane.Quorvane.metainfo.xml
          usr/share/icons/hicolor/scalable/apps/quorvane.svg
          usr/share/man/man1/quorvane.1.gz usr/share/man/man1/quorvane-batch.1.gz
          usr/share/bash-completion/completions/quorvane-batch
          usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/quorvane.png")
done
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
if ! difference=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files")); then
    Fail "files other than expected (< missing, > unexpected):"$'\n'"$difference"
fi

# No lintian error and no warning.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) \
    || Fail "lintian"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# desktop-file-validate's hint that Education and Science are both main categories stands.
report=$(desktop-file-validate "$root/usr/share/applications/quorvane.desktop") || Fail "desktop entry: $report"
! grep -v ': hint: ' <<<"$report" | grep -q . || Fail "desktop entry: $report"
# The metadata, and that the desktop entry it launches is in the tree.
appstreamcli validate-tree --no-net "$root" > "$root/appstream.log" \
    || { cat "$root/appstream.log" >&2; Fail "AppStream metadata"; }
for page in quorvane quorvane-batch; do
    [ -z "$(man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 > /dev/null)" ] || Fail "manual page $page"
done
bash -c "source '$root/usr/share/bash-completion/completions/quorvane-batch' && complete -p quorvane-batch" \
    > /dev/null || Fail "bash completion"

# The programs from the unpacked tree.
bin=$root/usr/bin
for program in quorvane quorvane-batch; do
    [[ $("$bin/$program" --version) == "$program $version"* ]] || Fail "$program --version"
done
signature=$("$bin/quorvane-batch" --signature) || Fail "quorvane-batch --signature"
grep -qx 'Tries: 1969150' <<<"$signature" || Fail "quorvane-batch --signature: $signature"
# The map is drawn by the tree's own picture module; without it the tool says so.
"$bin/quorvane-batch" --quadrant 1 --map "$root/map.png" > /dev/null || Fail "quorvane-batch --map"
[ "$(head -c 8 "$root/map.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || Fail "the map is no PNG"
mv "$root/$module" "$root/module.so"
status=0
"$bin/quorvane-batch" --quadrant 1 --map "$root/none.png" > /dev/null 2> "$root/error.txt" || status=$?
[ $status -eq 3 ] && grep -q '^quorvane-batch: cannot draw pictures: .*quorvane-map\.so' "$root/error.txt" \
    || Fail "the batch tool drew a map without the tree's picture module"
echo "check-package: $deb: fields, files, lintian, desktop entry, metadata, manual pages, completion and programs checked"
