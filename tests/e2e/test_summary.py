# SPDX-License-Identifier: MIT
"""The Summary window: it leaves the keyboard to the recording and exports the bouts."""

import csv
import datetime
import time

import pavlune_ui as ui
from pavlune_ui import Role, State

ACTION_TEXTS = {
    "A": "Taps once",
    "B": "Held for a second",
    "L": "Held after the Summary window opened",
    "M": "Typed in the Summary window",
}


def test_summary_window_leaves_the_keyboard_and_exports_bouts(pavlune, work, build_dir):
    action_file = work / "sets" / "summary.act"
    action_file.parent.mkdir()
    action_file.write_bytes(ui.action_file_bytes(ACTION_TEXTS))
    records = work / "records"
    records.mkdir()
    program = pavlune.start()
    program.load_actions(action_file)

    ui.key("a")
    time.sleep(0.2)
    ui.key_down("b")
    time.sleep(1)
    ui.key_up("b")
    program.wait_record_rows(4)
    # A bout without its OFF row: its hold is unknown.
    include_off = program.check_box("Include Off Action")
    ui.click(include_off)
    ui.wait_until(
        "Include Off Action unchecked", lambda: State.CHECKED not in ui.states(include_off)
    )
    ui.key("j")
    program.wait_record_rows(5)
    ui.click(include_off)
    ui.wait_until("Include Off Action checked", lambda: State.CHECKED in ui.states(include_off))

    program.click_menu("Summary")
    summary = program.window("Pavlune Summary")
    # It opened without taking the keyboard: the next letter is recorded.
    assert State.ACTIVE in ui.states(program.main), "the Summary window took the keyboard"
    assert State.ACTIVE not in ui.states(summary), "the Summary window took the keyboard"
    ui.key_down("l")
    time.sleep(0.5)
    ui.key_up("l")
    program.wait_record_rows(7)
    # Letters typed while it is active are recorded as well, and it shows them.
    program.activate(summary)
    ui.key("m")
    program.wait_record_rows(9)
    table = ui.find(summary, Role.TABLE)
    ui.wait_until(
        "the Summary window's table to show M",
        lambda: ui.find_all(table, Role.TABLE_CELL, "M"),
    )
    assert State.ACTIVE in ui.states(summary), "the letter typed left the Summary window"
    ui.screenshot(program.x_window(summary), build_dir / "e2e-summary-window.png")

    bouts = records / "bouts.csv"
    ui.click(ui.find(summary, Role.PUSH_BUTTON, "Export..."))
    ui.choose_file(program, "Save As", bouts, summary)
    ui.wait_until("the exported table", lambda: bouts.exists() and bouts.stat().st_size > 0)

    # The rows are saved too, so that the window closes without a question;
    # the record's TimeDiff of B is the export's duration.
    program.activate(program.main)
    record = records / "session.txt"
    program.save_record(record)
    hold_b = next(
        int(line.split("\t")[2])
        for line in record.read_text(encoding="utf-8").splitlines()
        if line.startswith("B/") and line.split("\t")[3] == "OFF"
    )

    with open(bouts, newline="", encoding="utf-8") as table_file:
        rows = list(csv.DictReader(table_file))
    assert [(row["key"], row["action"]) for row in rows] == [
        (letter, ACTION_TEXTS.get(letter, "")) for letter in "ABJLM"
    ]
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
    program.close()
