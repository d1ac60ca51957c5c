# SPDX-License-Identifier: MIT
"""Keys typed in the main window: each key its own rows, saved as a record file."""

import re
import subprocess
import time

import pavlune_ui as ui

ACTION_TEXTS = {
    "A": "Taps once",
    "B": "Held for two seconds",
    "C": "Outer of the first overlap",
    "D": "Inner of the first overlap",
    "E": "Outer of the second overlap",
    "F": "Inner of the second overlap",
    "G": "Typed with Shift",
    "H": "Typed with Caps Lock",
}
HEADER = "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction"
STAMP = r"[0-9][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9][0-9]"
ROW = re.compile(rf"([A-Z])/({STAMP})\t({STAMP})\t([0-9]+)\t(ON|OFF)\t(.*)")


def caps_lock_is(state):
    query = subprocess.run(["xset", "q"], check=True, capture_output=True, text=True).stdout
    return re.search(rf"Caps Lock:\s*{state}", query)


def type_letters():
    """A tap, a hold past the auto-repeat delay, two overlaps, a digit, Shift
    and Caps Lock: 16 rows."""
    ui.key("a")
    time.sleep(0.2)
    # Held past the auto-repeat delay: one ON and one OFF row all the same.
    ui.key_down("b")
    time.sleep(2)
    ui.key_up("b")
    time.sleep(0.2)
    # c is held while d is pressed, c goes first: each key its own rows.
    ui.key_down("c")
    time.sleep(0.1)
    ui.key_down("d")
    time.sleep(0.1)
    ui.key_up("c")
    time.sleep(0.1)
    ui.key_up("d")
    time.sleep(0.2)
    # f is tapped inside e's hold: f's rows stand inside e's.
    ui.key_down("e")
    time.sleep(0.1)
    ui.key_down("f")
    time.sleep(0.1)
    ui.key_up("f")
    time.sleep(0.1)
    ui.key_up("e")
    time.sleep(0.2)
    ui.key("5")  # no letter: no row
    time.sleep(0.2)
    ui.key("shift+g")
    time.sleep(0.2)
    ui.key("Caps_Lock")
    ui.wait_until("Caps Lock to come on", lambda: caps_lock_is("on"))
    ui.key("h")
    ui.key("Caps_Lock")
    ui.wait_until("Caps Lock to go off", lambda: caps_lock_is("off"))


def record_rows(path):
    """The rows of a record file as (letter, edge, action); checks their form.
    Returns them and the OFF rows' TimeDiffs by letter."""
    data = path.read_bytes()
    assert data.endswith(b"\r\n"), "the record file does not end with CR LF"
    lines = data.decode("utf-8").split("\r\n")[:-1]
    assert lines[0] == HEADER, "the record's header row"
    rows, holds = [], {}
    for line in lines[1:]:
        match = ROW.fullmatch(line)
        assert match, f'a record row is malformed: "{line}"'
        letter, stamp, time_column, duration, edge, action = match.groups()
        assert stamp == time_column, f'the two stamps of a row differ: "{line}"'
        if edge == "ON":
            assert duration == "0", f'an ON row has a duration: "{line}"'
        else:
            holds[letter] = int(duration)
        rows.append((letter, edge, action))
    return rows, holds


def test_keys_are_recorded_and_saved(pavlune, work, build_dir):
    folder = pavlune.program_folder()
    action_file = work / "sets" / "e2e.act"
    action_file.parent.mkdir()
    action_file.write_bytes(ui.action_file_bytes(ACTION_TEXTS))
    records = work / "records"
    records.mkdir()
    settings = folder / "RoradeVavezConfig.ini"
    program = pavlune.start()
    program.load_actions(action_file)

    type_letters()
    program.wait_record_rows(16)

    # Without OFF rows j's release records nothing; each click saves the settings.
    include_off = program.check_box("Include Off Action")
    ui.click(include_off)
    ui.wait_file_bytes(
        settings, ui.settings_bytes(folder, 0), "the settings after the first click"
    )
    ui.key("j")
    program.wait_record_rows(17)
    ui.click(include_off)
    ui.wait_file_bytes(
        settings, ui.settings_bytes(folder, 1), "the settings after the second click"
    )

    # About closes with Return, and the keyboard is the recording's again.
    program.click_menu("About")
    program.message_box('This Software Title="Pavlune"')
    ui.key("Return")
    program.wait_active(program.main)
    ui.key("k")
    program.wait_record_rows(19)

    # Saved under the name proposed (beside the action file, with the filter's
    # .txt), then under a name typed.
    program.click_menu("Save Record")
    program.active_window("Save As", ui.Role.DIALOG)
    ui.key("Return")
    program.wait_active(program.main)
    proposed = ui.wait_until(
        "the record file under the proposed name",
        lambda: [path for path in action_file.parent.iterdir() if path.suffix == ".txt"],
    )
    assert len(proposed) == 1 and re.fullmatch(r"e2e [0-9]{12}\.txt", proposed[0].name), proposed
    program.click_menu("Save Record")
    session = records / "session.txt"
    ui.choose_file(program, "Save As", session, program.main)
    ui.wait_file_bytes(
        session, proposed[0].read_bytes(), "the two saves of the same record differ"
    )
    ui.wait_file_bytes(settings, ui.settings_bytes(folder, 1), 'the settings after "Save Record"')

    rows, holds = record_rows(session)
    texts = {**ACTION_TEXTS, "J": "", "K": ""}
    expected = [
        (letter, edge, texts[letter])
        for letter, edge in [
            ("A", "ON"), ("A", "OFF"), ("B", "ON"), ("B", "OFF"),
            ("C", "ON"), ("D", "ON"), ("C", "OFF"), ("D", "OFF"),
            ("E", "ON"), ("F", "ON"), ("F", "OFF"), ("E", "OFF"),
            ("G", "ON"), ("G", "OFF"), ("H", "ON"), ("H", "OFF"),
            ("J", "ON"), ("K", "ON"), ("K", "OFF"),
        ]
    ]  # fmt: skip
    assert rows == expected, "the record's rows are not those of the keys typed"
    assert 180 <= holds["B"] <= 300, f"B was held for two seconds, its OFF row says {holds['B']}"

    ui.screenshot(program.x_window(program.main), build_dir / "e2e-main-window.png")
    program.close()
