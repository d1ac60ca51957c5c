#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Kill soak of the journal: no recorded row is lost or kept twice by a kill.

Starts the built program again and again in one home on an X server of its
own (Xvfb, openbox), answers every offer of a left journal with "Restore",
types letter keys with xdotool (taps, holds, overlapping holds, 20-300 ms
apart) and kills the program with SIGKILL at a random moment: at a random
time, a moment after a key moved, or while the last restore is answered.

After each restart and restore, before it types again, it reads every journal
in $XDG_DATA_HOME/pavlune/journal/ in file-name order (other files and lines
are left out), takes the lines that begin with a letter and "/" as rows and
checks them against every key move logged so far:
  - each move at least 0.25 s before its kill has its row: the same letter
    and edge, in the same order, stamped within 0.05 s of the time taken
    just before and just after the xdotool call that moved the key;
  - no move has two rows, and no row belongs to no move;
  - each row is well-formed (a letter, "/", the stamp twice, TimeDiff, ON or
    OFF, the action text; CR LF at its end).
Moves less than 0.25 s before a kill may go; how many survived is counted.
Last it saves the record through "Save Record" and checks that the file is
byte for byte the header row and the journals' rows, then closes the program
and checks that no journal is left.

    /usr/bin/python3 tools/kill-soak.py BUILD_DIR [--trials N] [--seed S]

BUILD_DIR must hold program/pavlune and tests/e2e/pavlune_e2e_locate. The
session's files (with soak.log, the moves and the journals after each kill)
are kept in a temporary folder when it fails, or with --keep. Exits non-zero
on any lost, doubled, extra or malformed row, a wrong saved record, a hang or
any other failure.
"""

import argparse
import dataclasses
import datetime
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HEADER = b"Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction"
JOURNAL_NAME = re.compile(r"record-\d{8}-\d{6}-\d+(-\d+)?\.txt")
STAMP = rb"\d\d:[0-5]\d:[0-5]\d\.\d\d"
WELL_FORMED_ROW = re.compile(
    rb"([A-Z])/(" + STAMP + rb")\t(" + STAMP + rb")\t(\d+)\t(ON|OFF)\t([^\r\n]*)"
)
LETTERS = "abcdefghijklmnopqrstuvwxyz"
# A move this long before its kill must have its row.
DUE_BEFORE_KILL = 0.25
# How far a stamp may lie outside the time of the xdotool call.
STAMP_SLACK = 0.05
MOST_KEYS_HELD = 3
# Problems of each kind told on the terminal at each check; soak.log has all.
EXAMPLES_PRINTED = 3


class Failure(Exception):
    """The soak cannot go on."""


class Hang(Failure):
    """The watchdog's time ran out."""


@dataclasses.dataclass
class Move:
    """One key going down or up, with the time just before and after xdotool."""

    index: int
    trial: int
    key: str  # upper case
    edge: str  # ON or OFF
    before: float
    after: float
    to_kill: float = None  # seconds from the end of the call to the kill
    clock: float = dataclasses.field(init=False)  # local seconds of the day at before

    def __post_init__(self):
        moment = datetime.datetime.fromtimestamp(self.before)
        self.clock = (moment.hour * 3600 + moment.minute * 60 + moment.second
                      + moment.microsecond / 1e6)

    def near_kill(self):
        return self.to_kill is not None and self.to_kill < DUE_BEFORE_KILL

    def describe(self):
        clock = datetime.datetime.fromtimestamp(self.before).strftime("%H:%M:%S.%f")[:-3]
        near = f", {self.to_kill:.3f} s before the kill" if self.to_kill is not None else ""
        return (
            f"move {self.index} (trial {self.trial}): {self.key} {self.edge} at {clock}"
            f" (+{self.after - self.before:.3f} s){near}"
        )


@dataclasses.dataclass
class Row:
    """A journal line that is a row, where it stands and what it says."""

    file: str
    line: int
    text: bytes
    key: str = ""
    edge: str = ""
    stamp: float = 0.0  # seconds of the day
    problem: str = ""  # why it is malformed, or empty

    def where(self):
        return f"{self.file} line {self.line}: {self.text!r}"


