#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the end-to-end tests of tests/e2e (pytest over AT-SPI) on a desktop of
# their own: an X server (Xvfb), the openbox window manager and a session bus
# (dbus-run-session), in a home of their own; then /usr/bin/python3 -m pytest.
#   tools/e2e-session.sh BUILD_DIR [PYTEST_ARGS...]
# With no test file named it runs them all; for one module or test alone:
#   tools/e2e-session.sh build tests/e2e/test_journal.py
#   tools/e2e-session.sh build -k restored
# ctest runs it for the tests labelled e2e (ctest --test-dir build -L e2e).
# It installs nothing: ./test installs E2E_PACKAGES of tools/common.sh.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "Usage: tools/e2e-session.sh BUILD_DIR [PYTEST_ARGS...]" >&2
    exit 2
fi
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=$(cd "$1" && pwd)
shift

for command in Xvfb openbox xprop dbus-run-session; do
    if ! command -v "$command" >/dev/null; then
        echo "e2e: $command is missing: ./test installs E2E_PACKAGES of tools/common.sh" >&2
        exit 1
    fi
done

DESKTOP=$(mktemp -d "${TMPDIR:-/tmp}/pavlune-e2e-desktop.XXXXXX")
XVFB_PID=
OPENBOX_PID=

stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    wait "$1" 2>/dev/null || true
}

cleanup() {
    stop "$OPENBOX_PID"
    stop "$XVFB_PID"
    rm -rf "$DESKTOP"
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until
# it succeeds.
wait_for() {
    local tries=$(($1 * 10)) what=$2
    shift 2
    until "$@"; do
        tries=$((tries - 1))
        if [ $tries -le 0 ]; then
            echo "e2e: timed out waiting for $what" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# A home of its own: no settings of the user's Qt, openbox or AT-SPI apply,
# and none change.
export HOME="$DESKTOP/home" XDG_CONFIG_HOME="$DESKTOP/home/.config"
export XDG_DATA_HOME="$DESKTOP/home/.local/share" XDG_CACHE_HOME="$DESKTOP/home/.cache"
export XDG_RUNTIME_DIR="$DESKTOP/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The source tree stays as it is: no compiled Python is left beside the tests.
export PYTHONDONTWRITEBYTECODE=1

xvfb_is_ready() {
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "e2e: Xvfb did not start: $(cat "$DESKTOP/xvfb.log")" >&2
        exit 1
    fi
    grep -qs '^[0-9]' "$DESKTOP/display"
}

# Xvfb takes the first free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
    3>"$DESKTOP/display" >"$DESKTOP/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for 20 "Xvfb to start" xvfb_is_ready
DISPLAY=":$(head -n 1 "$DESKTOP/display")"
export DISPLAY

# Without a window manager X would drop the focus whenever a dialog closes.
# (Its answer is searched from a here-string: a grep -q that stops early
# would fail a pipe under pipefail.)
wm_is_running() {
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)"
}
openbox --sm-disable >"$DESKTOP/openbox.log" 2>&1 &
OPENBOX_PID=$!
wait_for 20 "openbox to start" wm_is_running

# Unless a test file or test is named, the whole suite.
tests=("$SOURCE_DIR/tests/e2e")
for argument in "$@"; do
    if [ -e "${argument%%::*}" ]; then
        tests=()
    fi
done
# The bus daemons' chatter goes to a log of its own, shown on failure; the
# tests get back the output and error they were given (descriptors 4 and 3).
status=0
dbus-run-session -- /bin/sh -c 'exec 1>&4 2>&3 3>&- 4>&-; exec "$@"' sh \
    /usr/bin/python3 -m pytest -c "$SOURCE_DIR/tests/e2e/pytest.ini" \
    --build-dir "$BUILD_DIR" "${tests[@]}" "$@" \
    3>&2 4>&1 >"$DESKTOP/bus.log" 2>&1 || status=$?
if [ $status -ne 0 ] && [ -s "$DESKTOP/bus.log" ]; then
    echo "e2e: the session bus said:" >&2
    sed 's/^/    /' "$DESKTOP/bus.log" >&2
fi
exit $status
