#!/usr/bin/env python3
"""Every Russian text of the program is written in texts/, once: no string of the program's code outside
it holds a Cyrillic letter, and no text of the catalogue is written twice. Usage: texts_home.py SOURCE_DIR"""
import os
import re
import sys

CODE = ("rules", "files", "pictures", "records", "common", "help_viewer", "window")
# Not texts: each colour's names are among its facts in the colour table, and the keyboard's layout
# maps Russian letters to their keys.
FACTS = {"pictures/colour_table.h", "window/form/menu_letters.cpp"}
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
CYRILLIC = re.compile("[\u0400-\u04ff]")


def code_lines(text):
    """The lines of a C++ file with their comments blanked (strings kept)."""
    out, block = [], False
    for line in text.splitlines():
        kept, i = [], 0
        while i < len(line):
            if block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    block, i = False, end + 2
            elif line.startswith("//", i):
                break
            elif line.startswith("/*", i):
                block, i = True, i + 2
            elif line[i] == '"':
                m = LITERAL.match(line, i)
                end = m.end() if m else len(line)
                kept.append(line[i:end])
                i = end
            else:
                kept.append(line[i])
                i += 1
        out.append("".join(kept))
    return out


def sources(top, rooms):
    for room in rooms:
        for folder, _, names in os.walk(os.path.join(top, room)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, top), open(path, encoding="utf-8").read()
    if rooms is CODE:
        yield "main.cpp", open(os.path.join(top, "main.cpp"), encoding="utf-8").read()


def main():
    top, failed = sys.argv[1], False
    for path, text in sources(top, CODE):
        if path in FACTS:
            continue
        for number, line in enumerate(code_lines(text), 1):
            for m in LITERAL.finditer(line):
                if CYRILLIC.search(m.group(1)):
                    print(f"{path}:{number}: a Russian text outside texts/: \"{m.group(1)}\"")
                    failed = True
    seen = {}
    for path, text in sources(top, ("texts",)):
        for number, line in enumerate(code_lines(text), 1):
            for m in LITERAL.finditer(line):
                if CYRILLIC.search(m.group(1)):
                    if m.group(1) in seen:
                        print(f"{path}:{number}: written twice, first at {seen[m.group(1)]}: \"{m.group(1)}\"")
                        failed = True
                    seen.setdefault(m.group(1), f"{path}:{number}")
    if not failed:
        print("every Russian text of the program stands in texts/, once")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
