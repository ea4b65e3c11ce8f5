#!/usr/bin/python3
"""Reads the running game's board from its accessibility tree (AT-SPI), where each cell is named
"ряд R, столбец C: пусто" or "... : <colour> шар".
Usage: board.py PID cells   prints the 81 cell names, one a line
       board.py PID move    prints "FROM_X FROM_Y TO_X TO_Y TO": the centres, on the screen, of a
                            ball and of an empty cell beside it (always reachable), and that cell's index
"""
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.getcwd(), "tests", "support"))
from atspi_tree import children, find_all  # noqa: E402


def board_of(pid):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        for app in children(pyatspi.Registry.getDesktop(0)):
            try:
                if app is None or app.get_process_id() != pid:
                    continue
                for frame in find_all(app, "frame"):
                    for acc in find_all(frame, "panel") + find_all(frame, "table"):
                        if acc.name == "Поле" and acc.childCount == 81:
                            return acc
            except Exception:
                pass
        time.sleep(0.1)
    sys.exit("process %d shows no board on the accessibility bus" % pid)


board = board_of(int(sys.argv[1]))
cells = [board.getChildAtIndex(k) for k in range(81)]
names = [c.name for c in cells]
if sys.argv[2] == "cells":
    print("\n".join(names))
    sys.exit(0)
empty = [n.endswith(": пусто") for n in names]
for k in range(81):
    if empty[k]:
        continue
    r, c = divmod(k, 9)
    for rr, cc in ((r, c + 1), (r, c - 1), (r + 1, c), (r - 1, c)):
        if 0 <= rr < 9 and 0 <= cc < 9 and empty[rr * 9 + cc]:
            spots = []
            for acc in (cells[k], cells[rr * 9 + cc]):
                e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                spots += [e.x + e.width // 2, e.y + e.height // 2]
            print(*spots, rr * 9 + cc)
            sys.exit(0)
sys.exit("no ball has an empty cell beside it: %s" % names)
