#!/usr/bin/python3
"""Plays a whole game of the running program by keys alone, as a screen reader follows it.

Everything is read through the AT-SPI bus: the board is the table the program exposes, the
cursor is whatever object reports focus, a turn's news is the name of the notification object.
Usage: screen_reader_game.py WINDOW_ID SCREEN_CHECK SHOT_DIR
"""
import re
import subprocess
import sys
import time
from collections import deque

import pyatspi
from gi.repository import GLib

WIN, CHECKER, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
COLOURS = ["красный", "зелёный", "синий", "фиолетовый", "голубой", "коричневый", "жёлтый"]
CELL_NAME = re.compile(r"^ряд (\d), столбец (\d): (пусто|(\S+) шар)(, выбран)?$")
failures = 0
events = deque()


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def on_event(event):
    try:
        role = event.source.getRoleName()
        name = event.source.name
    except Exception:  # the object may be gone by now
        return
    events.append((event.type, event.detail1, role, name, event.source))


def pump(seconds):
    """Lets the events of the next `seconds` arrive."""
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.005)


def wait_for(predicate, seconds, what):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.pending():
            ctx.iteration(False)
        while events:
            e = events.popleft()
            if predicate(e):
                return e
        time.sleep(0.005)
    fail("no " + what + " within %.1f s" % seconds)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "0"] + list(names), check=True, timeout=10)


