# SPDX-License-Identifier: MIT
"""The program under a desktop theme with large fonts."""

import pavlune_ui as ui
from pavlune_ui import Atspi, Role

QT6CT_LARGE_FONTS = """\
[Appearance]
custom_palette=false
standard_dialogs=default
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
"""


def extents(accessible):
    return Atspi.Component.get_extents(accessible, Atspi.CoordType.SCREEN)


def test_large_theme_fonts_widen_the_main_window_and_about_opens(pavlune, work, build_dir):
    plain = pavlune.start(home="home-plain")
    plain_width = extents(plain.main).width
    plain.close()

    config = work / "home-theme" / ".config" / "qt6ct"
    config.mkdir(parents=True)
    (config / "qt6ct.conf").write_text(QT6CT_LARGE_FONTS)
    program = pavlune.start(home="home-theme", env={"QT_QPA_PLATFORMTHEME": "qt6ct"})
    window = extents(program.main)
    wider = f"under 16-point fonts the main window is {window.width} wide, {plain_width} without"
    assert window.width > plain_width, wider
    # Every menu entry shows whole in the menu bar, none behind its overflow button.
    menu_bar = ui.find(program.main, Role.MENU_BAR)
    bar = extents(menu_bar)
    for entry in ui.find_all(menu_bar, Role.MENU_ITEM):
        place = extents(entry)
        whole = bar.x <= place.x and place.x + place.width <= bar.x + bar.width
        cut = f'"{ui.name_of(entry)}" is not whole in the menu bar'
        assert ui.is_showing(entry) and whole, cut
    ui.screenshot(program.x_window(program.main), build_dir / "e2e-main-window-theme.png")

    program.click_menu("About")
    program.message_box('This Software Title="Pavlune"')
    ui.key("Return")
    program.wait_active(program.main)
    program.close()