@dataclasses.dataclass
class Plan:
    """When a trial's kill comes."""

    kind: str  # "time": delay after typing began; "move": delay after move count; "restore"
    delay: float
    moves: int = 0

    def describe(self):
        if self.kind == "time":
            return f"kill {self.delay:.3f} s after the typing begins"
        if self.kind == "move":
            return f"kill {self.delay:.3f} s after move {self.moves} of the trial"
        return f"kill {self.delay:.3f} s after xdotool starts to answer the last restore"


# --- Running commands ---------------------------------------------------------


def run(*command, check=True, timeout=10):
    """Runs a command to its end and gives its output."""
    try:
        result = subprocess.run(
            command, capture_output=True, text=True, timeout=timeout, check=False
        )
    except subprocess.TimeoutExpired as error:
        raise Failure(f"{' '.join(command)} took more than {timeout} s") from error
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
    return result.stdout


def wait_until(seconds, what, condition):
    """Asks condition() every 50 ms until it holds; fails after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {seconds} s waiting for {what}")
        time.sleep(0.05)


def stop_process(process):
    """Ends a process this script started: politely, then by force."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=5)


# --- The X server ---------------------------------------------------------------


def start_xvfb(log):
    """Starts Xvfb on the first free display and sets DISPLAY to it."""
    reader, writer = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-dpi", "96",
         "-nolisten", "tcp"],
        pass_fds=(writer,), stdout=log, stderr=subprocess.STDOUT,
    )
    os.close(writer)
    text = b""
    deadline = time.monotonic() + 20
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or process.poll() is not None:
            os.close(reader)
            stop_process(process)
            raise Failure("Xvfb did not start")
        if select.select([reader], [], [], left)[0]:
            chunk = os.read(reader, 64)
            if not chunk:
                break
            text += chunk
    os.close(reader)
    os.environ["DISPLAY"] = ":" + text.decode().strip()
    return process


