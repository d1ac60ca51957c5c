# SPDX-License-Identifier: MIT
"""Action texts: typed into their boxes, saved as an action file, loaded back."""

import re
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


def test_action_texts_are_saved_and_loaded(pavlune, work):
    folder = pavlune.program_folder()
    action_file = work / "sets" / "e2e.act"
    action_file.parent.mkdir()
    program = pavlune.start()
    assert not (folder / "RoradeVavezConfig.ini").exists(), "a fresh program folder has settings"

    program.click_menu("Enable Change Actions")
    for letter, text in ACTION_TEXTS.items():
        box = program.action_box(letter)
        ui.click(box)
        ui.type_text(text)
        ui.wait_until(f'"{text}" in the {letter} box', lambda: ui.text_of(box) == text)
    # A key held in the Z box: the keyboard's auto-repeat types it again and again.
    z_box = program.action_box("Z")
    ui.click(z_box)
    ui.key_down("z")
    time.sleep(1)
    ui.key_up("z")
    held_z = ui.wait_until(
        lambda: f'the Z box to hold z typed again and again, not "{ui.text_of(z_box)}"',
        lambda: re.fullmatch("zzzzz+", ui.text_of(z_box)) and ui.text_of(z_box),
    )
    program.click_menu("Disable Change Actions")

    program.click_menu("Save Actions")
    ui.choose_file(program, "Save As", action_file, program.main)
    ui.wait_file_bytes(
        action_file,
        ui.action_file_bytes({**ACTION_TEXTS, "Z": held_z}),
        "the action file is not the 26 texts, each ended by CR LF",
    )
    ui.wait_file_bytes(
        folder / "RoradeVavezConfig.ini",
        ui.settings_bytes(folder, 1),
        'the settings file after "Save Actions" is wrong',
    )

    program.click_menu("Clear Actions")
    boxes = [program.action_box(chr(ord("A") + index)) for index in range(26)]
    ui.wait_until("every action box to be empty", lambda: not any(map(ui.text_of, boxes)))
    program.load_actions(action_file)
    path = str(action_file)
    caption = f"Pavlune {path[:10]} .... {path[-20:]}"
    ui.wait_until(
        lambda: f'the caption "{caption}", not "{ui.name_of(program.main)}"',
        lambda: ui.name_of(program.main) == caption,
    )
    for letter, text in {**ACTION_TEXTS, "Z": held_z}.items():
        assert ui.text_of(program.action_box(letter)) == text
    program.close()
