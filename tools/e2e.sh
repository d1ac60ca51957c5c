#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test on a real X server: starts the built program from a fresh
# program folder under Xvfb with the openbox window manager, and works it as a
# user does, with xdotool: letter keys typed, held and overlapped, menu entries
# clicked, paths typed into the file dialogs, the help edited, About opened.
# Then it checks byte for byte what landed on disk. Last it installs the build
# into a prefix of its own and starts the installed program as a desktop's
# menu does, in a fresh home and another folder. A screenshot of the main
# window is kept in BUILD_DIR/e2e-main-window.png; on failure the whole screen
# is kept too, in BUILD_DIR/e2e-failure-screen.png.
#   tools/e2e.sh BUILD_DIR
# Installs the Debian packages it needs; exits non-zero on any failure.
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"

E2E_PACKAGES=(xvfb openbox xdotool imagemagick x11-utils x11-xserver-utils x11-xkb-utils xkb-data
    qt6ct python3)
# The whole run takes well under a minute; this only stops a hang.
E2E_TIME_LIMIT=240

if [ $# -ne 1 ]; then
    echo "Usage: tools/e2e.sh BUILD_DIR" >&2
    exit 2
fi
if [ ! -d "$1" ]; then
    echo "e2e: no build folder $1" >&2
    exit 1
fi
BUILD_DIR=$(cd "$1" && pwd)
PROGRAM="$BUILD_DIR/program/pavlune"
LOCATE="$BUILD_DIR/tests/e2e/pavlune_e2e_locate"
SCREENSHOT="$BUILD_DIR/e2e-main-window.png"
THEME_SCREENSHOT="$BUILD_DIR/e2e-main-window-theme.png"
SUMMARY_SCREENSHOT="$BUILD_DIR/e2e-summary-window.png"
FAILURE_SCREENSHOT="$BUILD_DIR/e2e-failure-screen.png"
for built in "$PROGRAM" "$LOCATE"; do
    if [ ! -x "$built" ]; then
        echo "e2e: $built is missing: build $BUILD_DIR with its tests first" >&2
        exit 1
    fi
done
ensure_packages "${E2E_PACKAGES[@]}"
rm -f "$FAILURE_SCREENSHOT"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pavlune-e2e.XXXXXX")
# Paths are typed into the file dialogs key by key.
if [[ ! $WORK =~ ^[A-Za-z0-9/._-]+$ ]]; then
    echo "e2e: the temporary folder $WORK holds characters that cannot be typed; set TMPDIR" >&2
    rmdir "$WORK"
    exit 1
fi
PROGRAM_FOLDER="$WORK/program"
SETS="$WORK/sets"
RECORDS="$WORK/records"
SETTINGS="$PROGRAM_FOLDER/RoradeVavezConfig.ini"
HELP_FILE="$PROGRAM_FOLDER/PavluneHelp.txt"
mkdir -p "$PROGRAM_FOLDER" "$SETS" "$RECORDS" "$WORK/locate" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
cp "$PROGRAM" "$BUILD_DIR/program/PavluneHelp.txt" "$BUILD_DIR/program/Pavlune.project" \
    "$PROGRAM_FOLDER/"
cp "$HELP_FILE" "$WORK/help-as-delivered"

XVFB_PID=
OPENBOX_PID=
PAVLUNE_PID=
WATCHDOG_PID=
FAILED=0
X_READY=0

stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    local tries=50
    while kill -0 "$pid" 2>/dev/null && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    stop_process "$WATCHDOG_PID"
    stop_process "$PAVLUNE_PID"
    stop_process "$OPENBOX_PID"
    stop_process "$XVFB_PID"
    if [ $FAILED -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "e2e: the session's files are kept in $WORK" >&2
    fi
}
trap cleanup EXIT
trap 'fail "stopped after ${E2E_TIME_LIMIT}s: something hangs"' USR1
# Any other command that fails ends the run as a failure too, saying which.
set -E
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

fail() {
    FAILED=1
    echo "e2e: FAIL: $*" >&2
    if [ $X_READY -eq 1 ]; then
        import -window root "$FAILURE_SCREENSHOT" 2>/dev/null &&
            echo "e2e: the screen is in $FAILURE_SCREENSHOT" >&2
    fi
    if [ -s "$WORK/pavlune.log" ]; then
        echo "e2e: the program said:" >&2
        sed 's/^/    /' "$WORK/pavlune.log" >&2
    fi
    exit 1
}

step() {
    echo "e2e: $*"
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until
# it succeeds; fails after SECONDS.
wait_until() {
    local tries=$(($1 * 10)) what=$2
    shift 2
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# --- The X server, its settings and the window manager -----------------------

xvfb_is_ready() {
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    grep -qs '^[0-9]' "$WORK/display"
}

start_x() {
    # Xvfb takes the first free display and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 20 "Xvfb to start" xvfb_is_ready
    DISPLAY=":$(head -n 1 "$WORK/display")"
    export DISPLAY
    X_READY=1
    step "X server on display $DISPLAY"
}

# Auto-repeat on, so that a key held for two seconds sends the release+press
# pairs of a real keyboard; the delay leaves the short overlaps unrepeated.
# (Output is searched from a here-string, never from a pipe: under pipefail a
# grep -q that stops early would fail the pipe with SIGPIPE.)
repeat_is_set() {
    xset r on && xset r rate 500 30 &&
        grep -q 'auto repeat delay:  *500  *repeat rate:  *30' <<<"$(xset q)"
}

wm_is_running() {
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)"
}

start_wm() {
    # Without a window manager X would drop the focus whenever a dialog closes.
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    wait_until 20 "openbox to start" wm_is_running
}

# --- Where the controls are ---------------------------------------------------

declare -A POSITION
declare -A SIZE

locate_controls() {
    (cd "$WORK/locate" && timeout 60 "$LOCATE") >"$WORK/positions" 2>"$WORK/locate.log" ||
        fail "measuring the controls failed: $(cat "$WORK/locate.log")"
    local window name x y
    while read -r window name x y; do
        if [ "$name" = size ]; then
            SIZE[$window]="${x}x$y"
        else
            POSITION["$window $name"]="$x $y"
        fi
    done <"$WORK/positions"
    [ -n "${POSITION[main mnuAbout]:-}" ] || fail "the controls' positions are missing"
}

# --- Windows ------------------------------------------------------------------

active_window() {
    xdotool getactivewindow 2>/dev/null || true
}

window_name() {
    xdotool getwindowname "$1" 2>/dev/null || true
}

is_active() {
    [ "$(active_window)" = "$1" ]
}

# Sets ACTIVE when the active window bears exactly the name given.
active_is_named() {
    local window
    window=$(active_window)
    [ -n "$window" ] && [ "$(window_name "$window")" = "$1" ] && ACTIVE=$window
}

wait_active() {
    wait_until 10 "the window $1 (\"$(window_name "$1")\") to be active" is_active "$1"
}

# wait_window NAME: waits until a window of that exact name is active; sets ACTIVE
# to its id.
wait_window() {
    ACTIVE=
    wait_until 10 "a window named \"$1\" to be active (the active one is \"$(window_name "$(active_window)")\")" \
        active_is_named "$1"
}

name_is() {
    [ "$(window_name "$1")" = "$2" ]
}

name_matches() {
    [[ $(window_name "$1") =~ $2 ]]
}

# Sets MAIN_WINDOW to the visible top-level window of the program named exactly
# "Pavlune" (Qt also makes a hidden leader window named "pavlune").
find_main_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$PAVLUNE_PID" 2>/dev/null || true); do
        if name_is "$window" Pavlune; then
            MAIN_WINDOW=$window
            return 0
        fi
    done
    return 1
}

# The window under the pointer is WINDOW itself or the frame the window manager
# put around it.
pointer_over() {
    local under
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ "$under" = "$1" ] ||
        grep -q "^ *$(printf '0x%x' "$1") " <<<"$(xwininfo -tree -id "$under" 2>/dev/null)"
}