def start_openbox(log):
    """A window manager, so that X keeps the focus when a dialog closes."""
    process = subprocess.Popen(["openbox", "--sm-disable"], stdout=log, stderr=subprocess.STDOUT)
    wait_until(20, "openbox to start", lambda: "window id" in run(
        "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))
    return process


def set_auto_repeat():
    """Auto-repeat as a real keyboard has it: a hold past 0.5 s sends pairs."""

    def is_set():
        run("xset", "r", "on")
        run("xset", "r", "rate", "500", "30")
        return re.search(r"auto repeat delay:\s+500\s+repeat rate:\s+30", run("xset", "q"))

    wait_until(10, "the X server to take the auto-repeat settings", is_set)


# --- Windows --------------------------------------------------------------------


def xdotool(*arguments):
    return run("xdotool", *arguments)


def active_window():
    text = run("xdotool", "getactivewindow", check=False).strip()
    return int(text) if text.isdigit() else None


def window_name(window):
    return run("xdotool", "getwindowname", str(window), check=False).rstrip("\n")


def window_size(window):
    text = run("xdotool", "getwindowgeometry", str(window), check=False)
    found = re.search(r"Geometry: (\d+)x(\d+)", text)
    return (int(found.group(1)), int(found.group(2))) if found else None


def measure_controls(locate, folder):
    """Runs the locate tool: the main window's size and its menu entries' places."""
    os.makedirs(folder, exist_ok=True)
    try:
        result = subprocess.run(
            [locate], cwd=folder, capture_output=True, text=True, timeout=60, check=False
        )
    except subprocess.TimeoutExpired as error:
        raise Failure("measuring the controls took more than 60 s") from error
    if result.returncode != 0:
        raise Failure(f"measuring the controls failed: {result.stderr.strip()}")
    size, places = None, {}
    for line in result.stdout.splitlines():
        window, name, x, y = line.split()
        if window == "main" and name == "size":
            size = (int(x), int(y))
        elif window == "main":
            places[name] = (x, y)
    if size is None or "mnuSaveRecord" not in places:
        raise Failure("the locate tool gave no size or no place of Save Record")
    return size, places


# --- The journal on disk --------------------------------------------------------


def journal_files(folder):
    """The journals in the folder, in file-name order; other files are not."""
    if not os.path.isdir(folder):
        return []
    return sorted(name for name in os.listdir(folder) if JOURNAL_NAME.fullmatch(name))


def seconds_of_day(stamp):
    hours, minutes, seconds = stamp.split(b":")
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def looks_like_row(line):
    """A row begins with a letter and "/": whole, it has five tab-separated
    columns with ON or OFF in the fourth; torn, it is a malformed row. Other
    lines (the header, a date line) are no rows."""
    return len(line) >= 2 and chr(line[0]).isascii() and chr(line[0]).isalpha() and \
        line[1:2] == b"/"


def parse_row(name, number, line, ended):
    """A row with its facts, or with the reason it is malformed."""
    row = Row(name, number, line)
    found = WELL_FORMED_ROW.fullmatch(line)
    if not ended:
        row.problem = "no CR LF at its end (a torn row)"
    elif not found:
        row.problem = "not of the row form (torn?)"
    elif found.group(2) != found.group(3):
        row.problem = "its two stamps differ"
    elif found.group(5) == b"ON" and found.group(4) != b"0":
        row.problem = "an ON row with a TimeDiff"
    else:
        try:
            found.group(6).decode("utf-8")
        except UnicodeDecodeError:
            row.problem = "its action is not UTF-8"
    if found:
        row.key = found.group(1).decode()
        row.edge = found.group(5).decode()
        row.stamp = seconds_of_day(found.group(2))
    return row


def read_rows(folder):
    """Every row of every journal in file-name order; other lines are left out."""
    rows = []
    for name in journal_files(folder):
        with open(os.path.join(folder, name), "rb") as file:
            data = file.read()
        lines = data.split(b"\r\n")
        for number, line in enumerate(lines, start=1):
            ended = number < len(lines)
            if line and looks_like_row(line):
                rows.append(parse_row(name, number, line, ended))
    return rows


def describe_journals(rows):
    per_file = {}
    for row in rows:
        per_file[row.file] = per_file.get(row.file, 0) + 1
    listed = ", ".join(f"{name} ({count} rows)" for name, count in per_file.items())
    return f"the journals hold {listed or 'no rows'}"


def count_offers(folder):
    """How many journals the program will offer back: those with a row."""
    offers = 0
    if not os.path.isdir(folder):
        return 0
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if not name.endswith(".txt") or not os.path.isfile(path):
            continue
        with open(path, "rb") as file:
            lines = [line.rstrip(b"\r") for line in file.read().split(b"\n")]
        if any(line and line != HEADER for line in lines):
            offers += 1
    return offers


def journal_state(folder):
    """What a change of the journals would change: their names and sizes."""
    return [(name, os.path.getsize(os.path.join(folder, name))) for name in journal_files(folder)]


# --- Checking the rows against the moves ----------------------------------------


def stamp_fits(row, move):
    """The row's stamp lies within the slack of the move's xdotool call."""
    offset = row.stamp - move.clock
    # Across midnight the stamp's day is the next or the one before.
    offset = (offset + 43200) % 86400 - 43200
    return -STAMP_SLACK <= offset <= (move.after - move.before) + STAMP_SLACK


def row_fits(row, move):
    return row.key == move.key and row.edge == move.edge and stamp_fits(row, move)


@dataclasses.dataclass
class Check:
    """What one reading of the journals found."""

    matched: dict  # move index -> row
    lost: list  # moves due before their kill without a row
    gone_near_kill: list  # moves near a kill without a row
    duplicates: list  # (row, move) a row of a move already matched
    extra: list  # (row, reason) rows of no move
    malformed: list  # rows


def align(moves, rows):
    """Matches the rows in order to the moves; a row may skip moves that went.

    Each row takes the first move it fits after the last one matched; a row
    that fits none there is a duplicate when it fits a move already matched,
    out of order when it fits one skipped, or else an extra row.
    """
    check = Check({}, [], [], [], [], [])
    alike = {}  # (letter, edge): the indices of its moves, in order
    for move in moves:
        alike.setdefault((move.key, move.edge), []).append(move.index)
    position = 0
    for row in rows:
        if row.problem:
            check.malformed.append(row)
            if not row.key:
                continue
        fitting = [i for i in alike.get((row.key, row.edge), []) if stamp_fits(row, moves[i])]
        later = [i for i in fitting if i >= position]
        matched = [i for i in fitting if i in check.matched]
        if later:
            check.matched[later[0]] = row
            position = later[0] + 1
        elif matched:
            check.duplicates.append((row, moves[matched[-1]]))
        elif fitting:
            check.matched[fitting[-1]] = row
            check.extra.append((row, f"out of order: it fits {moves[fitting[-1]].describe()}"))
        else:
            check.extra.append((row, "it fits no move logged"))
    for move in moves:
        if move.index not in check.matched:
            (check.gone_near_kill if move.near_kill() else check.lost).append(move)
    return check


# --- The soak ---------------------------------------------------------------------


class Soak:
    """One run of trials against one home, and what it found."""

    def __init__(self, options, work):
        self.options = options
        self.work = work
        self.rng = random.Random(options.seed)
        self.home = os.path.join(work, "home")
        self.journal_folder = os.path.join(self.home, ".local", "share", "pavlune", "journal")
        self.program_folder = os.path.join(work, "program")
        self.log = open(os.path.join(work, "soak.log"), "a", encoding="utf-8")
        self.program_log = open(os.path.join(work, "pavlune.log"), "ab")
        self.program = None
        self.main_window = None
        self.main_size = None
        self.places = {}
        self.moves = []
        self.counted_near_kill = 0  # moves up to here have had their survival counted
        self.near_kill = []  # (move, survived)
        self.lost, self.duplicates, self.extra, self.malformed = {}, {}, {}, {}
        self.rows_checked = 0
        self.last_kill = (0, "")  # the trial and the copy of its journals
        self.end_problems = []  # of the saved record and the journals after it
        self.trials_done = 0
        self.finished = False

    def note(self, text):
        self.log.write(f"{datetime.datetime.now():%H:%M:%S.%f} {text}\n")
        self.log.flush()

    # --- The program

    def deliver_program(self):
        """The built program and its two delivered files in a folder of its own."""
        build = self.options.build_dir
        os.makedirs(self.program_folder)
        for name in ("pavlune", "PavluneHelp.txt", "Pavlune.project"):
            shutil.copy2(os.path.join(build, "program", name), self.program_folder)

    def start_program(self):
        self.program = subprocess.Popen(
            ["./pavlune"], cwd=self.program_folder, stdout=self.program_log,
            stderr=subprocess.STDOUT,
        )
        self.main_window = None
        self.note(f"started the program, pid {self.program.pid}")

    def find_main_window(self):
        """The program's visible window named Pavlune of the main window's size."""
        found = run("xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid),
                    check=False)
        for window in map(int, found.split()):
            if window_name(window) == "Pavlune" and window_size(window) == self.main_size:
                self.main_window = window
                return window
        return None

    def message_box_is_up(self):
        """The active window is a message box: named Pavlune, not the main window's size."""
        window = active_window()
        if window is None or window_name(window) != "Pavlune":
            return None
        return window if window_size(window) != self.main_size else None

    def expect_running(self):
        if self.program.poll() is not None:
            raise Failure(f"the program ended by itself with status {self.program.returncode}")

    def kill_program(self):
        """SIGKILL; gives the time just before it."""
        self.expect_running()
        moment = time.time()
        os.kill(self.program.pid, signal.SIGKILL)
        self.program.wait(timeout=10)
        self.note(f"killed pid {self.program.pid}")
        self.program = None
        return moment

    def close_program(self):
        xdotool("key", "alt+F4")
        try:
            status = self.program.wait(timeout=10)
        except subprocess.TimeoutExpired as error:
            raise Failure("the program did not end when its window closed") from error
        self.program = None
        if status != 0:
            raise Failure(f"the program ended with status {status} when its window closed")

    # --- Restore

    def answer_offers(self, offers, leave_last=False):
        """Answers each question with Return (Restore) until the main window is
        active with no question up and the journals stay as they are; or,
        leaving the last, until it is up (or the main window, with none)."""
        answered = 0
        settled_state, settled_since = None, None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.expect_running()
            box = self.message_box_is_up()
            if box is not None:
                if leave_last and answered + 1 >= offers:
                    return answered
                xdotool("key", "Return")
                answered += 1
                self.note(f"answered question {answered} with Return (Restore)")
                wait_until(10, "the question to close", lambda: active_window() != box)
                continue
            main = self.main_window or self.find_main_window()
            ready = main is not None and active_window() == main and answered >= offers
            if ready and leave_last:
                return answered
            state = journal_state(self.journal_folder) if ready else None
            if not ready or state != settled_state:
                settled_state, settled_since = state, time.monotonic()
            elif time.monotonic() - settled_since >= 0.5:
                if answered != offers:
                    raise Failure(f"{answered} questions came for {offers} journals with rows")
                return answered
            time.sleep(0.05)
        raise Failure(f"the main window was not active and settled within 30 s "
                      f"({answered} of {offers} questions answered)")

    def kill_while_restoring(self, delay, question_up):
        """Answers the last question and kills the program delay seconds after
        xdotool starts, which may be before, while or after it restores."""
        pressing = None
        started = time.time()
        if question_up:
            pressing = subprocess.Popen(["xdotool", "key", "Return"])
            self.note("answering the last question with Return (Restore)")
        time.sleep(max(0.0, started + delay - time.time()))
        moment = self.kill_program()
        if pressing is not None:
            pressing.wait(timeout=10)
        return moment

    # --- Typing

    def move_key(self, trial, action, letter):
        """One xdotool call; logs the moves it makes with the time around it."""
        before = time.time()
        xdotool(action, letter)
        after = time.time()
        edges = {"keydown": ["ON"], "keyup": ["OFF"], "key": ["ON", "OFF"]}[action]
        for edge in edges:
            move = Move(len(self.moves), trial, letter.upper(), edge, before, after)
            self.moves.append(move)
            self.note(move.describe())
        return len(edges)

    def step(self, trial, held):
        """A press, a tap or a release of a held key; gives the moves made."""
        free = [letter for letter in LETTERS if letter not in held]
        if len(held) >= MOST_KEYS_HELD or (held and self.rng.random() < 0.45):
            letter = self.rng.choice(held)
            held.remove(letter)
            return self.move_key(trial, "keyup", letter)
        letter = self.rng.choice(free)
        if self.rng.random() < 0.3:
            return self.move_key(trial, "key", letter)
        held.append(letter)
        return self.move_key(trial, "keydown", letter)

    def type_until_kill(self, trial, plan):
        held = []
        moved = 0
        kill_at = time.time() + plan.delay if plan.kind == "time" else None
        while True:
            gap = self.rng.uniform(0.02, 0.3)
            if kill_at is not None and time.time() + gap >= kill_at:
                time.sleep(max(0.0, kill_at - time.time()))
                break
            time.sleep(gap)
            moved += self.step(trial, held)
            if plan.kind == "move" and moved >= plan.moves:
                time.sleep(plan.delay)
                break
        return held

    def choose_plan(self):
        draw = self.rng.random()
        if draw < 0.15:
            # xdotool takes a few milliseconds to start and the restore a few
            # more: most kills fall within the first 20 ms.
            delay = self.rng.uniform(0.0, 0.02) if self.rng.random() < 0.7 else \
                self.rng.uniform(0.02, 0.1)
            return Plan("restore", delay)
        if draw < 0.6:
            # Half of them inside the 40 ms a release may wait for its pair.
            delay = self.rng.uniform(0.0, 0.045) if self.rng.random() < 0.5 else \
                self.rng.uniform(0.045, 0.3)
            return Plan("move", delay, self.rng.randint(1, 20))
        return Plan("time", self.rng.uniform(0.0, 3.0))

    def note_kill(self, trial, moment, held):
        for move in self.moves:
            if move.trial == trial:
                move.to_kill = moment - move.after
        # Keys still down go up where no program listens.
        for letter in held:
            xdotool("keyup", letter)
        if held:
            self.note(f"released {' '.join(held)} after the kill")
        keep = os.path.join(self.work, "journals", f"after-kill-{trial:03d}")
        if os.path.isdir(self.journal_folder):
            shutil.copytree(self.journal_folder, keep)
        self.last_kill = (trial, keep)

    # --- Checks

    def check_journals(self, when):
        """Reads the journals and tells every loss, duplicate and bad row found."""
        rows = read_rows(self.journal_folder)
        check = align(self.moves, rows)
        self.rows_checked = len(check.matched)
        # Each problem is told once: a later journal holds the same rows again.
        new = {
            "lost": [self.record(self.lost, move.index, f"lost: {move.describe()}")
                     for move in check.lost],
            "duplicate": [self.record(self.duplicates, move.index,
                                      f"duplicate: {row.where()} again for {move.describe()}")
                          for row, move in check.duplicates],
            "extra": [self.record(self.extra, row.text, f"extra row: {row.where()}: {reason}")
                      for row, reason in check.extra],
            "malformed": [self.record(self.malformed, row.text,
                                      f"malformed row: {row.where()}: {row.problem}")
                          for row in check.malformed],
        }
        self.count_near_kill(check)
        self.note(f"{when}: {len(check.matched)} rows match their moves, "
                  f"{len(check.gone_near_kill)} moves near a kill have no row")
        if any(text for texts in new.values() for text in texts):
            self.tell_problems(when, new, rows)

    @staticmethod
    def record(found, key, text):
        """Keeps a problem; gives its text when it is new."""
        if key in found:
            return None
        found[key] = text
        return text

    def tell_problems(self, when, new, rows):
        """All in soak.log; the first few of each kind on the terminal too."""
        trial, kept = self.last_kill
        after_kill = f"after the kill of trial {trial}: " + describe_journals(read_rows(kept))
        for text in (after_kill, f"{when}: " + describe_journals(rows)):
            self.note(text)
            print(f"kill soak: {text}", file=sys.stderr)
        for kind, texts in new.items():
            texts = [text for text in texts if text]
            for text in texts:
                self.note(f"{when}: {text}")
            for text in texts[:EXAMPLES_PRINTED]:
                print(f"kill soak: {when}: {text}", file=sys.stderr)
            if len(texts) > EXAMPLES_PRINTED:
                print(f"kill soak: {when}: {len(texts) - EXAMPLES_PRINTED} more {kind} "
                      "(soak.log)", file=sys.stderr)
        self.keep_evidence(when)

    def count_near_kill(self, check):
        """Each move near a kill is counted once, at the first check after it."""
        for move in self.moves[self.counted_near_kill:]:
            if move.near_kill():
                survived = move.index in check.matched
                self.near_kill.append((move, survived))
                if not survived:
                    self.note(f"gone near the kill: {move.describe()}")
        self.counted_near_kill = len(self.moves)

    def keep_evidence(self, when):
        keep = os.path.join(self.work, "evidence", when.replace(" ", "-"))
        if os.path.isdir(self.journal_folder) and not os.path.exists(keep):
            shutil.copytree(self.journal_folder, keep)

    # --- Saving

    def save_record(self, path):
        """Save Record from the menu, the path typed into the file dialog."""
        x, y = self.places["mnuSaveRecord"]
        xdotool("mousemove", "--window", str(self.main_window), x, y)
        xdotool("click", "1")

        def save_dialog():
            window = active_window()
            return window if window is not None and window_name(window) == "Save As" else None

        dialog = wait_until(10, "the Save As dialog", save_dialog)
        xdotool("key", "ctrl+a")
        xdotool("type", path)
        xdotool("key", "Return")
        # A completion list that popped up may take the first Return.
        try:
            wait_until(2, "the dialog to close", lambda: active_window() != dialog)
        except Failure:
            xdotool("key", "Return")
        wait_until(10, "the main window after the save",
                   lambda: active_window() == self.main_window)
        wait_until(10, "the saved record", lambda: os.path.isfile(path))

    def check_saved_record(self, path, rows):
        expected = b"".join(line + b"\r\n" for line in [HEADER] + [row.text for row in rows])
        with open(path, "rb") as file:
            saved = file.read()
        if saved != expected:
            kept = os.path.join(self.work, "expected-record.txt")
            with open(kept, "wb") as file:
                file.write(expected)
            self.end_problem(f"the saved record {path} ({len(saved)} bytes) is not the header "
                             f"and the journals' rows ({len(expected)} bytes, in {kept})")

    def end_problem(self, text):
        self.end_problems.append(text)
        self.note(text)
        print(f"kill soak: {text}", file=sys.stderr)

    # --- The run

    def trial(self, number):
        offers = count_offers(self.journal_folder)
        self.start_program()
        plan = self.choose_plan()
        self.note(f"trial {number}: {offers} journals to restore; {plan.describe()}")
        if plan.kind == "restore":
            self.answer_offers(offers, leave_last=True)
            self.note_kill(number, self.kill_while_restoring(plan.delay, offers > 0), [])
            return
        self.answer_offers(offers)
        self.check_journals(f"trial {number} after the restore")
        held = self.type_until_kill(number, plan)
        self.note_kill(number, self.kill_program(), held)

    def finish(self):
        """The last restore, its check, the saved record, a clean close."""
        offers = count_offers(self.journal_folder)
        self.start_program()
        self.note(f"last start: {offers} journals to restore")
        self.answer_offers(offers)
        self.check_journals("the last restore")
        rows = read_rows(self.journal_folder)
        records = os.path.join(self.work, "records")
        os.makedirs(records, exist_ok=True)
        path = os.path.join(records, "soak.txt")
        self.save_record(path)
        self.check_saved_record(path, rows)
        self.close_program()
        left = journal_files(self.journal_folder)
        if left:
            self.end_problem(f"journals left after the save and close: {' '.join(left)}")
        self.finished = True

    def run(self):
        self.deliver_program()
        for number in range(1, self.options.trials + 1):
            self.trial(number)
            self.trials_done = number
            trial_moves = sum(1 for move in self.moves if move.trial == number)
            print(f"kill soak: trial {number}: {trial_moves} moves; "
                  f"{len(self.lost)} lost, {len(self.duplicates)} duplicates so far", flush=True)
        self.finish()

    def summary(self):
        survived = sum(1 for _, kept in self.near_kill if kept)
        lines = [
            f"trials: {self.trials_done} of {self.options.trials} (seed {self.options.seed})",
            f"rows checked: {self.rows_checked}",
            f"rows lost: {len(self.lost)}",
            f"duplicates: {len(self.duplicates)} (moves with more than one row)",
            f"extra rows: {len(self.extra)} (rows of no move)",
            f"malformed rows: {len(self.malformed)}",
            f"moves within {DUE_BEFORE_KILL} s of a kill: {len(self.near_kill)}, "
            f"survived: {survived}",
        ]
        for edge in ("ON", "OFF"):
            for low, high in ((0.0, 0.05), (0.05, DUE_BEFORE_KILL)):
                chosen = [kept for move, kept in self.near_kill
                          if move.edge == edge and low <= max(move.to_kill, 0.0) < high]
                lines.append(f"    {edge:3} {low:.2f}-{high:.2f} s before the kill: "
                             f"{sum(chosen)} of {len(chosen)} survived")
        if self.end_problems:
            lines.append("saved record: " + "; ".join(self.end_problems))
        elif self.finished:
            lines.append("saved record: the header and the rows, no journal left")
        else:
            lines.append("saved record: not reached")
        return lines

    def failed(self):
        return bool(self.lost or self.duplicates or self.extra or self.malformed
                    or self.end_problems or not self.finished)


# --- Setting up ---------------------------------------------------------------------


def parse_options():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("build_dir", help="a build folder with program/pavlune and the "
                        "locate tool tests/e2e/pavlune_e2e_locate")
    parser.add_argument("--trials", type=int, default=200, help="kills (default 200)")
    parser.add_argument("--seed", type=int, default=None, help="the random seed (default: "
                        "from the clock; printed, so that a run's plan can be repeated)")
    parser.add_argument("--time-limit", type=int, default=None, help="seconds before the "
                        "watchdog stops the run (default 120 + 20 per trial)")
    parser.add_argument("--keep", action="store_true", help="keep the session's files")
    options = parser.parse_args()
    options.build_dir = os.path.abspath(options.build_dir)
    if options.seed is None:
        options.seed = int(time.time()) % 1000000
    if options.time_limit is None:
        options.time_limit = 120 + 20 * options.trials
    if options.trials < 1:
        parser.error("--trials must be at least 1")
    return options


def isolate_environment(work):
    """A home and XDG folders of the soak's own; nothing of the user's is read."""
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                 "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_DATA_DIRS",
                 "XDG_CONFIG_DIRS"):
        os.environ.pop(name, None)
    os.environ.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_RUNTIME_DIR": runtime,
        # 24-hour stamps, HH:MM:SS.hh; Qt on the X server.
        "LC_ALL": "C.UTF-8",
        "QT_QPA_PLATFORM": "xcb",
    })


