#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# command_line.sh PROGRAM VERSION: --help and --version print and end with no
# display at all; Qt's own options are taken; anything else is refused with the
# usage, with or without a display. --agreement prints the agreement table of
# two record files, with no display either.
set -uo pipefail
program=$(realpath "$1")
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

# The agreement of two records, in a folder of their own.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
header=$'Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r\n'
printf '%s' "$header" $'D/14:00:01.00\t14:00:01.00\t0\tON\tLooks\r\n' \
    $'D/14:00:06.00\t14:00:06.00\t500\tOFF\tLooks\r\n' >"$folder/first.txt"
printf '%s' "$header" $'D/14:00:01.80\t14:00:01.80\t0\tON\tLooks\r\n' \
    $'D/14:00:06.80\t14:00:06.80\t500\tOFF\tLooks\r\n' >"$folder/second.txt"
printf '%s' "$header" $'D/14:00:01.00\t14:00:01.00\t0\tON\tLooks\r\n' \
    $'D/2:00:06 PM.00\t2:00:06 PM.00\t500\tOFF\tLooks\r\n' >"$folder/other-locale.txt"
printf 'key,action,start,end,duration_seconds\r\n' >"$folder/bouts.csv"

# agreement NAME STATUS STDOUT STDERR_PATTERN ARGUMENTS...: the program, run
# with no display in the C locale in the records' folder, ends with STATUS,
# prints exactly STDOUT on stdout and, on stderr, a line matching
# STDERR_PATTERN (nothing where it is empty).
agreement() {
    local name=$1 status=$2 expected=$3 pattern=$4
    shift 4
    local actual=0
    (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 \
        "$program" "$@" >"$folder/stdout" 2>"$folder/stderr") || actual=$?
    printf '%s' "$expected" >"$folder/expected"
    if [ "$actual" -ne "$status" ] || ! cmp -s "$folder/expected" "$folder/stdout" ||
        { [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$folder/stderr"; } ||
        { [ -z "$pattern" ] && [ -s "$folder/stderr" ]; }; then
        echo "FAIL: $name: status $actual (expected $status), stdout:"
        sed 's/^/    /' "$folder/stdout"
        echo "    stderr:"
        sed 's/^/    /' "$folder/stderr"
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
}

table=$'measure,key,value\r
span_seconds,,5.80\r
units,,6\r
kappa,,-0.200000\r
agreement,,0.666667\r
kappa,D,-0.200000\r
agreement,D,0.666667\r
interval_agreement,D,1.000000\r
occurrence_agreement,D,1.000000\r
nonoccurrence_agreement,D,\r
duration_agreement,D,1.000000\r
onsets_matched,D,1\r
onsets_first_only,D,0\r
onsets_second_only,D,0\r
onset_agreement,D,1.000000\r
mean_onset_offset_seconds,D,0.800000\r
confusion_units,none/D,1\r
confusion_units,D/none,1\r
confusion_units,D/D,4\r
'
agreement "agreement with the defaults" 0 "$table" "" --agreement first.txt second.txt
agreement "agreement with the defaults given" 0 "$table" "" \
    --agreement first.txt second.txt --unit 1 --interval 10.00 --tolerance 2
# Half-second units: the first holds D over units 0-9 of 12, the second over
# 2-11. Six 1-s intervals: D in 0-4 and in 0-5, held for 1, 1, 1, 1, 1, 0 s
# and 0.2, 1, 1, 1, 1, 0.8 s. The onsets, 0.8 s apart, are past a tolerance
# of 0.5 s.
half=$'measure,key,value\r
span_seconds,,5.80\r
units,,12\r
kappa,,-0.200000\r
agreement,,0.666667\r
kappa,D,-0.200000\r
agreement,D,0.666667\r
interval_agreement,D,0.833333\r
occurrence_agreement,D,0.833333\r
nonoccurrence_agreement,D,0.000000\r
duration_agreement,D,0.700000\r
onsets_matched,D,0\r
onsets_first_only,D,1\r
onsets_second_only,D,1\r
onset_agreement,D,0.000000\r
mean_onset_offset_seconds,D,\r
confusion_units,none/D,2\r
confusion_units,D/none,2\r
confusion_units,D/D,8\r
'
agreement "agreement with a unit, an interval and a tolerance" 0 "$half" "" \
    --unit 0.5 --agreement first.txt second.txt --interval 1 --tolerance 0.5
agreement "agreement of one file" 1 "" "^pavlune: --agreement takes two record files.*1 given" \
    --agreement first.txt
agreement "agreement of three files" 1 "" "^Usage: .*pavlune \[options\]" \
    --agreement first.txt second.txt first.txt
agreement "a unit too fine" 1 "" "^pavlune: --unit takes seconds from 0.01 to 60, .* not '0.001'" \
    --agreement first.txt second.txt --unit 0.001
agreement "an interval too long" 1 "" "^pavlune: --interval takes seconds from 1 to 3600" \
    --agreement first.txt second.txt --interval 3600.01
agreement "a tolerance that is no number" 1 "" "^pavlune: --tolerance takes seconds .* not 'two'" \
    --agreement first.txt second.txt --tolerance two
agreement "a unit without --agreement" 1 "" "^pavlune: --unit, --interval and --tolerance go with" \
    --unit 1
agreement "a file that is missing" 2 "" '^pavlune: Could not read "missing.txt": ' \
    --agreement first.txt missing.txt
agreement "a file that is not a record" 2 "" '^pavlune: "bouts.csv", line 1: it is not a record' \
    --agreement bouts.csv second.txt
agreement "a row of another locale" 2 "" \
    '^pavlune: "other-locale.txt", line 3: its time "2:00:06 PM.00" is not a time of day' \
    --agreement first.txt other-locale.txt

[ $failures -eq 0 ]
