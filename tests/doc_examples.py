#!/usr/bin/env python3
"""Runs the command-line examples of the README and docs/ and compares what
the program prints with what the page shows.

An example is a line "$ COMMAND" in a fenced block (continued on the next
line while it ends with "|" or "\\"), followed by what it prints, standard
output and standard error together, up to the next "$ " or the end of the
block. The command runs in bash, in a scratch directory, with the built
program first on the PATH. An example that calls a program this machine
lacks (jq) is skipped and named.

Usage: doc_examples.py SOURCE_DIR PROGRAM
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

PAGES = ("README.md", "docs/*.md")
TOOLS = ("jq",)


def examples(page):
    """(line number, command, expected lines) of each example of the page."""
    lines = page.read_text().splitlines()
    found, in_block, i = [], False, 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            in_block = not in_block
        elif in_block and line.startswith("$ "):
            start, command = i + 1, line[2:]
            while command.rstrip().endswith(("|", "\\")):
                i += 1
                command += "\n" + lines[i]
            expected = []
            while i + 1 < len(lines) and not lines[i + 1].startswith(("$ ", "```")):
                i += 1
                expected.append(lines[i])
            while expected and not expected[-1]:
                expected.pop()
            found.append((start, command, expected))
        i += 1
    return found


def main():
    root = Path(sys.argv[1]).resolve()
    program = Path(sys.argv[2]).resolve()
    environment = dict(os.environ, PATH=f"{program.parent}:{os.environ['PATH']}")
    pages = sorted(p for pattern in PAGES for p in root.glob(pattern))
    status, ran = 0, 0
    with tempfile.TemporaryDirectory() as scratch:
        for page in pages:
            for number, command, expected in examples(page):
                where = f"{page.relative_to(root)}:{number}"
                missing = [t for t in TOOLS
                           if re.search(rf"\b{t}\b", command) and not shutil.which(t)]
                if missing:
                    print(f"doc_examples: {where}: skipped, no {', '.join(missing)}")
                    continue
                run = subprocess.run(["bash", "-c", command + " 2>&1"],
                                     cwd=scratch, env=environment, text=True,
                                     capture_output=True, timeout=60)
                printed = run.stdout.rstrip("\n").split("\n")
                ran += 1
                if printed != expected:
                    status = 1
                    print(f"doc_examples: {where}: `{command}` prints")
                    print("\n".join("  " + line for line in printed))
                    print("where the page shows")
                    print("\n".join("  " + line for line in expected))
    print(f"doc_examples: {ran} examples run")
    return status if ran else 1


if __name__ == "__main__":
    sys.exit(main())
