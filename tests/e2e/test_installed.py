# SPDX-License-Identifier: MIT
"""The installed program, started as a desktop's menu starts it."""

import subprocess

import pavlune_ui as ui
from pavlune_ui import Role

# The lines of the description file that About shows.
ABOUT_KEYS = {
    "MajorVer", "MinorVer", "RevisionVer", "VersionComments", "VersionCompanyName",
    "VersionDescription", "VersionFileDescription", "VersionLegalCopyright",
    "VersionLegalTrademarks", "VersionProductName",
}  # fmt: skip


def help_viewer_picture(program, path):
    """Opens Help and keeps a picture of the viewer."""
    program.click_menu("Help")
    viewer = program.active_window("Pavlune Help")
    ui.screenshot(program.x_window(viewer), path)
    return viewer


def same_picture(first, second):
    compared = subprocess.run(
        ["compare", "-metric", "AE", str(first), str(second), "null:"],
        capture_output=True, text=True, check=False,
    )  # fmt: skip
    return compared.stderr.strip() == "0"


def test_installed_program_keeps_its_files_in_a_folder_of_the_users(pavlune, work, build_dir):
    prefix = work / "installed"
    subprocess.run(
        ["cmake", "--install", str(build_dir), "--prefix", str(prefix)],
        check=True, capture_output=True,
    )  # fmt: skip
    delivered = prefix / "share" / "pavlune"

    # What the built program's help viewer shows of the delivered help.
    built = pavlune.start(home="home-built")
    help_viewer_picture(built, work / "help-viewer-built.png")
    ui.key("alt+F4")
    built.wait_active(built.main)
    built.close()

    home = work / "home-installed"
    folder = home / ".local" / "share" / "pavlune"
    elsewhere = work / "elsewhere"
    elsewhere.mkdir()
    program = pavlune.start(
        home=home.name, executable=prefix / "bin" / "pavlune", folder=elsewhere
    )
    for name in ("PavluneHelp.txt", "Pavlune.project"):
        ui.wait_file_bytes(
            folder / name,
            (delivered / name).read_bytes(),
            f"the per-user program folder has no copy of the delivered {name}",
        )

    viewer = help_viewer_picture(program, work / "help-viewer-installed.png")
    help_lines = (delivered / "PavluneHelp.txt").read_bytes().decode("utf-8").split("\r\n")[:-1]
    assert ui.item_names(ui.find(viewer, Role.LIST)) == help_lines
    same = same_picture(work / "help-viewer-installed.png", work / "help-viewer-built.png")
    assert same, "the installed program's help viewer does not show what the built one's shows"
    ui.click(ui.find(viewer, Role.LABEL, "Edit Help"))
    program.active_window(f"Help Edit  {folder / 'PavluneHelp.txt'}")
    ui.key("alt+F4")
    program.wait_active(viewer)
    ui.key("alt+F4")
    program.wait_active(program.main)

    program.click_menu("About")
    about = program.message_box('This Software Title="Pavlune"')
    project_lines = (delivered / "Pavlune.project").read_bytes().decode("utf-8").split("\r\n")
    shown = [line for line in project_lines if line.split("=")[0] in ABOUT_KEYS]
    about_text = ui.find_all(about, Role.LABEL, "\n".join(shown))
    assert about_text, "About does not show the delivered lines"
    ui.key("Return")
    program.wait_active(program.main)

    ui.click(program.check_box("Include Off Action"))
    ui.wait_file_bytes(
        folder / "RoradeVavezConfig.ini",
        ui.settings_bytes(folder, 0),
        "the installed program's settings file is wrong",
    )
    assert not (elsewhere / "RoradeVavezConfig.ini").exists()
    assert not (home / "RoradeVavezConfig.ini").exists()
    program.close()
