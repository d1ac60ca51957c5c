#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# command_line.sh PROGRAM VERSION: --help and --version print and end with no
# display at all; Qt's own options are taken; anything else is refused with the
# usage, with or without a display.
set -uo pipefail
program=$1
version=$2
failures=0

# expect NAME STATUS PATTERN ARGUMENTS...: the program, run with no display,
# ends with STATUS and its output (both streams) matches the extended PATTERN.
expect() {
    local name=$1 status=$2 pattern=$3
    shift 3
    local output actual=0
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1) || actual=$?
    if [ "$actual" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$output"; then
        echo "FAIL: $name: status $actual (expected $status), output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
}

# refused NAME PATTERN ARGUMENTS...: the program, run with no display, ends
# with status 1 (not by a signal, which would give 128 and its number), prints
# nothing on stdout, and on stderr a line matching PATTERN and the usage.
refused() {
    local name=$1 pattern=$2
    shift 2
    local errors actual=0 output
    errors=$(mktemp)
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>"$errors") ||
        actual=$?
    if [ "$actual" -ne 1 ] || [ -n "$output" ] || ! grep -Eq -- "$pattern" "$errors" ||
        ! grep -Eq "^Usage: .*pavlune \[options\]" "$errors"; then
        echo "FAIL: $name: status $actual (expected 1), stdout:"
        sed 's/^/    /' <<<"$output"
        echo "    stderr:"
        sed 's/^/    /' "$errors"
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
    rm -f "$errors"
}

expect "--version" 0 "^pavlune $version\$" --version
expect "-v" 0 "^pavlune $version\$" -v
expect "--help" 0 "^Usage: .*pavlune \\[options\\]" --help
expect "--help names --version" 0 "-v, --version" --help
expect "-h after a Qt option" 0 "^Usage: " -reverse -h
# Without a display only Qt's -platform option lets the program get as far as
# its own check of the arguments (and the list of Qt's options).
expect "--help-all names Qt's options" 0 "-platform" -platform offscreen --help-all
refused "an unknown option" "Unknown option 'bogus'" -platform offscreen -reverse --bogus
refused "a file name" "Unexpected argument 'records.txt'" -platform offscreen records.txt
# Refused before Qt looks for a display, which it would not find.
refused "an unknown option, no display" "^pavlune: Unknown option 'foo'\.$" --foo
refused "a file name, no display" "Unexpected argument 'records.txt'" records.txt
refused "a file after Qt's options and their values" "Unexpected argument 'records.txt'" \
    -style fusion -reverse -qwindowtitle Title -display :9 -name pavlune records.txt
refused "an unknown option after Qt's" "Unknown option 'foo'" -stylesheet=a.qss -nograb --foo

[ $failures -eq 0 ]
