#!/usr/bin/env bash
# command_line.sh PROGRAM VERSION: --help and --version print and end with no
# display at all; Qt's own options are taken; anything else is refused.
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

expect "--version" 0 "^pavlune $version\$" --version
expect "-v" 0 "^pavlune $version\$" -v
expect "--help" 0 "^Usage: .*pavlune \\[options\\]" --help
expect "--help names --version" 0 "-v, --version" --help
expect "-h after a Qt option" 0 "^Usage: " -reverse -h
# Without a display only Qt's -platform option lets the program get as far as
# its own check of the arguments (and the list of Qt's options).
expect "--help-all names Qt's options" 0 "-platform" -platform offscreen --help-all
expect "an unknown option" 1 "Unknown option 'bogus'" -platform offscreen -reverse --bogus
expect "a file name" 1 "Unexpected argument 'records.txt'" -platform offscreen records.txt

[ $failures -eq 0 ]
