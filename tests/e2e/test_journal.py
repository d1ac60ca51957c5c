# SPDX-License-Identifier: MIT
"""The journal: a session killed and restored, and stamps taken while the
program could not run."""

import datetime
import signal
import time

import pavlune_ui as ui
from pavlune_ui import Role

JOURNAL_FOLDER = "home/.local/share/pavlune/journal"


def tap_keycode(keycode):
    """A key by its keycode, as the keyboard sends it, whatever the layout."""
    ui.key_down(keycode)
    time.sleep(0.1)
    ui.key_up(keycode)
    time.sleep(0.2)


def test_killed_session_is_restored(pavlune, work, keyboard_layout):
    journal_folder = work / JOURNAL_FOLDER
    program = pavlune.start()
    program.click_menu("Enable Change Actions")
    z_box = program.action_box("Z")
    ui.click(z_box)
    ui.type_text("Kept through a kill")
    ui.wait_until("the Z box's text", lambda: ui.text_of(z_box) == "Kept through a kill")
    program.click_menu("Disable Change Actions")

    ui.key("a")
    time.sleep(0.2)
    # Under a Russian layout the key of B types a Cyrillic letter and records
    # B by its place; under a French one the key of C types c.
    keyboard_layout("ru")
    tap_keycode(56)
    keyboard_layout("fr")
    tap_keycode(54)
    keyboard_layout("us")
    journal = ui.wait_one_journal(journal_folder, 6)
    journal_bytes = journal.read_bytes()
    assert any(
        line.startswith(b"Date\t") for line in journal_bytes.splitlines()
    ), "the journal has no date line"
    before_kill = ui.without_date_lines(journal_bytes)
    program.kill()

    restarted = pavlune.start(wait=False)
    question = restarted.message_box()
    ui.click(ui.find(question, Role.PUSH_BUTTON, "Restore"))
    restarted.wait_main_window()
    # The action texts came back with the rows: z's new rows carry its text.
    assert ui.text_of(restarted.action_box("Z")) == "Kept through a kill"
    restarted.wait_record_rows(6)
    ui.key("z")
    restarted.wait_record_rows(8)
    restored = work / "records" / "restored.txt"
    restored.parent.mkdir()
    restarted.save_record(restored)

    data = restored.read_bytes()
    restored_first = "the restored record does not begin with the rows recorded before the kill"
    assert data.startswith(before_kill), restored_first
    # a under US, the key of b under Russian, of c under French, then z with its text.
    expected = [("A", "ON", ""), ("A", "OFF", ""), ("B", "ON", ""), ("B", "OFF", "")]
    expected += [("C", "ON", ""), ("C", "OFF", "")]
    expected += [("Z", "ON", "Kept through a kill"), ("Z", "OFF", "Kept through a kill")]
    rows = [line.split("\t") for line in data.decode("utf-8").split("\r\n")[1:-1]]
    assert [(row[0][0], row[3], row[4]) for row in rows] == expected
    assert ui.journals(journal_folder) == [], "the saved rows' journal is still there"
    restarted.close()


def seconds_of(stamp, near):
    """The moment of a stamp (time of day) on the day of near (a time.time())."""
    day = datetime.datetime.fromtimestamp(near).replace(hour=0, minute=0, second=0, microsecond=0)
    clock = datetime.datetime.strptime(stamp, "%H:%M:%S.%f")
    return (
        day.timestamp()
        + clock.hour * 3600
        + clock.minute * 60
        + clock.second
        + clock.microsecond / 1e6
    )


def test_stamps_are_the_moments_keys_moved_while_the_program_was_stopped(pavlune, work):
    journal_folder = work / JOURNAL_FOLDER
    program = pavlune.start()
    # A click on the record leaves the keyboard with the recording.
    ui.click(program.record_view())
    ui.key("n")
    ui.wait_one_journal(journal_folder, 2)

    # Each key's moment lies between the times taken just before and just
    # after the xdotool that moved it.
    moves = []

    def move(edge, key):
        before = time.time()
        ui.xdotool(edge, key)
        moves.append((key.upper(), "ON" if edge == "keydown" else "OFF", before, time.time()))

    # Nothing is asked of the program while it is stopped.
    program.signal(signal.SIGSTOP)
    try:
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
    finally:
        program.signal(signal.SIGCONT)
    journal = ui.wait_one_journal(journal_folder, 8)

    lines = ui.without_date_lines(journal.read_bytes()).decode("utf-8").split("\r\n")[:-1]
    # After the header and n's tap.
    rows = [line.split("\t") for line in lines[3:]]
    assert [(row[0][0], row[3]) for row in rows] == [
        (key, edge) for key, edge, _, _ in moves
    ], rows
    pressed = {}
    for row, (key, edge, before, after) in zip(rows, moves):
        stamp = seconds_of(row[1], after)
        # A stamp shows the hundredth that had begun when the key moved.
        assert before - 0.02 <= stamp <= after + 0.02, (row, before, after)
        if edge == "ON":
            pressed[key] = (before, after)
            continue
        press_before, press_after = pressed[key]
        hold = int(row[2]) / 100
        assert before - press_after - 0.03 <= hold <= after - press_before + 0.03, (row, hold)

    saved = work / "records" / "stopped.txt"
    saved.parent.mkdir()
    journal_rows = ui.without_date_lines(journal.read_bytes())
    program.save_record(saved)
    ui.wait_file_bytes(saved, journal_rows, "the saved record is not the rows of the journal")
    assert ui.journals(journal_folder) == [], "the saved rows' journal is still there"
    program.close()
