#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The kill soak of the journal, tools/kill-soak.py, after installing the
# Debian packages it needs: the X server, window manager and xdotool of the
# end-to-end test.
#   tools/kill-soak.sh BUILD_DIR [--trials N] [--seed S] [--keep]
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"

SOAK_PACKAGES=(xvfb openbox xdotool x11-utils x11-xserver-utils xkb-data python3)

ensure_packages "${SOAK_PACKAGES[@]}"
exec /usr/bin/python3 "$PAVLUNE_ROOT/tools/kill-soak.py" "$@"