def make_work_folder():
    work = tempfile.mkdtemp(prefix="pavlune-soak.")
    # Paths are typed into the file dialog key by key.
    if not re.fullmatch(r"[A-Za-z0-9/._-]+", work):
        os.rmdir(work)
        raise Failure(f"the temporary folder {work} holds characters that cannot be typed; "
                      "set TMPDIR")
    return work


def check_build(build_dir):
    for part in ("program/pavlune", "program/PavluneHelp.txt", "program/Pavlune.project",
                 "tests/e2e/pavlune_e2e_locate"):
        if not os.path.isfile(os.path.join(build_dir, part)):
            raise Failure(f"{os.path.join(build_dir, part)} is missing: build {build_dir} "
                          "with its tests first")
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xset"):
        if shutil.which(tool) is None:
            raise Failure(f"{tool} is missing: tools/kill-soak.sh installs it")


def on_watchdog(signum, frame):
    raise Hang("the watchdog's time ran out: something hangs")


def soak(options, work):
    """Sets up the X server, runs the soak, prints the figures; true when it passed."""
    x_log = open(os.path.join(work, "x.log"), "ab")
    xvfb = openbox = None
    runner = Soak(options, work)
    try:
        xvfb = start_xvfb(x_log)
        openbox = start_openbox(x_log)
        set_auto_repeat()
        runner.main_size, runner.places = measure_controls(
            os.path.join(options.build_dir, "tests", "e2e", "pavlune_e2e_locate"),
            os.path.join(work, "locate"))
        print(f"kill soak: {options.trials} trials on display {os.environ['DISPLAY']}, "
              f"seed {options.seed}, files in {work}", flush=True)
        runner.run()
    except Failure as error:
        runner.note(f"FAIL: {error}")
        print(f"kill soak: FAIL: {error}", file=sys.stderr)
        return False
    finally:
        signal.alarm(0)
        if runner.program is not None and runner.program.poll() is None:
            os.kill(runner.program.pid, signal.SIGKILL)
            runner.program.wait(timeout=10)
        stop_process(openbox)
        stop_process(xvfb)
        for line in runner.summary():
            print(f"kill soak: {line}")
    return not runner.failed()


def main():
    options = parse_options()
    try:
        check_build(options.build_dir)
        work = make_work_folder()
    except Failure as error:
        print(f"kill soak: {error}", file=sys.stderr)
        return 1
    isolate_environment(work)
    signal.signal(signal.SIGALRM, on_watchdog)
    signal.alarm(options.time_limit)
    passed = soak(options, work)
    if passed and not options.keep:
        shutil.rmtree(work)
    else:
        print(f"kill soak: {'passed' if passed else 'FAILED'}; the session's files are in {work}",
              file=sys.stderr if not passed else sys.stdout)
    if passed:
        print("kill soak: passed")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