def find(root, role, name=None, depth=0):
    if root is None or depth > 8:
        return None
    try:
        if root.getRoleName() == role and (name is None or root.name == name):
            return root
        for i in range(root.childCount):
            found = find(root.getChildAtIndex(i), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "winzanbo":
                return app
        time.sleep(0.1)
    fail("the program is not on the accessibility bus")


def parse(name):
    m = CELL_NAME.match(name)
    if m is None:
        fail("a cell name out of form: %r" % name)
    colour = 0 if m.group(3) == "пусто" else COLOURS.index(m.group(4)) + 1
    return int(m.group(1)) - 1, int(m.group(2)) - 1, colour, m.group(5) is not None


def read_board(table):
    """The board as the accessibility tree reports it: a colour per cell, and the selected cell."""
    board, selected = [], -1
    t = table.queryTable()
    if t.nRows != 9 or t.nColumns != 9 or table.childCount != 81:
        fail("the board is not a 9 x 9 table")
    for k in range(81):
        cell = table.getChildAtIndex(k)
        if cell.getRoleName() != "table cell":
            fail("cell %d has the role %s" % (k, cell.getRoleName()))
        r, c, colour, sel = parse(cell.name)
        if (r, c) != (k // 9, k % 9) or (t.getRowAtIndex(k), t.getColumnAtIndex(k)) != (r, c):
            fail("cell %d says row %d column %d" % (k, r, c))
        board.append(colour)
        if sel:
            selected = k
    return board, selected


def screen_check(board, when, cursor=-1):
    """The same board on the screen: a screenshot, each cell matched to a sprite (the cell under
    the keyboard cursor carries its frame and matches none)."""
    ext = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = "%s/shot.png" % SHOTS
    subprocess.run(["import", "-window", "root", shot], check=True, timeout=20)
    out = subprocess.run([CHECKER, shot, str(ext.x - 8), str(ext.y - 80), "1"], capture_output=True,
                         text=True, timeout=20)
    shown = [int(s) for s in out.stdout.split()]
    if len(shown) != 81:
        fail("%s: screen_check said %r" % (when, out.stdout))
    if cursor >= 0:
        shown[cursor] = board[cursor]
    if shown != board:
        fail("%s: the screen shows %s, the tree says %s" % (when, shown, board))


def reachable(board, start):
    seen, todo = {start}, [start]
    while todo:
        k = todo.pop()
        r, c = divmod(k, 9)
        for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
            n = rr * 9 + cc
            if 0 <= rr < 9 and 0 <= cc < 9 and n not in seen and board[n] == 0:
                seen.add(n)
                todo.append(n)
    seen.discard(start)
    return seen


def choose_move(board, cursor):
    """The closest pair to walk: any ball, any empty cell it reaches."""
    def steps(a, b):
        return abs(a // 9 - b // 9) + abs(a % 9 - b % 9)
    best = None
    for f in range(81):
        if board[f] == 0:
            continue
        for t in reachable(board, f):
            cost = steps(cursor, f) + steps(f, t)
            if best is None or cost < best[0]:
                best = (cost, f, t)
    return best


def expect_focus(cell, board, selected):
    """The focus event of the last key: the table cell at the cursor, named after the board."""
    e = wait_for(lambda e: e[0].startswith("object:state-changed:focused") and e[1] == 1, 3,
                 "focus event for cell %d" % cell)
    _, _, role, name, source = e
    if role != "table cell":
        fail("the focused object is a %s (%r), not a table cell" % (role, name))
    idx = source.getIndexInParent()
    t = source.parent.queryTable()
    r, c = t.getRowAtIndex(idx), t.getColumnAtIndex(idx)
    if (r, c) != divmod(cell, 9):
        fail("focus on row %d column %d, the cursor is on %s" % (r, c, divmod(cell, 9)))
    if not source.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the focused cell does not report the focused state")
    pr, pc, colour, sel = parse(name)
    if (pr, pc) != (r, c) or colour != board[cell] or sel != (cell == selected):
        fail("focused cell named %r, the board holds %d there" % (name, board[cell]))
    return name


def walk_to(cursor, target, board, selected):
    keys = 0
    while cursor != target:
        r, c = divmod(cursor, 9)
        tr, tc = divmod(target, 9)
        if c < tc:
            key("Right"); cursor += 1
        elif c > tc:
            key("Left"); cursor -= 1
        elif r < tr:
            key("Down"); cursor += 9
        else:
            key("Up"); cursor -= 9
        expect_focus(cursor, board, selected)
        keys += 1
    return cursor, keys


def plural(n, one, few, many):
    if 11 <= n % 100 <= 14:
        return many
    return one if n % 10 == 1 else few if 2 <= n % 10 <= 4 else many


def score_of(app):
    for lab in all_of(app, "label"):
        if lab.name.startswith("Игрок: "):
            return int(lab.name[len("Игрок: "):])
    fail("no score label")


def all_of(root, role, depth=0, out=None):
    out = [] if out is None else out
    if depth > 8:
        return out
    try:
        if root.getRoleName() == role:
            out.append(root)
        for i in range(root.childCount):
            all_of(root.getChildAtIndex(i), role, depth + 1, out)
    except Exception:
        pass
    return out


def check_announcement(text, before, after, moved_from, moved_to, points):
    """One turn's news against what the tree shows before and after the turn."""
    before = list(before)
    before[moved_to], before[moved_from] = before[moved_from], 0  # the player's own move
    landed = re.findall(r"ряд (\d), столбец (\d): (\S+?)[;.]", text.split("Новые шары: ")[1]) \
        if "Новые шары: " in text else []
    removed = re.search(r"Убрано (\d+) (шар|шара|шаров)(, \+(\d+) (очко|очка|очков))?\.", text)
    appeared = {k for k in range(81) if before[k] == 0 and after[k] != 0}
    told = set()
    for r, c, colour in landed:
        k = (int(r) - 1) * 9 + int(c) - 1
        told.add(k)
        if after[k] != 0 and after[k] != COLOURS.index(colour) + 1:
            fail("announced %s at %s, the board shows %d: %r" % (colour, (r, c), after[k], text))
    if removed is None:
        if told != appeared or (len(told) != 3 and after.count(0) != 0):
            fail("announced balls %s, the board gained %s: %r" % (sorted(told), sorted(appeared), text))
        if points:
            fail("%d points without a removal told: %r" % (points, text))
    else:
        n = int(removed.group(1))
        if removed.group(2) != plural(n, "шар", "шара", "шаров"):
            fail("wrong plural: %r" % text)
        balls_before = 81 - before.count(0)
        balls_after = 81 - after.count(0)
        if balls_after != balls_before + len(told) - n:
            fail("%d balls then %d, %d landed and %d told removed: %r" %
                 (balls_before, balls_after, len(told), n, text))
        told_points = int(removed.group(4)) if removed.group(4) else 0
        if told_points != points:
            fail("the score rose by %d, the news says %d: %r" % (points, told_points, text))
        if removed.group(4) and removed.group(5) != plural(told_points, "очко", "очка", "очков"):
            fail("wrong plural: %r" % text)
    return len(landed), removed is not None


app = application()
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                       "object:property-change:accessible-name")
frame = find(app, "frame", "Игра Zanbo для Windows 95")
table = find(frame, "table")
status = find(frame, "notification")
if table is None or status is None:
    fail("no board table or no notification object in the tree")
subprocess.run(["xdotool", "windowfocus", "--sync", WIN], check=True, timeout=10)
pump(0.5)
board, selected = read_board(table)
if 81 - board.count(0) != 5:
    fail("a new game shows %d balls in the tree" % (81 - board.count(0)))
if not status.name.startswith("Новая игра."):
    fail("the start is not told: %r" % status.name)
screen_check(board, "start")

# Three arrows: the first shows the cursor in the centre, each gives its cell the focus.
events.clear()
key("Up"); expect_focus(40, board, selected)
key("Left"); expect_focus(39, board, selected)
key("Down"); expect_focus(48, board, selected)
cursor, total_keys, moves, announcements, removals = 48, 3, 0, 0, 0
score = 0
game_over = False
while moves < 200:
    move = choose_move(board, cursor)
    if move is None:
        fail("no move left on a board that is not full")
    _, f, t = move
    cursor, n = walk_to(cursor, f, board, selected)
    total_keys += n
    events.clear()
    key("space")
    total_keys += 1
    # The selected ball is told as selected, in the tree and on the cell under the cursor.
    wait_for(lambda e: e[0] == "object:property-change:accessible-name" and e[2] == "table cell"
             and e[3].endswith(", выбран"), 3, "selection of cell %d" % f)
    board, selected = read_board(table)
    if selected != f:
        fail("cell %d selected in the tree, the ball pressed was %d" % (selected, f))
    cursor, n = walk_to(cursor, t, board, selected)
    total_keys += n
    before = board
    events.clear()
    key("space")
    total_keys += 1
    moves += 1
    e = wait_for(lambda e: e[0] == "object:property-change:accessible-name" and e[2] == "notification",
                 5, "news of move %d" % moves)
    text = e[3]
    board, selected = read_board(table)
    new_score = score_of(app)
    landed, removed = check_announcement(text, before, board, f, t, new_score - score)
    score = new_score
    announcements += 1
    removals += removed
    if board[t] == 0 and not removed:
        fail("the moved ball is gone without a removal told")
    if board.count(0) == 0:
        game_over = True
        break
    if moves % 4 == 0:
        pump(0.3)
        screen_check(board, "after move %d" % moves, cursor)

if not game_over:
    fail("the board did not fill in %d moves" % moves)

# The game end: the name dialog takes the keyboard, the name goes in by keys.
dialog = None
for _ in range(100):
    dialog = find(app, "dialog")
    if dialog is not None:
        break
    pump(0.1)
if dialog is None:
    fail("no dialog after the board filled")
print("dialog:", repr(dialog.name), flush=True)
entry = find(dialog, "text")
if entry is None:
    fail("the name dialog has no text box")
for _ in range(50):
    if entry.getState().contains(pyatspi.STATE_FOCUSED):
        break
    pump(0.1)
else:
    fail("the name box does not have the focus")
label_texts = [l.name for l in all_of(dialog, "label")]
if not entry.name:
    fail("the name box has no accessible name (labels: %s)" % label_texts)
subprocess.run(["xdotool", "key", "--delay", "20", "ctrl+a", "O", "r", "c", "a", "Return"], check=True,
               timeout=10)
table_dialog = None
for _ in range(100):
    pump(0.1)
    table_dialog = find(app, "dialog", "Таблица победителей")
    if table_dialog is not None:
        break
if table_dialog is None:
    fail("the winners' table did not follow the name dialog")
description = table_dialog.description
if "1" not in description or "Orca" not in description:
    fail("the table does not tell the new entry's place: %r" % description)
key("Return")
for _ in range(50):
    pump(0.1)
    if find(app, "dialog") is None:
        break
else:
    fail("the winners' table did not close on Return")
print("screen reader game: %d moves, %d keys, %d turn announcements, %d removals, score %d" %
      (moves, total_keys, announcements, removals, score), flush=True)
print("table: %r" % description, flush=True)