# click WINDOW PLACE CONTROL: a left click on a control measured in the window
# of that place (main, help, editor), after making sure nothing covers it.
click() {
    local window=$1 place=$2 control=$3
    local position=${POSITION["$place $control"]:-}
    [ -n "$position" ] || fail "no position measured for $control"
    # shellcheck disable=SC2086 # "x y"
    xdotool mousemove --window "$window" $position
    pointer_over "$window" ||
        fail "another window covers $control of \"$(window_name "$window")\""
    xdotool click 1
}

# choose_file TITLE PATH: in the file dialog that has opened, types the full
# path over the proposed name and presses Return.
# choose_file TITLE PATH [WINDOW]: types the path into the file dialog of that
# title and waits until the window that opened it (the main window unless
# given) is active again.
choose_file() {
    local back=${3:-$MAIN_WINDOW}
    wait_window "$1"
    local dialog=$ACTIVE
    xdotool key ctrl+a
    xdotool type "$2"
    xdotool key Return
    # A completion list that popped up may take the first Return.
    local tries=20
    while is_active "$dialog" && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    if is_active "$dialog"; then
        xdotool key Return
    fi
    wait_active "$back"
}

# --- Files --------------------------------------------------------------------

# has_file_like PATTERN: some file matches the glob PATTERN.
has_file_like() {
    compgen -G "$1" >/dev/null
}

same_bytes() {
    cmp -s "$1" "$2"
}

# expect_file FILE EXPECTED WHAT: waits until FILE holds EXPECTED's bytes.
expect_file() {
    local tries=50
    until same_bytes "$1" "$2"; do
        tries=$((tries - 1))
        if [ $tries -le 0 ]; then
            echo "e2e: expected bytes of $1:" >&2
            od -c "$2" | sed 's/^/    /' >&2
            echo "e2e: found:" >&2
            if [ -e "$1" ]; then od -c "$1" | sed 's/^/    /' >&2; else echo "    no file" >&2; fi
            fail "$3"
        fi
        sleep 0.1
    done
}

