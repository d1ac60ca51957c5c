# SPDX-License-Identifier: MIT
"""What the end-to-end tests see and do.

Windows and controls are found as a screen reader finds them, over AT-SPI, by
their role and accessible name; keys and clicks go to the X server through
xdotool, as a keyboard and a mouse send them. Every wait polls for a condition
and gives up after a bound.
"""

import os
import re
import signal
import subprocess
import time
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# A generous bound for anything the program does on a loaded machine.
TIMEOUT = 10.0
POLL_SECONDS = 0.05

Role = Atspi.Role
State = Atspi.StateType

# Paths are typed into the file dialogs key by key.
TYPEABLE_PATH = re.compile(r"^[A-Za-z0-9/._-]+$")


# --- Waiting ------------------------------------------------------------------


def pump():
    """Lets libatspi take in what the desktop told it (programs come and go)."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, condition, timeout=TIMEOUT):
    """Polls condition until it returns something true, and returns that.

    what says what is awaited, for the failure; it may be a function, asked
    only then, to tell what was found instead.
    """
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            result = condition()
        except GLib.Error:
            # A window went away while it was asked about: ask again.
            result = None
        if result:
            return result
        if time.monotonic() >= deadline:
            described = what() if callable(what) else what
            raise AssertionError(f"timed out after {timeout:g} s waiting for {described}")
        time.sleep(POLL_SECONDS)


# --- The desktop's accessibility ---------------------------------------------


def enable_accessibility():
    """Turns accessibility on for the session, as a screen reader does: Qt
    programs started after it put their windows on the AT-SPI bus."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync(
        "org.a11y.Bus",
        "/org/a11y/bus",
        "org.freedesktop.DBus.Properties",
        "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
        None,
        Gio.DBusCallFlags.NONE,
        10000,
        None,
    )
    Atspi.init()
    # A program that does not answer fails the wait it is in, not the run.
    Atspi.set_timeout(5000, 15000)
    # Every question goes to the program: nothing is answered from a copy
    # that an event may not have renewed yet.
    Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)


def children(accessible):
    found = []
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            found.append(child)
    return found


def states(accessible):
    return set(accessible.get_state_set().get_states())


def is_showing(accessible):
    return State.SHOWING in states(accessible)


def name_of(accessible):
    return accessible.get_name() or ""


# Lists, tables and trees can hold many rows: only looked into when asked.
_ITEM_HOLDERS = {Role.LIST, Role.TABLE, Role.TREE, Role.TREE_TABLE}


def descendants(accessible, into_lists=False):
    pending = children(accessible)
    while pending:
        child = pending.pop(0)
        yield child
        if into_lists or child.get_role() not in _ITEM_HOLDERS:
            pending[:0] = children(child)


def find_all(within, role, name=None, into_lists=False):
    """The controls of that role (and accessible name, without the blanks
    around it) under within."""
    return [
        child
        for child in descendants(within, into_lists)
        if child.get_role() == role and (name is None or name_of(child).strip() == name)
    ]


def find(within, role, name=None, timeout=TIMEOUT):
    """Waits until a control of that role and name is there; returns it."""
    role_name = Atspi.role_get_name(role)

    def one():
        found = find_all(within, role, name)
        return found[0] if found else None

    return wait_until(f'a {role_name} named "{name}" in "{name_of(within)}"', one, timeout)


def text_of(accessible):
    """What a text control holds."""
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def item_names(list_control):
    """The rows of a list, each its whole text, as a screen reader reads them."""
    return [name_of(item) for item in children(list_control)]


# --- Keys and clicks ------------------------------------------------------------


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def key(*names):
    """Taps the keys (X keysym names, such as a, shift+g, alt+F4, Return)."""
    xdotool("key", *names)


def key_down(name):
    xdotool("keydown", name)


def key_up(name):
    xdotool("keyup", name)


def type_text(text):
    xdotool("type", "--delay", "20", text)


def top_level(accessible):
    """The window that holds a control."""
    window = accessible
    while True:
        parent = window.get_parent()
        if parent is None or parent.get_role() == Role.APPLICATION:
            return window
        window = parent


def x_windows(pid, name):
    """The X windows on the screen of a process that bear that title."""
    found = subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
         "--name", f"^{re.escape(name)}$"],
        capture_output=True, text=True, check=False,
    )  # fmt: skip
    return [int(window) for window in found.stdout.split()]


