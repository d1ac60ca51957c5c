# SPDX-License-Identifier: MIT
"""The help viewer and its editor."""

import re

import pavlune_ui as ui
from pavlune_ui import Role

ADDED = "Added by the end-to-end test, line ends and all."


def test_help_is_shown_edited_and_saved_with_escape(pavlune):
    folder = pavlune.program_folder()
    help_file = folder / "PavluneHelp.txt"
    delivered = help_file.read_bytes()
    program = pavlune.start()

    program.click_menu("Help")
    viewer = program.active_window("Pavlune Help")
    lines = delivered.decode("utf-8").split("\r\n")[:-1]
    assert (
        ui.item_names(ui.find(viewer, Role.LIST)) == lines
    ), "the viewer's lines are not the file's"

    ui.click(ui.find(viewer, Role.LABEL, "Edit Help"))
    editor = program.active_window(f"Help Edit  {help_file}")
    # The Save button has the focus; Tab goes to the text.
    ui.key("Tab", "ctrl+End", "Return")
    ui.type_text(ADDED)
    ui.key("Escape")
    saved = re.compile(
        rf"Help Edit {re.escape(str(help_file))} - Saved (0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)"
    )
    ui.wait_until(
        lambda: f'the editor\'s caption to say it saved, not "{ui.name_of(editor)}"',
        lambda: saved.fullmatch(ui.name_of(editor)),
    )
    ui.wait_file_bytes(
        help_file,
        delivered + ui.crlf_lines([ADDED]),
        "the help file is not the delivered one and the line typed, ended by CR LF",
    )

    ui.key("alt+F4")
    program.wait_active(viewer)
    ui.key("alt+F4")
    program.wait_active(program.main)
    program.close()
