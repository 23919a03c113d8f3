#!/usr/bin/env python3
"""Holds the code to the layers of docs/architecture.md: every `#include "..."` of the product's
sources must point down (or within its own folder) by the table below.

  python3 scripts/include_check.py [ROOT]           the check: exit 1 and a line per fault
  python3 scripts/include_check.py --graph [ROOT]   which folder includes which, with counts

A folder is a top-level folder, or instructor/NAME, tools/NAME, web/NAME and
platform/backends/NAME. tests/ and bench/ may include anything. Two more rules hold besides the
table: outside presenter/ only the headers at presenter/'s top are included (its public face),
and nothing outside a tool's folder includes a file of tools/.
"""
import os
import re
import sys
from collections import Counter

# What each folder may include besides itself. Keep this table and docs/architecture.md alike.
PLATFORM = ["platform"]
LIBRARIES = ["lesson", "screens", "shared", "programs"] + PLATFORM
BACKENDS = ["platform/backends/headless", "platform/backends/host", "platform/backends/png",
            "platform/backends/serial", "platform/backends/terminal", "platform/backends/window"]
ALLOWED = {
    "platform": [],
    "platform/backends/headless": PLATFORM,
    "platform/backends/png": PLATFORM,
    "platform/backends/serial": PLATFORM,
    "platform/backends/window": PLATFORM + ["platform/backends/png"],
    "platform/backends/terminal": PLATFORM + ["platform/backends/png"],
    "platform/backends/host": PLATFORM + ["platform/backends/terminal", "platform/backends/window",
                                          "platform/backends/serial"],
    "shared": PLATFORM,
    "lesson": ["shared"] + PLATFORM,
    "screens": ["shared"] + PLATFORM,
    "programs": PLATFORM,
    "presenter": ["lesson", "shared", "programs"] + PLATFORM,
    "frontend": ["screens", "lesson", "shared", "programs"] + PLATFORM,
    "instructor/common": ["screens", "shared"] + PLATFORM,
    "instructor/reporter": ["instructor/common"] + LIBRARIES,
    "instructor/preparer": ["instructor/common", "presenter"] + LIBRARIES,
    "instructor/author": ["instructor/common", "presenter"] + LIBRARIES,
}
# The programs build their PC from the real backends in main.cpp; tools and the web classroom
# are programs over any library and backend, and the presenter's face.
MAIN_ONLY = ["frontend", "presenter", "instructor/reporter", "instructor/preparer", "instructor/author"]
PROGRAM_ANYWHERE = LIBRARIES + BACKENDS + ["presenter"]

SOURCE_SUFFIXES = (".cpp", ".h")
SKIPPED = {"build", ".git", "node_modules"}
UNCHECKED = {"tests", "bench"}


def folder_of(path):
    parts = path.split("/")
    if len(parts) == 1:
        return ""
    if parts[0] == "platform" and len(parts) > 3 and parts[1] == "backends":
        return "/".join(parts[:3])
    if parts[0] in ("instructor", "tools", "web") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def allowed_for(folder, is_main):
    if folder in ALLOWED:
        allowed = list(ALLOWED[folder])
        if folder in MAIN_ONLY and is_main:
            allowed += BACKENDS
        return allowed
    if folder.startswith(("tools/", "web/")):
        return PROGRAM_ANYWHERE
    return None


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not os.path.isfile(os.path.join(root, target)):
                near = os.path.normpath(os.path.join(os.path.dirname(path), target))
                if not os.path.isfile(os.path.join(root, near)):
                    continue  # generated at build time, or a system header in quotes
                target = near.replace(os.sep, "/")
            yield number, target


def faults(root):
    for path in sources(root):
        source = folder_of(path)
        if source in UNCHECKED or source == "":
            continue
        allowed = allowed_for(source, os.path.basename(path) == "main.cpp")
        for number, target in includes(root, path):
            into = folder_of(target)
            where = f"{path}: {target}"
            if into == source:
                continue
            if allowed is None:
                yield where, f"{source}/ is not in the table of docs/architecture.md"
            elif into not in allowed:
                yield where, f"{source}/ may not include {into}/"
            elif into == "presenter" and target.count("/") != 1:
                yield where, "outside presenter/ only the headers at its top are included"
            elif into.startswith("tools/"):
                yield where, "nothing outside a tool's folder includes it"


def graph(root):
    counts = Counter()
    for path in sources(root):
        source = folder_of(path)
        if source == "":
            continue
        for _, target in includes(root, path):
            into = folder_of(target)
            if into != source:
                counts[(source, into)] += 1
    return counts


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    if "--graph" in argv:
        for (source, into), count in sorted(graph(root).items()):
            print(f"{source} -> {into}: {count}")
        return 0
    found = list(faults(root))
    for where, why in found:
        print(f"{where}: {why}")
    if found:
        print(f"{len(found)} includes against docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
