# SPDX-License-Identifier: MIT
# Shared by ./run, ./test and ./bench: install what is missing, then configure
# and build. Sourced, not run.
set -euo pipefail

PAVLUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core)
# The format check of ./test.
FORMAT_PACKAGES=(clang-format)
# The validators of the installed desktop entry and metainfo, and Debian's
# package checker (./test).
INSTALL_CHECK_PACKAGES=(desktop-file-utils appstream lintian)
# What ./package needs beyond the build: cpack's dpkg-shlibdeps and file.
PACKAGE_PACKAGES=(dpkg-dev file)

# Installs the Debian packages named that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo=(sudo)
        else
            echo "Please install as root: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# configure_preset PRESET [cmake options...]: configures one of the builds of
# CMakePresets.json (dev, asan, tsan, fuzz, release, package), in its own folder.
configure_preset() {
    local preset=$1
    shift
    (cd "$PAVLUNE_ROOT" && cmake --preset "$preset" "$@" >/dev/null)
}

# build_preset PRESET: builds what a build preset of CMakePresets.json names:
# everything of its configuration, or only the targets it lists (program, tsan).
build_preset() {
    (cd "$PAVLUNE_ROOT" && cmake --build --preset "$1" --parallel "$(nproc)")
}

# configure_and_build PRESET [cmake options...]: both, with the build preset of
# the same name.
configure_and_build() {
    configure_preset "$@"
    build_preset "$1"
}

# The folder a preset builds in.
preset_dir() {
    case $1 in
    dev) echo "$PAVLUNE_ROOT/build" ;;
    *) echo "$PAVLUNE_ROOT/build-$1" ;;
    esac
}

# Every C++ source and header of the project, for the format check.
check_format() {
    local sources=()
    mapfile -t sources < <(cd "$PAVLUNE_ROOT" && git ls-files '*.cpp' '*.h')
    (cd "$PAVLUNE_ROOT" && clang-format --dry-run --Werror "${sources[@]}")
}

# clang and its runtimes, for the fuzz targets.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The end-to-end tests (tools/e2e-session.sh, tests/e2e): an X server, window
# manager and session bus, AT-SPI and its Python bindings, pytest, xdotool,
# the keyboard layouts, screenshots (ImageMagick), the qt6ct theme, and
# scikit-learn, whose kappa the agreement figures are checked against.
E2E_PACKAGES=(xvfb openbox dbus-daemon at-spi2-core python3 python3-pytest python3-gi
    gir1.2-atspi-2.0 xdotool x11-utils x11-xserver-utils x11-xkb-utils xkb-data imagemagick qt6ct
    python3-sklearn)

# Sanitizer settings for every sanitized run: stop at the first report, and
# report leaks, except those listed in tools/lsan.supp (third-party frames only).
export_sanitizer_options() {
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:print_summary=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:print_summary=1"
    export LSAN_OPTIONS="suppressions=$PAVLUNE_ROOT/tools/lsan.supp:print_suppressions=0"
}

# run_tests PRESET: the tests of a build, as its test preset in
# CMakePresets.json runs them: headless, in parallel, the end-to-end tests left
# to their own stage.
run_tests() {
    (cd "$PAVLUNE_ROOT" && ctest --preset "$1")
}

# run_stage NAME COMMAND...: runs one stage and keeps its time for stage_report.
STAGE_TIMES=()
run_stage() {
    local name=$1
    shift
    local start=$SECONDS
    echo "==> $name"
    "$@"
    STAGE_TIMES+=("$(printf '%-24s %5ds' "$name" $((SECONDS - start)))")
}

stage_report() {
    echo "==> Stage times"
    printf '    %s\n' "${STAGE_TIMES[@]}"
}