# expect_settings RECORD_OFF: the settings file with both folders the program folder.
expect_settings() {
    expect_settings_in "$PROGRAM_FOLDER" "$@"
}

# expect_settings_in FOLDER CHECKED MESSAGE: the settings file of that program
# folder, whose dialogs start in it.
expect_settings_in() {
    printf ' %s \r\n 1 \r\n%s\r\n%s\r\n' "$2" "$1" "$1" >"$WORK/expected-settings"
    expect_file "$1/RoradeVavezConfig.ini" "$WORK/expected-settings" "$3"
}

# --- Starts -------------------------------------------------------------------

# start_program HOME [NAME=VALUE...]: starts the program in its program
# folder, with a home and data folders of its own, so that no start sees
# another's journal, and the settings given.
start_program() {
    start_program_in "$PROGRAM_FOLDER" ./pavlune "$@"
}

# start_program_in FOLDER EXECUTABLE HOME [NAME=VALUE...]: the same, started
# in any folder.
start_program_in() {
    local folder=$1 executable=$2 home=$3
    shift 3
    mkdir -p "$home"
    (cd "$folder" &&
        exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
            "$@" "$executable") >>"$WORK/pavlune.log" 2>&1 &
    PAVLUNE_PID=$!
}

# wait_main_window SIZE: waits until the program's main window is active and
# checks that it is of the size its controls were measured in.
wait_main_window() {
    MAIN_WINDOW=
    wait_until 20 "the main window" find_main_window
    wait_active "$MAIN_WINDOW"
    local geometry
    geometry=$(xdotool getwindowgeometry "$MAIN_WINDOW" | sed -n 's/^ *Geometry: //p')
    [ "$geometry" = "$1" ] ||
        fail "the main window is $geometry, but the controls were measured in one of $1"
}

# The active window is one of the program's message boxes: named like the
# main window, but not of its size.
message_box_is_up() {
    local window geometry
    window=$(active_window)
    [ -n "$window" ] && name_is "$window" Pavlune || return 1
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$geometry" != "${SIZE[main]}" ]
}

# --- The session --------------------------------------------------------------

# One action text for each letter the session types; Z gets a held key.
declare -A ACTION_TEXT=(
    [a]="Taps once"
    [b]="Held for two seconds"
    [c]="Outer of the first overlap"
    [d]="Inner of the first overlap"
    [e]="Outer of the second overlap"
    [f]="Inner of the second overlap"
    [g]="Typed with Shift"
    [h]="Typed with Caps Lock"
)

key_index() {
    printf '%d' $(($(printf '%d' "'$1") - 97))
}

caps_lock_is() {
    grep -q "Caps Lock: *$1" <<<"$(xset q)"
}

type_actions() {
    step "enable action editing and type the action texts"
    click "$MAIN_WINDOW" main mnuChangeActions
    local letter
    for letter in a b c d e f g h; do
        click "$MAIN_WINDOW" main "Action$(key_index "$letter")"
        xdotool type "${ACTION_TEXT[$letter]}"
    done
    # A key held in the Z box: auto-repeat types it again and again.
    click "$MAIN_WINDOW" main Action25
    xdotool keydown z
    sleep 1
    xdotool keyup z
    click "$MAIN_WINDOW" main mnuChangeActions
}

save_and_load_actions() {
    local action_file="$SETS/e2e.act"
    step "save the action set"
    click "$MAIN_WINDOW" main mnuSaveActions
    choose_file "Save As" "$action_file"
    wait_until 5 "the action file" test -s "$action_file"
    local held_z
    held_z=$(sed -n '26p' "$action_file" | tr -d '\r')
    [[ $held_z =~ ^zzzzz+$ ]] ||
        fail "the Z box holds \"$held_z\" after z was held for a second: no auto-repeat"
    local letter
    {
        for letter in a b c d e f g h; do
            printf '%s\r\n' "${ACTION_TEXT[$letter]}"
        done
        for letter in i j k l m n o p q r s t u v w x y; do
            printf '\r\n'
        done
        printf '%s\r\n' "$held_z"
    } >"$WORK/expected-actions"
    expect_file "$action_file" "$WORK/expected-actions" \
        "the action file is not the 26 texts typed, each ended by CR LF"
    expect_settings 1 "the settings file after \"Save Actions\" is wrong"

    step "clear the actions and load the set again"
    click "$MAIN_WINDOW" main mnuClearActions
    click "$MAIN_WINDOW" main mnuLoadActions
    choose_file "Open" "$action_file"
    local caption="Pavlune ${action_file:0:10} .... ${action_file: -20}"
    wait_until 5 "the caption \"$caption\" (it is \"$(window_name "$MAIN_WINDOW")\")" \
        name_is "$MAIN_WINDOW" "$caption"
}

