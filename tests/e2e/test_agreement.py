# SPDX-License-Identifier: MIT
"""Agreement of two observers' records from the command line: the worked
example of the README and the help file to the byte, and random sessions
against scikit-learn's kappa on unit codes built here from the rows."""

import collections
import csv
import io
import os
import random
import re
import subprocess
from pathlib import Path

import pytest
from sklearn.metrics import accuracy_score, cohen_kappa_score

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLE = SOURCE_DIR / "tests" / "data" / "agreement"
HEADER = "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction"
DAY = 8640000  # hundredths


def run_agreement(build_dir, work, *arguments):
    """`pavlune --agreement ...` as a shell runs it: no display, a home of its
    own, the C locale's 24-hour stamps; it must leave its folder as it was."""
    home = work / "home"
    runtime = home / "runtime"
    runtime.mkdir(parents=True, mode=0o700, exist_ok=True)
    folder = work / "started-in"
    folder.mkdir(exist_ok=True)
    environment = {
        name: value
        for name, value in os.environ.items()
        if not name.startswith(("QT_", "XDG_", "PAVLUNE_"))
        and name not in ("DISPLAY", "WAYLAND_DISPLAY")
    }
    environment.update(
        HOME=str(home),
        XDG_CONFIG_HOME=str(home / ".config"),
        XDG_DATA_HOME=str(home / ".local/share"),
        XDG_RUNTIME_DIR=str(runtime),
        LC_ALL="C.UTF-8",
    )
    finished = subprocess.run(
        [str(build_dir / "program" / "pavlune"), "--agreement", *map(str, arguments)],
        cwd=folder, env=environment, capture_output=True, timeout=120, check=False,
    )  # fmt: skip
    assert list(folder.iterdir()) == [], "pavlune --agreement wrote into the folder it ran in"
    return finished


@pytest.mark.parametrize(
    "settings",
    [(), ("--unit", "1", "--interval", "10", "--tolerance", "2")],
    ids=["defaults", "defaults-given"],
)
def test_worked_example_gives_the_documented_table(build_dir, work, settings):
    finished = run_agreement(
        build_dir, work, EXAMPLE / "first.txt", EXAMPLE / "second.txt", *settings
    )
    assert finished.returncode == 0, finished.stderr.decode(errors="replace")
    assert finished.stderr == b""
    assert finished.stdout == (EXAMPLE / "expected.csv").read_bytes()


def test_documents_show_the_worked_example_as_the_program_prints_it():
    """The README shows the table whole; the help file quotes its figures."""
    table = (EXAMPLE / "expected.csv").read_bytes().decode("utf-8")
    readme = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    blocks = re.findall(r"```csv\n(measure,key,value\n.*?)```", readme, re.S)
    assert blocks == [table.replace("\r\n", "\n")], "the README's example table is not expected.csv"

    help_text = (SOURCE_DIR / "program" / "PavluneHelp.txt").read_bytes().decode("utf-8")
    figures = collections.defaultdict(list)
    for row in csv.DictReader(io.StringIO(table, newline="")):
        if row["key"] and row["measure"] != "confusion_units":
            value = row["value"] or "-"
            figures[row["key"]].append(f"{float(value):.2f}" if "." in value else value)
    # The help file's tables of the example: a row a key, its figures in the
    # table's order, rounded to 2 decimals, "-" where undefined.
    shown = collections.defaultdict(list)
    for key, values in re.findall(r"^ +([A-Z]) +([-0-9. ]+?) *\r$", help_text, re.M):
        shown[key].extend(values.split())
    assert shown == figures, "the help file's example figures are not expected.csv's"
    kappa = next(row for row in csv.reader(io.StringIO(table, newline="")) if row[0] == "kappa")
    overall = f"kappa {float(kappa[2]):.2f}"
    assert overall in help_text, "the help file's overall kappa"


# Random sessions: two observers of the same session, the second shifting,
# missing, recoding and adding bouts.

HELD_KEYS = "ADKS"
TAPPED_KEY = "Z"  # pressed only: onsets without bouts
ACTIONS = {"A": "Approaches", "D": "Schaut zur Tür", "K": "Kicks", "S": "Sits", "Z": "Zaps"}


def stamp(moment):
    hundredths = moment % DAY
    seconds, hundredths = divmod(hundredths, 100)
    return "%02d:%02d:%02d.%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60, hundredths)


def record_bytes(bouts, taps):
    """A record file as "Save Record" writes it: bouts (key, start, end) give
    an ON and an OFF row, taps (key, moment) an ON row alone."""
    rows = []
    for key, start, end in bouts:
        rows.append((start, key, "0", "ON"))
        rows.append((end, key, str(end - start), "OFF"))
    rows.extend((moment, key, "0", "ON") for key, moment in taps)
    rows.sort(key=lambda row: row[0])
    lines = [HEADER] + [
        f"{key}/{stamp(moment)}\t{stamp(moment)}\t{diff}\t{edge}\t{ACTIONS[key]}"
        for moment, key, diff, edge in rows
    ]
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def without_overlaps(bouts):
    """A key is held or not: of a key's bouts that overlap, the earlier stays."""
    kept = []
    last_end = {}
    for key, start, end in sorted(bouts, key=lambda bout: bout[1]):
        if start > last_end.get(key, -1):
            kept.append((key, start, end))
            last_end[key] = end
    return kept


