#!/usr/bin/env python3
"""Checks docs/architecture.md's table of libraries against the CMake lists.

Fails when a target that src/ builds is in no row of the table, when a row
names a target that no list builds or puts it in another folder, when a
row's "Uses" leaves out a project library that one of its targets links,
or when a target links a library of a row below its own (the table lists
the libraries lowest first).

Usage: architecture_table.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from targets import read_lists  # noqa: E402

HEADING = "| Library | Folder | Uses | What it is |"
ROW = re.compile(r"^\| (.+?) \| `([^`]+)` \| (.+?) \| .+ \|$")
NAME = re.compile(r"`([a-z_]+)`")
WORD = re.compile(r"[a-z_0-9]+")


def table_rows(page):
    """(targets, folder, uses) of each row of the libraries' table."""
    lines = page.read_text().splitlines()
    start = lines.index(HEADING) + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        match = ROW.match(line)
        if match is None:
            raise SystemExit(f"architecture_table: cannot read the row {line!r}")
        rows.append((NAME.findall(match.group(1)), match.group(2),
                     set(WORD.findall(match.group(3)))))
    return rows


def short_name(target):
    return target.removeprefix("kelvanor_")


def main():
    root = Path(sys.argv[1]).resolve()
    targets, _ = read_lists(root)
    built = {name: t for name, t in targets.items()
             if root / "src" in t.folder.parents}
    status = 0

    def fail(message):
        nonlocal status
        print(f"architecture_table: {message}")
        status = 1

    row_of = {}
    rows = table_rows(root / "docs" / "architecture.md")
    for index, (names, folder, _) in enumerate(rows):
        for name in names:
            target = built.get(name)
            if target is None:
                fail(f"the table names {name}, which no CMake list of src/ builds")
                continue
            row_of[name] = index
            if target.folder != root / folder:
                fail(f"{name} is built in "
                     f"{target.folder.relative_to(root)}, the table says {folder}")
    for name in sorted(set(built) - set(row_of)):
        fail(f"{name} ({built[name].folder.relative_to(root)}) is in no row "
             "of the table")
    for name, index in row_of.items():
        uses = rows[index][2]
        for link in dict.fromkeys(built[name].links):
            # A row's own targets are named in it already.
            if link not in built or row_of.get(link) == index:
                continue
            if short_name(link) not in uses:
                fail(f"{name} links {link}, which its row's \"Uses\" does not "
                     f"name ({short_name(link)})")
            if row_of.get(link, len(rows)) > index:
                fail(f"{name} links {link}, whose row is below its own")
    return status


if __name__ == "__main__":
    sys.exit(main())