type_letters() {
    step "type letters: a tap, a hold, two overlaps, a digit, Shift and Caps Lock"
    xdotool key a
    sleep 0.2
    # Held past the auto-repeat delay: one ON and one OFF row all the same.
    xdotool keydown b
    sleep 2
    xdotool keyup b
    sleep 0.2
    # c is held while d is pressed, c goes first: each key its own rows.
    xdotool keydown c
    sleep 0.1
    xdotool keydown d
    sleep 0.1
    xdotool keyup c
    sleep 0.1
    xdotool keyup d
    sleep 0.2
    # f is tapped inside e's hold: f's rows stand inside e's.
    xdotool keydown e
    sleep 0.1
    xdotool keydown f
    sleep 0.1
    xdotool keyup f
    sleep 0.1
    xdotool keyup e
    sleep 0.2
    xdotool key 5
    sleep 0.2
    xdotool key shift+g
    sleep 0.2
    xdotool key Caps_Lock
    wait_until 5 "Caps Lock to come on" caps_lock_is on
    xdotool key h
    xdotool key Caps_Lock
    wait_until 5 "Caps Lock to go off" caps_lock_is off
    sleep 0.2
}

toggle_off_rows() {
    step "click \"Include Off Action\" off, tap j, click it on again"
    click "$MAIN_WINDOW" main chkRecordOff
    expect_settings 0 "the settings file after the click on \"Include Off Action\" is wrong"
    xdotool key j
    sleep 0.2
    click "$MAIN_WINDOW" main chkRecordOff
    expect_settings 1 "the settings file after the second click on \"Include Off Action\" is wrong"
}

edit_help() {
    local added="Added by the end-to-end test, line ends and all."
    step "open Help, edit it, save it with Esc"
    click "$MAIN_WINDOW" main mnuHelp
    local viewer editor
    wait_window "Pavlune Help"
    viewer=$ACTIVE
    import -window "$viewer" "$WORK/help-viewer-delivered.png" || fail "no screenshot of the help viewer"
    click "$viewer" help EditHelp
    wait_window "Help Edit  $HELP_FILE"
    editor=$ACTIVE
    # The Save button has the focus; Tab goes to the text.
    xdotool key Tab ctrl+End Return
    xdotool type "$added"
    xdotool key Escape
    local saved="^Help Edit $HELP_FILE - Saved (0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)\$"
    wait_until 5 "the editor's caption to say it saved (it is \"$(window_name "$editor")\")" \
        name_matches "$editor" "$saved"
    { cat "$WORK/help-as-delivered"; printf '%s\r\n' "$added"; } >"$WORK/expected-help"
    expect_file "$HELP_FILE" "$WORK/expected-help" \
        "the help file is not the delivered one plus the line typed, ended by CR LF"

    step "close the editor and the viewer"
    xdotool key alt+F4
    wait_active "$viewer"
    xdotool key alt+F4
    wait_active "$MAIN_WINDOW"
}

open_about() {
    step "open About and close it with Return"
    click "$MAIN_WINDOW" main mnuAbout
    wait_window 'This Software Title="Pavlune"'
    xdotool key Return
    wait_active "$MAIN_WINDOW"
    xdotool key k
    sleep 0.2
}