def pointer_is_over(windows):
    """The window under the pointer is one of these, or the frame the window
    manager put around it."""
    location = subprocess.run(
        ["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True, check=True
    ).stdout
    under = int(re.search(r"^WINDOW=(\d+)$", location, re.MULTILINE).group(1))
    if under in windows:
        return True
    tree = subprocess.run(
        ["xwininfo", "-tree", "-id", str(under)], capture_output=True, text=True, check=False
    ).stdout
    return any(re.search(rf"^\s*0x{window:x}\s", tree, re.MULTILINE) for window in windows)


def click(control):
    """A left click in the middle of the control, where the desktop shows it,
    once nothing covers it."""
    name = name_of(control)
    wait_until(
        f'"{name}" to be shown and enabled',
        lambda: {State.SHOWING, State.ENABLED} <= states(control),
    )
    extents = Atspi.Component.get_extents(control, Atspi.CoordType.SCREEN)
    assert extents.width > 0 and extents.height > 0, f'"{name}" has no size'
    xdotool("mousemove", extents.x + extents.width // 2, extents.y + extents.height // 2)
    window = top_level(control)
    windows = x_windows(control.get_process_id(), name_of(window))
    assert pointer_is_over(windows), f'another window covers "{name}" of "{name_of(window)}"'
    xdotool("click", "1")


def screenshot(window_id, path):
    subprocess.run(["import", "-window", str(window_id), str(path)], check=True)


def set_layout(layout):
    """Switches the X server's keyboard layout and waits until it holds."""
    subprocess.run(["setxkbmap", layout], check=True)

    def holds():
        query = subprocess.run(
            ["setxkbmap", "-query"], check=True, capture_output=True, text=True
        ).stdout
        return re.search(rf"^layout:\s*{re.escape(layout)}$", query, re.MULTILINE)

    wait_until(f"the layout {layout}", holds)


# --- One start of the program ---------------------------------------------------

MAIN_TITLE = "Pavlune"


class Program:
    """The program, started in a folder of its own with an environment of its own."""

    def __init__(self, command, folder, environment, log_path):
        self.log_path = Path(log_path)
        with open(self.log_path, "ab") as log:
            self.process = subprocess.Popen(
                command, cwd=folder, env=environment, stdout=log, stderr=subprocess.STDOUT
            )
        self._application = None
        self.main = None

    @property
    def pid(self):
        return self.process.pid

    def is_running(self):
        return self.process.poll() is None

    def log(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""

    # Its windows.

    def application(self):
        if self._application is not None:
            return self._application

        def reached():
            assert (
                self.is_running()
            ), f"the program ended with status {self.process.returncode}:\n{self.log()}"
            for application in children(Atspi.get_desktop(0)):
                try:
                    if application.get_process_id() == self.pid:
                        return application
                except GLib.Error:
                    continue  # a program that has just ended
            return None

        application = wait_until("the program to show itself over AT-SPI", reached, 20)
        application.set_cache_mask(Atspi.Cache.NONE)
        self._application = application
        return application

    def windows(self):
        """Its top-level windows on the screen."""
        return [window for window in children(self.application()) if is_showing(window)]

    def _window_names(self):
        try:
            shown = ", ".join(
                f'{window.get_role_name()} "{name_of(window)}"'
                + (" (active)" if State.ACTIVE in states(window) else "")
                for window in self.windows()
            )
            return f"the program's windows: {shown or 'none'}"
        except GLib.Error as error:
            return f"(the windows could not be listed: {error.message})"

    def window(self, name, role=None, active=False, timeout=TIMEOUT):
        """Waits until a window of that title (and role) is shown, and active
        if asked; returns it."""

        def found():
            for window in self.windows():
                if name_of(window) != name or (role is not None and window.get_role() != role):
                    continue
                if not active or State.ACTIVE in states(window):
                    return window
            return None

        wanted = f'a window named "{name}"' + (" to be active" if active else "")
        return wait_until(lambda: f"{wanted}; {self._window_names()}", found, timeout)

    def active_window(self, name, role=None, timeout=TIMEOUT):
        return self.window(name, role, active=True, timeout=timeout)

    def wait_active(self, window, timeout=TIMEOUT):
        wait_until(
            lambda: f'"{name_of(window)}" to be active; {self._window_names()}',
            lambda: State.ACTIVE in states(window),
            timeout,
        )

    def wait_main_window(self, timeout=20):
        """Waits until the main window is up and active; keeps it as main."""
        self.main = self.active_window(MAIN_TITLE, Role.FRAME, timeout)
        return self.main

    def message_box(self, title=MAIN_TITLE):
        """The message box or question now active."""
        return self.active_window(title, Role.ALERT)

    def menu_entry(self, caption):
        return find(self.main, Role.MENU_ITEM, caption)

    def click_menu(self, caption):
        self.wait_active(self.main)
        click(self.menu_entry(caption))

    def action_box(self, letter):
        return find(self.main, Role.TEXT, f"Action for {letter.upper()}")

    def check_box(self, caption):
        return find(self.main, Role.CHECK_BOX, caption)

    def record_view(self):
        return find(self.main, Role.LIST, "Key Action Record")

    def wait_record_rows(self, count, timeout=TIMEOUT):
        """Waits until the record shows the header row and count rows;
        returns the rows, each its whole text."""
        view = self.record_view()
        rows = []

        def shown():
            rows[:] = item_names(view)
            return len(rows) == count + 1

        wait_until(lambda: f"{count} record rows; the record shows {rows}", shown, timeout)
        return rows[1:]

    def load_actions(self, path):
        self.click_menu("Load Actions")
        choose_file(self, "Open", path, self.main)

    def save_record(self, path):
        """Saves the record under a name typed; waits until the file is there."""
        self.click_menu("Save Record")
        choose_file(self, "Save As", path, self.main)
        wait_until(f"the record {path}", lambda: path.exists() and path.stat().st_size > 0)

    def x_window(self, window):
        """The X window that shows an AT-SPI window of the program, for screenshots."""
        name = name_of(window)

        def found():
            windows = x_windows(self.pid, name)
            return windows[0] if windows else None

        return wait_until(f'the X window of "{name}"', found)

    def activate(self, window):
        """Brings the window to the front and gives it the keyboard, as the
        window manager does when the user picks it from a task list."""
        xdotool("windowactivate", self.x_window(window))
        self.wait_active(window)

    # Its end.

    def wait_ended(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout:g} s") from None

    def close(self):
        """Closes the main window, which ends the program without a question."""
        self.wait_active(self.main)
        key("alt+F4")
        status = self.wait_ended()
        assert status == 0, f"the program ended with status {status}:\n{self.log()}"

    def signal(self, number):
        os.kill(self.pid, number)

    def kill(self):
        if self.is_running():
            self.signal(signal.SIGKILL)
            self.process.wait()


# --- Files ----------------------------------------------------------------------


def choose_file(program, title, path, back):
    """In the file dialog of that title, now open, types the whole path over
    the name proposed and presses Return; waits until back is active again."""
    path = str(path)
    dialog = program.active_window(title, Role.DIALOG)
    field = find(dialog, Role.TEXT, "File name:")
    key("ctrl+a")
    type_text(path)
    wait_until(
        lambda: f'the file name "{path}" (the field holds "{text_of(field)}")',
        lambda: text_of(field) == path,
    )
    key("Return")
    # A completion list that popped up takes the first Return.
    try:
        wait_until("the dialog to close", lambda: not is_showing(dialog), timeout=2)
    except AssertionError:
        key("Return")
    program.wait_active(back)


def wait_file_bytes(path, expected, what, timeout=TIMEOUT):
    """Waits until the file holds exactly the bytes expected."""
    path = Path(path)

    def found():
        return path.read_bytes() if path.exists() else None

    try:
        wait_until(what, lambda: found() == expected, timeout)
    except AssertionError:
        # Compared once more, so that the failure shows both.
        assert found() == expected, what


def crlf_lines(lines):
    """Lines as the program writes them: UTF-8, each ended by CR LF."""
    return "".join(f"{line}\r\n" for line in lines).encode()


def action_file_bytes(texts):
    """An action file: the 26 lines of the texts by letter, A to Z, blank
    where a letter has none."""
    return crlf_lines(texts.get(chr(ord("A") + index), "") for index in range(26))


def settings_bytes(folder, record_off):
    """The settings file of a program folder whose dialogs start in it."""
    return f" {record_off} \r\n 1 \r\n{folder}\r\n{folder}\r\n".encode()


def journals(folder):
    """The journal files of a journal folder, in the order they were started."""
    folder = Path(folder)
    if not folder.is_dir():
        return []
    return sorted(
        path for path in folder.glob("record-*.txt") if not path.name.endswith(".left-out.txt")
    )


def without_date_lines(data):
    """A journal's bytes but its date lines: the bytes "Save Record" writes."""
    return b"".join(
        line for line in data.splitlines(keepends=True) if not line.startswith(b"Date\t")
    )


def wait_one_journal(folder, rows, timeout=TIMEOUT):
    """Waits until the folder holds one journal of its header and that many
    rows (date lines aside); returns its path."""

    def found():
        files = journals(folder)
        if len(files) != 1:
            return None
        lines = without_date_lines(files[0].read_bytes()).splitlines()
        return files[0] if len(lines) == rows + 1 else None

    def described():
        files = journals(folder)
        return f"one journal of {rows} rows in {folder}; found {[path.name for path in files]}" + (
            ":\n" + files[0].read_text(errors="replace") if len(files) == 1 else ""
        )

    return wait_until(described, found, timeout)
