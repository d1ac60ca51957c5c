#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a temporary prefix, as `cmake --install` does for a
# package, and checks what landed: the list of files, the desktop entry and
# the AppStream metainfo through their validators, the installed program's
# --version without a display. Then makes the Debian package with ./package
# and checks it: the same files, root's and with Debian's modes, and no error
# from Debian's own checker, lintian, whose warnings it prints.
#   tools/install-check.sh BUILD_DIR
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "Usage: tools/install-check.sh BUILD_DIR" >&2
    exit 2
fi
ensure_packages "${INSTALL_CHECK_PACKAGES[@]}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavlune-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/usr"
cmake --install "$1" --prefix "$PREFIX" >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; exit 1; }

(cd "$PREFIX" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort) >"$WORK/installed"
if ! diff -u "$PAVLUNE_ROOT/tests/install/installed-files.txt" "$WORK/installed"; then
    echo "install-check: the installed files differ from tests/install/installed-files.txt" >&2
    exit 1
fi
# Read-only for everyone but their owner, like any installed file.
if [ -n "$(find "$PREFIX" -type f -perm /022)" ]; then
    echo "install-check: installed files writable by others:" >&2
    find "$PREFIX" -type f -perm /022 >&2
    exit 1
fi

desktop-file-validate "$PREFIX/share/applications/org.pavlune.Pavlune.desktop"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.pavlune.Pavlune.metainfo.xml"
# The tree as a whole: the metainfo's launchable and the icon the entry names.
appstreamcli validate-tree --no-net "$PREFIX"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/bin/pavlune" --version)
[ "$version" = "pavlune $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")" ] ||
    { echo "install-check: the installed program says \"$version\" for --version" >&2; exit 1; }
echo "install-check: $(wc -l <"$WORK/installed") files installed and validated"

# The package is a release build of the program alone, in build-package/.
"$PAVLUNE_ROOT/package" >"$WORK/package.log" 2>&1 || { cat "$WORK/package.log" >&2; exit 1; }
deb=$(compgen -G "$(preset_dir package)/pavlune_*.deb")
dpkg-deb --contents "$deb" >"$WORK/contents"
awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$WORK/contents" | LC_ALL=C sort >"$WORK/packaged"
if ! diff -u "$WORK/installed" "$WORK/packaged"; then
    echo "install-check: $deb holds other files than the install" >&2
    exit 1
fi
# Root's, every one; folders and programs rwxr-xr-x, other files rw-r--r--.
awk '{
    want = $1 ~ /^d/ ? "drwxr-xr-x" : $6 ~ /^\.\/usr\/bin\// ? "-rwxr-xr-x" : "-rw-r--r--"
    if ($1 != want || $2 != "root/root") print
}' "$WORK/contents" >"$WORK/wrong-modes"
if [ -s "$WORK/wrong-modes" ]; then
    echo "install-check: $deb has files with wrong modes or owners:" >&2
    cat "$WORK/wrong-modes" >&2
    exit 1
fi
# Errors fail; warnings are printed. A warning kept on purpose gets an
# override in the package (usr/share/lintian/overrides/pavlune) and its
# reason in the README.
status=0
lintian --fail-on error "$deb" >"$WORK/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$WORK/lintian" || true
if [ $status -ne 0 ]; then
    echo "install-check: lintian fails $deb" >&2
    exit 1
fi
echo "install-check: $(basename "$deb") holds the same files and passes lintian"
