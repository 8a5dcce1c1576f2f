#!/usr/bin/env python3
"""Checks the build's lists against the files they name.

Fails when a C++ source of the tree is in no CMake list (so it is never
built, and its tests never run), or when a target links one of the
project's libraries although none of its files includes a header of it.

Usage: targets.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
from pathlib import Path

TREES = ("src", "tests", "bench", "fuzz", "tools")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
COMMAND = re.compile(r"\b([A-Za-z_]+)\s*\(([^()]*)\)", re.DOTALL)
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "PUBLIC", "PRIVATE", "INTERFACE"}


def tracked_sources(root):
    """The .cc files of the tree: those git tracks, or all in a tarball."""
    try:
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "--", *TREES],
            check=True, capture_output=True, text=True).stdout.split()
        return [root / name for name in listed if name.endswith(".cc")]
    except (OSError, subprocess.CalledProcessError):
        return [path for tree in TREES for path in (root / tree).rglob("*.cc")]


def tokens(arguments):
    text = re.sub(r"#[^\n]*", "", arguments)
    return text.split()


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.sources = []
        self.links = []


def read_lists(root):
    """Every target of every CMakeLists.txt, with its sources and links."""
    targets = {}
    named = set()
    for tree in TREES:
        for cmake_list in sorted((root / tree).rglob("CMakeLists.txt")):
            folder = cmake_list.parent
            for command, arguments in COMMAND.findall(cmake_list.read_text()):
                words = tokens(arguments)
                if not words:
                    continue
                files = [folder / w for w in words if w.endswith(".cc")]
                named.update(path.resolve() for path in files)
                if command in ("add_library", "add_executable"):
                    target = targets.setdefault(words[0], Target(words[0], folder))
                    target.sources += files
                elif command == "kelvanor_add_test":
                    target = targets.setdefault(words[0], Target(words[0], folder))
                    target.sources += files
                    if "LIBS" in words:
                        target.links += words[words.index("LIBS") + 1:]
                elif command == "kelvanor_add_fuzzer":
                    source = folder / (words[0] + ".cc")
                    named.add(source.resolve())
                    target = targets.setdefault(words[0], Target(words[0], folder))
                    target.sources.append(source)
                    target.links += words[1:]
                elif command == "target_link_libraries" and words[0] in targets:
                    targets[words[0]].links += [
                        w for w in words[1:] if w not in KEYWORDS]
    return targets, named


def headers_of(library):
    """The headers that belong to a library: those of its sources, and the
    header-only ones of its folder."""
    folder = library.folder
    stems = {source.stem for source in library.sources}
    headers = set()
    for header in folder.glob("*.h"):
        if header.stem in stems or not (folder / (header.stem + ".cc")).exists():
            headers.add(header.resolve())
    return headers


def included_by(target, root):
    """The project headers that the target's own files include: its
    sources, its headers, and the test helpers those include."""
    roots = (root / "src", root / "tests", target.folder)
    pending = list(target.sources) + list(headers_of(target))
    seen, included = set(), set()
    while pending:
        path = pending.pop()
        if path in seen or not path.exists():
            continue
        seen.add(path)
        for name in INCLUDE.findall(path.read_text()):
            for base in roots + (path.parent,):
                header = (base / name).resolve()
                if header.exists():
                    included.add(header)
                    # Test helpers are part of the test that includes them.
                    if root / "tests" in header.parents:
                        pending.append(header)
                    break
    return included


def main():
    root = Path(sys.argv[1]).resolve()
    targets, named = read_lists(root)
    status = 0
    for source in sorted(tracked_sources(root)):
        if source.resolve() not in named:
            print(f"targets: {source.relative_to(root)} is in no CMake list")
            status = 1
    libraries = {name: t for name, t in targets.items()
                 if name.startswith("kelvanor_") and root / "src" in t.folder.parents}
    for target in targets.values():
        included = included_by(target, root)
        for link in dict.fromkeys(target.links):
            library = libraries.get(link)
            if library is None or library is target:
                continue
            if not headers_of(library) & included:
                print(f"targets: {target.name} links {link}, but no file of it "
                      f"includes a header of {link}")
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