save_record() {
    step "save the record under the proposed name (it takes the filter's .txt), then under a name typed"
    click "$MAIN_WINDOW" main mnuSaveRecord
    wait_window "Save As"
    xdotool key Return
    wait_active "$MAIN_WINDOW"
    local proposed=()
    wait_until 5 "the record file under the proposed name" \
        has_file_like "$SETS/e2e [0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].txt"
    mapfile -t proposed < <(compgen -G "$SETS/e2e [0-9]*")
    [ ${#proposed[@]} -eq 1 ] || fail "expected one record file beside the action file: ${proposed[*]}"
    PROPOSED_RECORD=${proposed[0]}

    click "$MAIN_WINDOW" main mnuSaveRecord
    choose_file "Save As" "$RECORDS/session.txt"
    wait_until 5 "the record file" test -s "$RECORDS/session.txt"
    expect_file "$RECORDS/session.txt" "$PROPOSED_RECORD" \
        "the two saves of the same record differ"
    expect_settings 1 "the settings file after \"Save Record\" is wrong"
}

# --- The record file ----------------------------------------------------------

check_record() {
    local file=$1
    step "check the record file"
    [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        fail "the record file does not end with CR LF"
    local lines=()
    mapfile -t lines <"$file"
    local header=$'Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r'
    [ "${lines[0]}" = "$header" ] || fail "the record's header row is \"${lines[0]}\""

    local stamp='[0-9][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9][0-9]'
    local row_form="^([A-Z])/($stamp)"$'\t'"($stamp)"$'\t'"([0-9]+)"$'\t'"(ON|OFF)"$'\t'"(.*)"$'\r$'
    local found=() line letter duration
    HOLD_B=
    for line in "${lines[@]:1}"; do
        [[ $line =~ $row_form ]] || fail "a record row is malformed: \"$line\""
        letter=${BASH_REMATCH[1]}
        [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] ||
            fail "the two stamps of a row differ: \"$line\""
        duration=${BASH_REMATCH[4]}
        if [ "${BASH_REMATCH[5]}" = ON ] && [ "$duration" != 0 ]; then
            fail "an ON row has a duration: \"$line\""
        fi
        if [ "$letter${BASH_REMATCH[5]}" = BOFF ]; then
            HOLD_B=$duration
        fi
        found+=("$letter ${BASH_REMATCH[5]} ${BASH_REMATCH[6]}")
    done

    local expected=(
        "A ON ${ACTION_TEXT[a]}" "A OFF ${ACTION_TEXT[a]}"
        "B ON ${ACTION_TEXT[b]}" "B OFF ${ACTION_TEXT[b]}"
        "C ON ${ACTION_TEXT[c]}" "D ON ${ACTION_TEXT[d]}"
        "C OFF ${ACTION_TEXT[c]}" "D OFF ${ACTION_TEXT[d]}"
        "E ON ${ACTION_TEXT[e]}" "F ON ${ACTION_TEXT[f]}"
        "F OFF ${ACTION_TEXT[f]}" "E OFF ${ACTION_TEXT[e]}"
        "G ON ${ACTION_TEXT[g]}" "G OFF ${ACTION_TEXT[g]}"
        "H ON ${ACTION_TEXT[h]}" "H OFF ${ACTION_TEXT[h]}"
        "J ON "
        "K ON " "K OFF "
    )
    if [ "$(printf '%s\n' "${found[@]}")" != "$(printf '%s\n' "${expected[@]}")" ]; then
        echo "e2e: rows expected (letter, edge, action):" >&2
        printf '    %s\n' "${expected[@]}" >&2
        echo "e2e: rows found:" >&2
        printf '    %s\n' "${found[@]}" >&2
        fail "the record's rows are not those of the keys typed"
    fi
    if [ -z "$HOLD_B" ] || [ "$HOLD_B" -lt 180 ] || [ "$HOLD_B" -gt 300 ]; then
        fail "B was held for two seconds, but its OFF row says $HOLD_B hundredths"
    fi
}

# --- The Summary window ---------------------------------------------------------

# Sets SUMMARY to the visible window named "Pavlune Summary".
find_summary_window() {
    local window
    for window in $(xdotool search --onlyvisible --name '^Pavlune Summary$' 2>/dev/null); do
        SUMMARY=$window
        return 0
    done
    return 1
}

summary_and_export() {
    step "open the Summary window; straight after, hold l; in the Summary window, tap m"
    click "$MAIN_WINDOW" main mnuSummary
    SUMMARY=
    wait_until 10 "the Summary window" find_summary_window
    local summary=$SUMMARY geometry
    geometry=$(xdotool getwindowgeometry "$summary" | sed -n 's/^ *Geometry: //p')
    [ "$geometry" = "${SIZE[summary]}" ] ||
        fail "the Summary window is $geometry, but its controls were measured in one of ${SIZE[summary]}"
    # It opened without taking the keyboard: the next letter is recorded.
    is_active "$MAIN_WINDOW" || fail "the Summary window took the keyboard when it opened"
    xdotool keydown l
    sleep 0.5
    xdotool keyup l
    sleep 0.2
    # Letters typed while it is active are recorded as well.
    xdotool windowactivate "$summary"
    wait_active "$summary"
    xdotool key m
    xdotool windowactivate "$summary"
    wait_active "$summary"
    sleep 0.3
    import -window "$summary" "$SUMMARY_SCREENSHOT" || fail "no screenshot of the Summary window"
    step "the Summary window is in $SUMMARY_SCREENSHOT"
    click "$summary" summary Export
    choose_file "Save As" "$RECORDS/bouts.csv" "$summary"
    wait_until 5 "the exported table" test -s "$RECORDS/bouts.csv"

    step "read the export with Python's csv module"
    local letter
    for letter in a b c d e f g h j k l m; do
        printf '%s\t%s\n' "${letter^^}" "${ACTION_TEXT[$letter]:-}"
    done >"$WORK/expected-bouts"
    python3 - "$RECORDS/bouts.csv" "$WORK/expected-bouts" "$HOLD_B" <<'PYTHON' ||
import csv
import datetime
import sys

path, expected_path, hold_b = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path, newline="", encoding="utf-8") as table:
    rows = list(csv.DictReader(table))
with open(expected_path, encoding="utf-8") as expected_file:
    expected = [line.rstrip("\n").split("\t") for line in expected_file]
assert [[row["key"], row["action"]] for row in rows] == expected, rows
by_key = {row["key"]: row for row in rows}
for row in rows:
    start = datetime.datetime.fromisoformat(row["start"])
    if row["key"] == "J":  # Include Off Action was unchecked: no end, no duration
        assert row["end"] == "" and row["duration_seconds"] == "", row
        continue
    end = datetime.datetime.fromisoformat(row["end"])
    duration = float(row["duration_seconds"])
    assert abs((end - start).total_seconds() - duration) < 0.005, row
assert round(float(by_key["B"]["duration_seconds"]) * 100) == hold_b, by_key["B"]
assert 0.3 <= float(by_key["L"]["duration_seconds"]) <= 1.5, by_key["L"]
PYTHON
        fail "the exported table is not the bouts recorded: $(cat "$RECORDS/bouts.csv")"
    xdotool windowactivate "$MAIN_WINDOW"
    wait_active "$MAIN_WINDOW"
    # l's and m's rows are saved too, so that the window closes without a question.
    click "$MAIN_WINDOW" main mnuSaveRecord
    choose_file "Save As" "$RECORDS/session-with-summary.txt"
    wait_until 5 "the record with l and m" test -s "$RECORDS/session-with-summary.txt"
}

close_program() {
    step "close the main window"
    xdotool key alt+F4
    local tries=100
    while kill -0 "$PAVLUNE_PID" 2>/dev/null && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -0 "$PAVLUNE_PID" 2>/dev/null && fail "the program did not end when its window closed"
    local status=0
    wait "$PAVLUNE_PID" || status=$?
    PAVLUNE_PID=
    [ $status -eq 0 ] || fail "the program ended with status $status"
}

# --- A session killed and restored ---------------------------------------------

# journal_lines FOLDER COUNT: one journal in the folder, of COUNT lines but
# for its date lines.
journal_lines() {
    local journals=()
    mapfile -t journals < <(compgen -G "$1/record-*.txt" || true)
    [ ${#journals[@]} -eq 1 ] &&
        [ "$(grep -cv $'^Date\t' "${journals[0]}" || true)" -eq "$2" ] && JOURNAL=${journals[0]}
}

# without_date_lines JOURNAL COPY: the journal's lines but its date lines: the
# bytes "Save Record" writes for its rows.
without_date_lines() {
    grep -v $'^Date\t' "$1" >"$2" || true
}

# tap_keycode_under LAYOUT KEYCODE: switches the X server's layout and taps the key.
tap_keycode_under() {
    setxkbmap "$1"
    wait_until 5 "the layout $1" layout_is "$1"
    xdotool keydown "$2"
    sleep 0.1
    xdotool keyup "$2"
    sleep 0.2
}

layout_is() {
    grep -q "^layout: *$1\$" <<<"$(setxkbmap -query)"
}

no_journal_left() {
    ! compgen -G "$1/*.txt" >/dev/null
}

crash_and_restore() {
    local home="$WORK/home-killed"
    local journal_folder="$home/.local/share/pavlune/journal"
    step "a second session in a fresh home: type an action for z; tap a (US), b (Russian), c (French); kill -KILL"
    start_program "$home"
    wait_main_window "${SIZE[main]}"
    click "$MAIN_WINDOW" main mnuChangeActions
    click "$MAIN_WINDOW" main Action25
    xdotool type "Kept through a kill"
    click "$MAIN_WINDOW" main mnuChangeActions
    xdotool key a
    sleep 0.2
    # Keys by their keycode, as the keyboard sends them: under a Russian
    # layout the key of B types a Cyrillic letter and records B by its place;
    # under a French one the key of C types c.
    tap_keycode_under ru 56
    tap_keycode_under fr 54
    setxkbmap us
    # The last release waits a moment for a follow-up before it is recorded.
    JOURNAL=
    wait_until 5 "a journal of the header and six rows in $journal_folder" \
        journal_lines "$journal_folder" 7
    grep -q $'^Date\t' "$JOURNAL" || fail "the journal has no date line"
    without_date_lines "$JOURNAL" "$WORK/journal-before-kill"
    kill -KILL "$PAVLUNE_PID"
    wait "$PAVLUNE_PID" 2>/dev/null || true
    PAVLUNE_PID=

    step "start it again in the same home: restore the rows and save them"
    start_program "$home"
    wait_until 20 "the question whether to restore the record" message_box_is_up
    xdotool key Return # Restore
    wait_main_window "${SIZE[main]}"
    # The action texts came back with the rows: z's new rows carry its text.
    xdotool key z
    sleep 0.3
    click "$MAIN_WINDOW" main mnuSaveRecord
    choose_file "Save As" "$RECORDS/restored.txt"
    wait_until 5 "the restored record" test -s "$RECORDS/restored.txt"
    head -n 7 "$RECORDS/restored.txt" >"$WORK/restored-head"
    expect_file "$WORK/restored-head" "$WORK/journal-before-kill" \
        "the restored record does not begin with the rows recorded before the kill"
    local rows
    rows=$(tail -n +2 "$RECORDS/restored.txt" | awk -F '\t' '{ print substr($1, 1, 1), $4, $5 }' | tr -d '\r' | tr '\n' ',')
    [ "$rows" = "A ON ,A OFF ,B ON ,B OFF ,C ON ,C OFF ,Z ON Kept through a kill,Z OFF Kept through a kill," ] ||
        fail "the restored rows are \"$rows\", not those of the three taps (a in US, the key of b in Russian, of c in French) and z with its action text"
    no_journal_left "$journal_folder" || fail "the saved rows' journal is still in $journal_folder"
    close_program
}

# --- A program stopped while keys move ------------------------------------------

# The rows of the one journal in FOLDER, after its header, with COUNT of them.
journal_rows() {
    journal_lines "$1" $(($2 + 1))
}

stopped_session() {
    local home="$WORK/home-stopped"
    local journal_folder="$home/.local/share/pavlune/journal"
    step "a session in a fresh home: a click on the record, then the program stopped (kill -STOP)"
    start_program "$home"
    wait_main_window "${SIZE[main]}"
    # A click on the record leaves the keyboard with the recording.
    click "$MAIN_WINDOW" main lstActions
    xdotool key n
    JOURNAL=
    wait_until 5 "n recorded after a click on the record" journal_rows "$journal_folder" 2

    step "while it is stopped: hold a for 0.8 s, tap s and d; then let it go on (kill -CONT)"
    # Each key's moment lies between the times taken just before and just
    # after the xdotool that moved it.
    /usr/bin/python3 - "$PAVLUNE_PID" "$WORK/moves" <<'PYTHON' || fail "the keys could not be moved"
import os
import signal
import subprocess
import sys
import time

pid, out = int(sys.argv[1]), sys.argv[2]
moves = []


def move(edge, key):
    before = time.time()
    subprocess.run(["xdotool", edge, key], check=True)
    moves.append((key, edge, before, time.time()))


os.kill(pid, signal.SIGSTOP)
time.sleep(0.2)
move("keydown", "a")
time.sleep(0.15)
move("keydown", "s")
time.sleep(0.1)
move("keyup", "s")
time.sleep(0.15)
move("keydown", "d")
time.sleep(0.1)
move("keyup", "d")
time.sleep(0.8 - (time.time() - moves[0][3]))
move("keyup", "a")
time.sleep(0.5)
os.kill(pid, signal.SIGCONT)
with open(out, "w") as file:
    for key, edge, before, after in moves:
        print(key, edge, before, after, file=file)
PYTHON
    wait_until 10 "the rows of the keys moved while stopped" journal_rows "$journal_folder" 8

    step "every stamp lies within 0.02 s of the moment its key moved, every hold within 0.03 s"
    /usr/bin/python3 - "$JOURNAL" "$WORK/moves" <<'PYTHON' ||
import datetime
import sys

journal, moves_path = sys.argv[1], sys.argv[2]
with open(journal, encoding="utf-8", newline="") as file:
    # After the header and n's tap.
    rows = [line.rstrip("\r\n").split("\t") for line in file if not line.startswith("Date\t")][3:]
moves = []
with open(moves_path) as file:
    for line in file:
        key, edge, before, after = line.split()
        moves.append((key.upper(), "ON" if edge == "keydown" else "OFF", float(before), float(after)))
assert [(row[0][0], row[3]) for row in rows] == [(key, edge) for key, edge, _, _ in moves], rows


def seconds_of_day(stamp, near):
    day = datetime.datetime.fromtimestamp(near).replace(hour=0, minute=0, second=0, microsecond=0)
    clock = datetime.datetime.strptime(stamp, "%H:%M:%S.%f")
    return day.timestamp() + clock.hour * 3600 + clock.minute * 60 + clock.second + clock.microsecond / 1e6


pressed = {}
for row, (key, edge, before, after) in zip(rows, moves):
    stamp = seconds_of_day(row[1], after)
    # A stamp shows the hundredth that had begun when the key moved.
    assert before - 0.02 <= stamp <= after + 0.02, (row, before, after)
    if edge == "ON":
        pressed[key] = (before, after)
        continue
    press_before, press_after = pressed[key]
    hold = int(row[2]) / 100
    assert before - press_after - 0.03 <= hold <= after - press_before + 0.03, (row, hold)
PYTHON
        fail "the rows of the keys moved while the program was stopped are off: $(cat "$JOURNAL")"
    step "save the rows and close"
    without_date_lines "$JOURNAL" "$WORK/journal-stopped"
    click "$MAIN_WINDOW" main mnuSaveRecord
    choose_file "Save As" "$RECORDS/stopped.txt"
    expect_file "$RECORDS/stopped.txt" "$WORK/journal-stopped" \
        "the saved record is not the rows of the journal"
    no_journal_left "$journal_folder" || fail "the saved rows' journal is still there"
    close_program
}

# --- A desktop theme with large fonts ----------------------------------------

theme_session() {
    local home="$WORK/home-theme"
    local theme=(QT_QPA_PLATFORMTHEME=qt6ct)
    step "a third start in a fresh home under the qt6ct theme with 16-point fonts"
    mkdir -p "$home/.config/qt6ct"
    cat >"$home/.config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
custom_palette=false
standard_dialogs=default
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    # The controls lie where the theme's fonts put them.
    (cd "$WORK/locate" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" "${theme[@]}" \
        timeout 60 "$LOCATE") >"$WORK/positions-theme" 2>"$WORK/locate.log" ||
        fail "measuring the controls under the theme failed: $(cat "$WORK/locate.log")"
    local about size
    about=$(awk '$1 == "main" && $2 == "mnuAbout" { print $3, $4 }' "$WORK/positions-theme")
    size=$(awk '$1 == "main" && $2 == "size" { print $3 "x" $4 }' "$WORK/positions-theme")
    [ -n "$about" ] && [ -n "$size" ] || fail "no place measured for About under the theme"
    [ "${size%x*}" -gt "${SIZE[main]%x*}" ] ||
        fail "under 16-point fonts the main window is $size, no wider than ${SIZE[main]}"

    start_program "$home" "${theme[@]}"
    wait_main_window "$size"
    import -window "$MAIN_WINDOW" "$THEME_SCREENSHOT" || fail "no screenshot under the theme"
    step "the main window under the theme is in $THEME_SCREENSHOT; click About"
    # shellcheck disable=SC2086 # "x y"
    xdotool mousemove --window "$MAIN_WINDOW" $about
    pointer_over "$MAIN_WINDOW" || fail "another window covers About"
    xdotool click 1
    wait_window 'This Software Title="Pavlune"'
    xdotool key Return
    wait_active "$MAIN_WINDOW"
    close_program
}

# --- The installed program ---------------------------------------------------

# same_picture A B: two screenshots differ in no pixel.
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

installed_session() {
    local prefix="$WORK/installed" home="$WORK/home-installed" elsewhere="$WORK/elsewhere"
    local folder="$WORK/home-installed/.local/share/pavlune"
    step "install into $prefix; start it as a menu does, in a fresh home and another folder"
    cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK/install.log"
    mkdir -p "$elsewhere"
    start_program_in "$elsewhere" "$prefix/bin/pavlune" "$home"
    wait_main_window "${SIZE[main]}"
    local file
    for file in PavluneHelp.txt Pavlune.project; do
        expect_file "$folder/$file" "$prefix/share/pavlune/$file" \
            "the per-user program folder has no copy of the delivered $file"
    done

    step "Help shows the delivered text from $folder"
    click "$MAIN_WINDOW" main mnuHelp
    wait_window "Pavlune Help"
    local viewer=$ACTIVE
    import -window "$viewer" "$WORK/help-viewer-installed.png" || fail "no screenshot of the help viewer"
    same_picture "$WORK/help-viewer-installed.png" "$WORK/help-viewer-delivered.png" ||
        fail "the installed program's help viewer does not show what the first session's showed"
    click "$viewer" help EditHelp
    wait_window "Help Edit  $folder/PavluneHelp.txt"
    xdotool key alt+F4
    wait_active "$viewer"
    xdotool key alt+F4
    wait_active "$MAIN_WINDOW"

    step "About shows the delivered lines"
    click "$MAIN_WINDOW" main mnuAbout
    wait_window 'This Software Title="Pavlune"'
    xdotool key Return
    wait_active "$MAIN_WINDOW"

    step "a click on \"Include Off Action\" writes the settings in $folder"
    click "$MAIN_WINDOW" main chkRecordOff
    expect_settings_in "$folder" 0 "the installed program's settings file is wrong"
    [ ! -e "$elsewhere/RoradeVavezConfig.ini" ] && [ ! -e "$home/RoradeVavezConfig.ini" ] ||
        fail "the installed program wrote its settings outside $folder"
    close_program
}

main() {
    local start=$SECONDS
    # The watchdog stops a hung run; every wait below has its own bound as well.
    (
        sleep "$E2E_TIME_LIMIT" &
        sleeper=$!
        trap 'kill $sleeper 2>/dev/null; exit 0' TERM
        wait $sleeper && kill -USR1 $$
    ) &
    WATCHDOG_PID=$!

    # A home of its own: no settings of the user's Qt or openbox apply, none change.
    export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    # The 24-hour time form in the stamps; Qt on the X server.
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

    start_x
    start_wm
    # Xvfb keeps its default rate until a client such as openbox has set up the keyboard.
    wait_until 10 "the X server to take the auto-repeat settings" repeat_is_set
    locate_controls

    step "start the program in $PROGRAM_FOLDER"
    start_program "$WORK/home"
    wait_main_window "${SIZE[main]}"
    [ ! -e "$SETTINGS" ] || fail "the fresh program folder already has a settings file"

    type_actions
    save_and_load_actions
    type_letters
    toggle_off_rows
    edit_help
    open_about
    save_record
    check_record "$RECORDS/session.txt"
    summary_and_export

    import -window "$MAIN_WINDOW" "$SCREENSHOT" || fail "no screenshot of the main window"
    step "the main window is in $SCREENSHOT"
    close_program
    crash_and_restore
    stopped_session
    theme_session
    installed_session
    step "passed in $((SECONDS - start))s"
}

main
