#!/usr/bin/env python3
"""Every #include between the program's rooms points down the house: no room includes one above it,
and the rooms' own graph has no circle. Usage: include_arrows.py SOURCE_DIR"""
import os
import re
import sys

# Each room and the rooms it may include, from the bottom of the house up. window/version.h is the
# generated version, a leaf of its own.
ALLOWED = {
    "texts": [],
    "rules": [],
    "files": ["texts"],
    "pictures": ["rules", "texts"],
    "records": ["rules", "files", "texts"],
    "common": ["pictures", "files", "texts"],
    "help_viewer": ["common", "files", "texts"],
    "window/version.h": [],
    "window/process": ["texts"],
    "window/toolkit": ["common", "texts"],
    "window/presentation": ["rules", "pictures", "common", "files", "texts"],
    "window/game_end": ["window/toolkit", "records", "rules", "common", "texts"],
    "window/form": ["window/game_end", "window/presentation", "window/toolkit", "window/process", "records",
                    "rules", "pictures", "common", "files", "texts", "window/version.h"],
    "window/app": ["window/form", "window/presentation", "window/toolkit", "window/process", "records", "rules",
                   "pictures", "common", "files", "texts", "window/version.h"],
    "main.cpp": ["window/app", "window/presentation", "window/process"],
}
CODE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(path):
    """The room a source path (relative to the top) belongs to, or None outside the program."""
    if path in ("main.cpp", "window/version.h", "window/version.h.in"):
        return "window/version.h" if path.startswith("window/version") else path
    parts = path.split("/")
    if parts[0] == "window" and len(parts) > 2:
        return "window/" + parts[1]
    return parts[0] if parts[0] in ALLOWED else None


def circles(graph):
    """The rooms that stand in a circle of the allowed graph itself."""
    state, found = {}, []

    def visit(room, trail):
        state[room] = "open"
        for below in graph[room]:
            if state.get(below) == "open":
                found.append(trail[trail.index(below):] + [below])
            elif below not in state:
                visit(below, trail + [below])
        state[room] = "done"

    for room in graph:
        if room not in state:
            visit(room, [room])
    return found


def wrong_arrows(top):
    """(file, include, why) for every include that leaves its room other than downwards."""
    wrong = []
    for folder, _, names in os.walk(top):
        rel_folder = os.path.relpath(folder, top)
        if rel_folder.split(os.sep)[0] in ("tests", "bench", "fuzz", "assets", "build") or rel_folder.startswith("build"):
            continue
        for name in names:
            if not name.endswith(CODE_SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(rel_folder, name))
            room = room_of(path)
            if room is None:
                continue
            with open(os.path.join(top, path), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if "/" not in included:
                    included = os.path.normpath(os.path.join(os.path.dirname(path), included))
                target = room_of(included)
                if target is None or target == room:
                    continue
                if target not in ALLOWED[room]:
                    wrong.append((path, included, f"{room} may not include {target}"))
    return wrong


def unknown_rooms(top):
    """Folders of program code that the table above leaves out."""
    outside = ("tests", "bench", "fuzz", "assets", "packaging", "debian", "scripts")
    rooms = []
    for d in sorted(os.listdir(top)):
        if d.startswith((".", "build")) or d in outside or not os.path.isdir(os.path.join(top, d)):
            continue
        if d == "window":
            rooms += [f"window/{w}" for w in sorted(os.listdir(os.path.join(top, d)))
                      if os.path.isdir(os.path.join(top, d, w))]
        elif any(n.endswith(CODE_SUFFIXES) for n in os.listdir(os.path.join(top, d))):
            rooms.append(d)
    return [r for r in rooms if r not in ALLOWED]


def main():
    top = sys.argv[1]
    failed = False
    for circle in circles(ALLOWED):
        print("a circle among the rooms: " + " -> ".join(circle))
        failed = True
    for path, included, why in wrong_arrows(top):
        print(f"{path}: #include \"{included}\": {why}")
        failed = True
    for room in unknown_rooms(top):
        print(f"{room}/: a room the house does not know; give it its place in ALLOWED")
        failed = True
    if not failed:
        print("every include points down the house")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
