#!/usr/bin/python3
"""Prints where the running program has its menu titles and board cells, as its accessibility tree
(AT-SPI) tells them, relative to the top-left of its main window, as shell assignments:
  layout_menu_h        the height of the menu bar (the board area starts below it)
  layout_title_dx/dy   the centres of the menu titles "Игра", "Параметры", "Справка"
  layout_cell_dx/dy    the centres of the 81 cells, row by row
Usage: layout.py PID
"""
import sys
import time

import pyatspi

from atspi_tree import children, find_all

TITLES = ["Игра", "Параметры", "Справка"]


def fail(message):
    print("layout: " + message, file=sys.stderr, flush=True)
    sys.exit(1)


def find_board(root, depth=0):
    """The board: the object named «Поле» that holds the 81 cells, whatever role it is exposed as."""
    if root is None or depth > 8:
        return None
    try:
        if root.name == "Поле" and root.childCount == 81:
            return root
    except Exception:
        return None
    for c in children(root):
        found = find_board(c, depth + 1)
        if found is not None:
            return found
    return None


def application(pid):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        for app in children(pyatspi.Registry.getDesktop(0)):
            try:
                if app is not None and app.get_process_id() == pid:
                    frames = find_all(app, "frame")
                    if frames and find_board(frames[0]) is not None:
                        return frames[0]
            except Exception:
                pass
        time.sleep(0.1)
    fail("process %d shows no window with a board on the accessibility bus" % pid)


def extents(acc):
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def centre(acc, origin):
    e = extents(acc)
    return e.x + e.width // 2 - origin.x, e.y + e.height // 2 - origin.y


frame = application(int(sys.argv[1]))
origin = extents(frame)
bars = find_all(frame, "menu bar")
if not bars:
    fail("no menu bar")
titles = {m.name: m for m in children(bars[0])}
if any(t not in titles for t in TITLES):
    fail("the menu bar holds %s" % sorted(titles))
table = find_board(frame)
if table is None:
    fail("the board is gone from the accessibility tree")
bar = extents(bars[0])
spots = [centre(titles[t], origin) for t in TITLES]
cells = [centre(table.getChildAtIndex(k), origin) for k in range(81)]
print("layout_menu_h=%d" % (bar.y + bar.height - origin.y))
print("layout_title_dx=(%s)" % " ".join(str(x) for x, _ in spots))
print("layout_title_dy=(%s)" % " ".join(str(y) for _, y in spots))
print("layout_cell_dx=(%s)" % " ".join(str(x) for x, _ in cells))
print("layout_cell_dy=(%s)" % " ".join(str(y) for _, y in cells))