def random_session(seed, begin):
    rng = random.Random(seed)
    length = 12 * 60 * 100
    first_bouts = []
    for key in HELD_KEYS:
        moment = begin + rng.randint(0, 3000)
        while moment < begin + length:
            hold = rng.randint(20, 1500)
            first_bouts.append((key, moment, moment + hold))
            moment += hold + rng.randint(1, 2500)
    first_taps = [(TAPPED_KEY, begin + rng.randint(0, length)) for _ in range(25)]

    second_bouts = []
    for key, start, end in first_bouts:
        chance = rng.random()
        if chance < 0.1:
            continue  # missed
        if chance < 0.18:
            key = rng.choice(HELD_KEYS.replace(key, ""))  # coded with another key
        start += round(rng.gauss(0, 60))
        end = max(start + 10, end + round(rng.gauss(0, 80)))
        second_bouts.append((key, start, end))
    for _ in range(12):  # extra
        start = begin + rng.randint(0, length)
        second_bouts.append((rng.choice(HELD_KEYS), start, start + rng.randint(20, 800)))
    second_taps = [
        (key, moment + round(rng.gauss(0, 120)))
        for key, moment in first_taps
        if rng.random() < 0.85
    ] + [(TAPPED_KEY, begin + rng.randint(0, length)) for _ in range(4)]
    return (record_bytes(without_overlaps(first_bouts), first_taps),
            record_bytes(without_overlaps(second_bouts), second_taps))  # fmt: skip


def record_rows(data):
    """(key, is ON, moment) of each row of a record file; a row earlier than
    the row before it has crossed midnight."""
    rows = []
    day = 0
    for line in data.decode("utf-8").split("\r\n")[1:-1]:
        fields = line.split("\t")
        hours, minutes, seconds = fields[1].split(":")
        moment = (int(hours) * 3600 + int(minutes) * 60) * 100 + round(float(seconds) * 100)
        if rows and moment + day < rows[-1][2]:
            day += DAY
        rows.append((fields[0][0], fields[3] == "ON", moment + day))
    return rows


def record_bouts(rows):
    """Each ON row with the next OFF row of its key: (key, start, end)."""
    bouts = []
    for index, (key, on, start) in enumerate(rows):
        if on:
            end = next((moment for other, is_on, moment in rows[index + 1:]
                        if other == key and not is_on), None)  # fmt: skip
            if end is not None:
                bouts.append((key, start, end))
    return bouts


def unit_codes(bouts, keys, start, units, unit):
    """Each unit's code: the keys whose bouts hold its middle, or "none"."""
    codes = []
    for index in range(units):
        middle_twice = 2 * start + (2 * index + 1) * unit
        held = {key for key, begin, end in bouts if 2 * begin <= middle_twice < 2 * end}
        codes.append("+".join(key for key in keys if key in held) or "none")
    return codes


def kappa_or_none(first, second):
    """scikit-learn's kappa; none where both records give the one same code."""
    if len(set(first) | set(second)) == 1:
        return None
    return cohen_kappa_score(first, second)


@pytest.mark.parametrize(
    "seed, begin",
    [(1, (10 * 3600 + 4 * 60) * 100), (2, (15 * 3600 + 30 * 60 + 7) * 100 + 31),
     (3, (23 * 3600 + 53 * 60) * 100 + 5)],
    ids=["morning", "afternoon", "across-midnight"],
)  # fmt: skip
def test_kappa_equals_scikit_learns_on_the_same_unit_codes(build_dir, work, seed, begin):
    unit = 50  # hundredths
    records = []
    for name, data in zip(("first.txt", "second.txt"), random_session(seed, begin)):
        (work / name).write_bytes(data)
        records.append(record_rows(data))
    assert all(200 <= len(rows) <= 600 for rows in records)
    finished = run_agreement(
        build_dir, work, work / "first.txt", work / "second.txt", "--unit", "0.5"
    )
    assert finished.returncode == 0, finished.stderr.decode(errors="replace")
    table = list(csv.DictReader(io.StringIO(finished.stdout.decode("utf-8"), newline="")))
    figures = {(row["measure"], row["key"]): row["value"] for row in table}

    start = min(rows[0][2] for rows in records)
    end = max(rows[-1][2] for rows in records)
    units = -(-(end - start) // unit)
    keys = sorted({key for rows in records for key, on, _ in rows if on})
    assert keys == sorted(HELD_KEYS + TAPPED_KEY)
    assert figures[("span_seconds", "")] == f"{(end - start) / 100:.2f}"
    assert int(figures[("units", "")]) == units
    first, second = (unit_codes(record_bouts(rows), keys, start, units, unit) for rows in records)

    def assert_figure(measure, key, expected):
        value = figures[(measure, key)]
        if expected is None:
            assert value == "", f"{measure} of {key or 'the span'} should be undefined"
        else:
            assert float(value) == pytest.approx(
                expected, abs=5e-5
            ), f"{measure} of {key or 'the span'}"

    assert_figure("kappa", "", kappa_or_none(first, second))
    assert_figure("agreement", "", accuracy_score(first, second))
    confusion = {
        row["key"]: int(row["value"]) for row in table if row["measure"] == "confusion_units"
    }
    assert confusion == {
        f"{a}/{b}": count for (a, b), count in collections.Counter(zip(first, second)).items()
    }
    for key in keys:
        held_first = [key in code.split("+") for code in first]
        held_second = [key in code.split("+") for code in second]
        assert_figure("kappa", key, kappa_or_none(held_first, held_second))
        assert_figure("agreement", key, accuracy_score(held_first, held_second))
    # Keys only tapped are never held: their kappa is undefined.
    assert figures[("kappa", TAPPED_KEY)] == ""
