# SPDX-License-Identifier: MIT
"""Fixtures of the end-to-end tests.

They run on an X server of their own with a window manager and a session bus,
as tools/e2e-session.sh starts them. Each test starts the built program in a
fresh home, data and program folder of its own.
"""

import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

pytest.register_assert_rewrite("pavlune_ui")

import pavlune_ui as ui  # noqa: E402

SOURCE_DIR = Path(__file__).resolve().parents[2]
DELIVERED_FILES = ("PavluneHelp.txt", "Pavlune.project")


def pytest_addoption(parser):
    parser.addoption(
        "--build-dir",
        default=os.environ.get("PAVLUNE_BUILD_DIR", str(SOURCE_DIR / "build")),
        help="the build folder whose program is tested (default: build/)",
    )


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    # The fixtures' teardown asks whether the test failed.
    setattr(item, f"report_{report.when}", report)


@pytest.fixture(scope="session")
def build_dir(pytestconfig):
    folder = Path(pytestconfig.getoption("build_dir")).resolve()
    for built in ("program/pavlune", "program/PavluneHelp.txt", "program/Pavlune.project"):
        if not (folder / built).is_file():
            pytest.fail(
                f"{folder / built} is missing: build the targets pavlune, pavlune_installed "
                "and program_files (or the target e2e_programs) first"
            )
    return folder


@pytest.fixture(scope="session", autouse=True)
def desktop():
    """The X server's keyboard as the tests want it, and accessibility on."""
    for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(variable):
            pytest.exit(
                f"{variable} is not set: run the tests through tools/e2e-session.sh BUILD_DIR",
                returncode=2,
            )

    # Auto-repeat on, so that a key held for a second sends the release and
    # press pairs of a real keyboard; the delay leaves short holds unrepeated.
    # The server keeps its defaults until the window manager has set up the
    # keyboard, so this is tried until it holds.
    def repeat_is_set():
        subprocess.run(["xset", "r", "on"], check=True)
        subprocess.run(["xset", "r", "rate", "500", "30"], check=True)
        query = subprocess.run(["xset", "q"], check=True, capture_output=True, text=True).stdout
        return re.search(r"auto repeat delay:\s+500\s+repeat rate:\s+30", query)

    ui.wait_until("the X server to take the auto-repeat settings", repeat_is_set)
    subprocess.run(["setxkbmap", "us"], check=True)
    ui.enable_accessibility()


@pytest.fixture
def work(tmp_path):
    """The test's own folder: homes, program folders and the files saved."""
    if not ui.TYPEABLE_PATH.match(str(tmp_path)):
        pytest.fail(
            f"the temporary folder {tmp_path} holds characters xdotool cannot type: set TMPDIR"
        )
    return tmp_path


class Launcher:
    """Starts the program as a user does, each start in a home of its own."""

    def __init__(self, build_dir, work):
        self.build_dir = build_dir
        self.work = work
        self.programs = []

    def program_folder(self, name="program"):
        """A fresh program folder: the built program and the files delivered beside it."""
        folder = self.work / name
        if not folder.exists():
            folder.mkdir()
            for file in ("pavlune", *DELIVERED_FILES):
                shutil.copy2(self.build_dir / "program" / file, folder / file)
        return folder

    def environment(self, home, extra=None):
        home.mkdir(parents=True, exist_ok=True)
        runtime = home / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        environment = {
            name: value
            for name, value in os.environ.items()
            if not name.startswith(("QT_", "XDG_", "PAVLUNE_"))
        }
        environment.update(
            HOME=str(home),
            XDG_CONFIG_HOME=str(home / ".config"),
            XDG_DATA_HOME=str(home / ".local/share"),
            XDG_CACHE_HOME=str(home / ".cache"),
            XDG_STATE_HOME=str(home / ".local/state"),
            XDG_RUNTIME_DIR=str(runtime),
            # The 24-hour time form in the stamps; Qt on the X server.
            LC_ALL="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
        )
        environment.update(extra or {})
        return environment

    def start(self, home="home", executable=None, folder=None, env=None, wait=True):
        """Starts the program in a program folder (a fresh copy of the built
        one unless told), its HOME and XDG folders in the folder home of the
        test's own; waits for its main window unless told not to."""
        folder = Path(folder) if folder else self.program_folder()
        executable = str(executable) if executable else "./pavlune"
        log = self.work / f"pavlune-{len(self.programs) + 1}.log"
        program = ui.Program([executable], folder, self.environment(self.work / home, env), log)
        self.programs.append(program)
        if wait:
            program.wait_main_window()
        return program

    def stop_all(self):
        for program in self.programs:
            program.kill()


@pytest.fixture
def pavlune(request, build_dir, work):
    """Starts the program for a test; stops what is left of it after the
    test and, when it failed, keeps the screen and tells the program's output."""
    test_name = re.sub(r"[^A-Za-z0-9_.-]", "_", request.node.name)
    picture = build_dir / f"e2e-failure-{test_name}.png"
    picture.unlink(missing_ok=True)
    launcher = Launcher(build_dir, work)
    yield launcher
    reports = [getattr(request.node, f"report_{when}", None) for when in ("setup", "call")]
    if any(report is not None and report.failed for report in reports):
        # The screen as it was, and what the program said.
        if (
            subprocess.run(["import", "-window", "root", str(picture)], check=False).returncode
            == 0
        ):
            print(f"the screen is in {picture}")
        for program in launcher.programs:
            print(f"{program.log_path}:\n{program.log()}")
        print(f"the test's files are kept in {work}")
    launcher.stop_all()


@pytest.fixture
def keyboard_layout():
    """Lets a test switch the X server's layout; puts the US layout back."""
    yield ui.set_layout
    subprocess.run(["setxkbmap", "us"], check=True)
