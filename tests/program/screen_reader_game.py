#!/usr/bin/python3
"""Plays the running program by keys alone and follows it as a screen reader does, over AT-SPI.

The board is the table the program exposes; the cursor is whatever reports focus; a turn's news
is the notification object appearing (what Orca speaks). Two parts, one per program run:
  game     a whole game to a full board, then the name dialog and the winners' table by keys;
  dialogs  the about box, a move by the mouse and its undo, a new game, and a game finished with
           no place (the message box);
  overview a whole game by a player who learns the board only from the overview keys (the whole
           board in one key before each move, the ball reached by its colour's digit), each key's
           answer checked against the tree.
What the events should make a screen reader say is written to WORK_DIR/expected_speech.txt; the
part "orca" checks it against what Orca, run beside the program with its speech sent to its debug
log, said.
  short    with Orca running: three arrows, one move and the about box (one menu: behind Orca,
           Qt 6.4 loses an Alt+letter now and then on a loaded machine), each overview key once.
Usage: screen_reader_game.py game|dialogs|overview|short WINDOW_ID SCREEN_CHECK WORK_DIR [orca]
       screen_reader_game.py orca EXPECTED_SPEECH ORCA_LOG
"""
import glob
import os
import re
import subprocess
import sys
import time
from collections import deque

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_tree import children, find_all  # noqa: E402

PART = sys.argv[1]
WITH_ORCA = len(sys.argv) > 5 and sys.argv[5] == "orca"
# The about box's second line names the project's version, which the build hands over.
VERSION_LINE = "версия " + os.environ["ZANBO_VERSION"]
COLOURS = ["красный", "зелёный", "синий", "фиолетовый", "голубой", "коричневый", "жёлтый"]
MANY = ["красные", "зелёные", "синие", "фиолетовые", "голубые", "коричневые", "жёлтые"]
NONE_OF = ["красных", "зелёных", "синих", "фиолетовых", "голубых", "коричневых", "жёлтых"]
# The overview keys' letters: the Latin layout's key (the same key code) and the letter in the Russian
# group (a keysym of its own, see screen_reader.sh).
OVERVIEW_KEYS = {"row": ("h", "Cyrillic_er"), "column": ("r", "Cyrillic_ka"), "board": ("i", "Cyrillic_sha"),
                 "score": ("x", "Cyrillic_che")}
CELL_NAME = re.compile(r"^ряд (\d), столбец (\d): (пусто|(\S+) шар)(, выбран)?$")
# The board is a group of 81 table cells that offers the table interface: a screen reader moves
# from cell to cell in it, and it is no table whose whole row Orca reads at every vertical move.
BOARD_ROLE = "panel"
BALL_LIST = re.compile(r"ряд (\d), столбец (\d): (\S+?)[;.]")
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
            if is_notice(e):
                notices.append(e[3])
            if predicate(e):
                return e
        time.sleep(0.005)
    fail("no " + what + " within %.1f s" % seconds)


def until(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        pump(0.05)
    fail(what)


def anything_running():
    """Whether a thread of another process of this test runs or waits to run."""
    me = os.getpid()
    for stat in glob.glob("/proc/[0-9]*/task/*/stat"):
        if stat.split("/")[2] == str(me):
            continue
        try:
            with open(stat) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "R":
                    return True
        except (OSError, IndexError):
            pass
    return False


def settle():
    """Until nothing of the test's own (Orca, its speech, the bus, the program) has run for 0.3 s, at
    most 3 s a key: on a loaded machine Orca may be seconds behind the keys. Only in a PID namespace
    of the test's own, where /proc holds nothing else."""
    if os.environ.get("ZANBO_OWN_PIDS") != "1":
        return
    end = time.monotonic() + 3
    quiet_since = None
    while time.monotonic() < end:
        pump(0.02)
        if anything_running():
            quiet_since = None
        elif quiet_since is None:
            quiet_since = time.monotonic()
        elif time.monotonic() - quiet_since >= 0.3:
            return


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True, timeout=10)
    if WITH_ORCA:
        pump(0.8)  # a player's pace: Orca drops a focus that has already moved on
        settle()


def is_notice(e):
    return e[0] == "object:state-changed:showing" and e[1] == 1 and e[2] == "notification"


notices = []  # every notice seen, in order; the checks below take them as they come
to_be_spoken = []  # what Orca should say, in order


def say(text):
    to_be_spoken.append(text)


def check_orca(expected_file, log_file):
    """Everything the events promised, in Orca's speech, in the same order."""
    with open(expected_file, encoding="utf-8") as f:
        expected = [line.rstrip("\n") for line in f]
    with open(log_file, encoding="utf-8", errors="replace") as f:
        spoken = [line.split("SPEECH OUTPUT: '", 1)[1] for line in f if "SPEECH OUTPUT: '" in line]
    i, at = 0, 0  # utterance, and where in it the last thing said ended
    for n, want in enumerate(expected):
        while i < len(spoken) and spoken[i].find(want, at) < 0:
            i, at = i + 1, 0
        if i == len(spoken):
            fail("Orca did not say %r (thing %d of %d) after %s" %
                 (want, n + 1, len(expected), expected[max(0, n - 3):n]))
        at = spoken[i].find(want, at) + len(want)
    print("Orca said all %d things expected, in order (%d utterances)" % (len(expected), len(spoken)), flush=True)
    # What a blind player hears of a removal, the game's end, an undo refused and the overview keys,
    # for the log.
    overview = ("Ряд ", "Столбец ", "Счёт:", "Пустых клеток") + tuple(c.capitalize() for c in COLOURS + MANY)
    for line in spoken:
        if line.startswith(("Убрано", "Новые шары", "Игра окончена", "Отменить") + overview) or \
                "Игра окончена" in line or "шаров нет" in line:
            print("Orca: %s" % line.split("'{")[0].rstrip("'"), flush=True)
    check_place_said_once(spoken)
    # A notice is the news alone, not introduced by its role's name.
    for line in spoken:
        if line.lower().startswith(("notification", "уведомление")):
            fail("Orca introduced a notice with its role: %r" % line)
    check_one_cell_per_move(log_file)


def check_place_said_once(spoken):
    """From the winners' table's OK to the next key, nothing says the place (or that there is none)
    again: the table has read it in its row, the message box that there is none."""
    i = 0
    while True:
        i = next((n for n in range(i, len(spoken)) if spoken[n].startswith("Таблица победителей")), None)
        if i is None:
            return
        i += 1
        while i < len(spoken) and spoken[i].startswith(("OK", "return")):
            i += 1
        while i < len(spoken) and not spoken[i].startswith("space"):
            if "Ваше место" in spoken[i] or "Вы не попали" in spoken[i]:
                fail("the place is said again after the table's rows: %r" % spoken[i].split("'")[0])
            i += 1


def check_one_cell_per_move(log_file):
    """Each time the focus lands on a cell, Orca says that cell alone, not the row it stands in."""
    heard, moves = None, 0
    with open(log_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "Changing locusOfFocus from" in line:
                check_heard(heard)
                heard = [] if " to [table cell | " in line else None
                moves += heard is not None
            elif "SPEECH OUTPUT: '" in line and heard is not None:
                said = line.split("SPEECH OUTPUT: '", 1)[1].split("'", 1)[0].rstrip(".")
                if CELL_NAME.match(said):
                    heard.append(said)
    check_heard(heard)
    print("Orca said one cell at each of %d moves onto a cell" % moves, flush=True)


def check_heard(heard):
    if heard is not None and len(heard) > 1:
        fail("one move onto a cell, and Orca said %d cells: %s" % (len(heard), heard[:3]))


def next_notice(seconds, what):
    """The next turn notice: the notification object appearing."""
    if not notices:
        wait_for(is_notice, seconds, what)
    say(notices[0])
    return notices.pop(0)


def notices_waiting():
    """The notices among the events that have come so far (left in place for what follows)."""
    pump(0.05)
    return [e[3] for e in events if is_notice(e)] + notices


def all_of(root, role):
    # The cells stand six levels down; below them is nothing worth the walk.
    return find_all(root, role, 6 if role == "table cell" else 8)


def find(root, role, name=None):
    for o in all_of(root, role):
        if name is None or o.name == name:
            return o
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in children(desktop):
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


def read_board(whole=False):
    """The board as the tree reports it: a colour per cell, the selected cell, the focused one.
    `whole` also asks the table for each cell's row and column (they never change)."""
    board, selected, focused = [], [], []
    t = table.queryTable()
    if t.nRows != 9 or t.nColumns != 9 or table.childCount != 81:
        fail("the board is not a 9 x 9 table")
    for k in range(81):
        cell = table.getChildAtIndex(k)
        if whole and cell.getRoleName() != "table cell":
            fail("cell %d has the role %s" % (k, cell.getRoleName()))
        r, c, colour, sel = parse(cell.name)
        if (r, c) != divmod(k, 9) or whole and (t.getRowAtIndex(k), t.getColumnAtIndex(k)) != (r, c):
            fail("cell %d says row %d column %d" % (k, r, c))
        states = cell.getState()
        if sel != states.contains(pyatspi.STATE_SELECTED):
            fail("cell %d is named %r, its selected state says %s" % (k, cell.name, not sel))
        board.append(colour)
        if sel:
            selected.append(k)
        if states.contains(pyatspi.STATE_FOCUSED):
            focused.append(k)
    if len(selected) > 1 or len(focused) > 1:
        fail("cells selected %s, focused %s" % (selected, focused))
    return board, selected[0] if selected else -1, focused[0] if focused else -1


def screen_check(board, when, cursor=-1):
    """The same board on the screen: a screenshot, each cell matched to a sprite (the cell under
    the keyboard cursor carries its frame and matches none)."""
    ext = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = "%s/shot.png" % WORK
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


def window_of(acc):
    """The dialog, alert or frame an object stands in."""
    for _ in range(12):
        if acc is None:
            return None
        try:
            if acc.getRoleName() in ("dialog", "alert", "frame"):
                return acc
            acc = acc.parent
        except Exception:
            return None
    return None


def focus_in(title, role, name, what, reads=()):
    """Waits for the focus to arrive in the window `title`; it must be on `role` `name`. A screen
    reader says the title, what the window `reads` out, and the focused object."""
    def arrived(e):
        w = window_of(e[4]) if e[0] == "object:state-changed:focused" and e[1] == 1 else None
        return w is not None and w.name == title
    e = wait_for(arrived, 5, "focus in " + what)
    if e[2] != role or e[3] != name:
        fail("%s opens with the focus on a %s named %r" % (what, e[2], e[3]))
    if not e[4].getState().contains(pyatspi.STATE_FOCUSED):
        fail("the focus of %s does not report the focused state" % what)
    for text in (title,) + tuple(reads) + (name,):
        say(text)
    if WITH_ORCA:
        pump(3)  # the player listens to the window before answering it
    return window_of(e[4])


def expect_focus(cell, board, selected, back=False, heard=True):
    """The focus event of the last key: the table cell at the cursor, named after the board.
    `back`: coming back from a dialog, where Qt first focuses the board's container. `heard`: a
    screen reader must say it (one that lags may skip a cell the player has already left)."""
    e = wait_for(lambda e: e[0] == "object:state-changed:focused" and e[1] == 1
                 and (not back or e[2] == "table cell"), 10, "focus event for cell %d" % cell)
    _, _, role, name, source = e
    if role != "table cell":
        fail("the focused object is a %s (%r), not a table cell" % (role, name))
    idx = source.getIndexInParent()
    t = source.parent.queryTable()
    r, c = t.getRowAtIndex(idx), t.getColumnAtIndex(idx)
    if (r, c) != divmod(cell, 9):
        fail("focus on row %d column %d, the cursor is on %s" % (r, c, divmod(cell, 9)))
    states = source.getState()
    if not (states.contains(pyatspi.STATE_FOCUSED) and states.contains(pyatspi.STATE_FOCUSABLE)):
        fail("the focused cell does not report the focused and focusable states")
    pr, pc, colour, sel = parse(name)
    if (pr, pc) != (r, c) or colour != board[cell] or sel != (cell == selected):
        fail("focused cell named %r, the board holds %d there" % (name, board[cell]))
    if heard:
        say(name)


def click_cell(k):
    """A mouse click in the middle of cell k, where the tree says it is on the screen."""
    ext = table.getChildAtIndex(k).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2),
                    "click", "1"], check=True, timeout=10)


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
        expect_focus(cursor, board, selected, heard=cursor == target)
        keys += 1
    return cursor, keys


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


def run_through(board, cell, colour):
    """The longest straight run of `colour` through `cell` if it held that colour."""
    r0, c0 = divmod(cell, 9)
    best = 1
    for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
        n = 1
        for sign in (1, -1):
            r, c = r0 + sign * dr, c0 + sign * dc
            while 0 <= r < 9 and 0 <= c < 9 and board[r * 9 + c] == colour:
                n += 1
                r, c = r + sign * dr, c + sign * dc
        best = max(best, n)
    return best


def choose_move(board, cursor):
    """A move that makes a run when there is one, else one that lengthens a run, else the
    nearest: the game sees removals and still fills the board in a few dozen moves."""
    def steps(a, b):
        return abs(a // 9 - b // 9) + abs(a % 9 - b % 9)
    best = None
    for f in range(81):
        if board[f] == 0:
            continue
        left = list(board)
        left[f] = 0
        for t in reachable(board, f):
            run = run_through(left, t, board[f])
            worth = 100 if run >= 5 else 6 * run if run >= 3 else 0
            value = worth - steps(cursor, f) - steps(f, t)
            if best is None or value > best[0]:
                best = (value, f, t)
    return best


def plural(n, one, few, many):
    if 11 <= n % 100 <= 14:
        return many
    return one if n % 10 == 1 else few if 2 <= n % 10 <= 4 else many


def score_of(app):
    for lab in all_of(app, "label"):
        if lab.name.startswith("Игрок: "):
            return int(lab.name[len("Игрок: "):])
    fail("no score label")


def next_of(app):
    for lab in all_of(app, "label"):
        if lab.name.startswith("Следующие: "):
            return lab.name[len("Следующие: "):]
    fail("no label of the next balls")


def check_notice(text, before, after, moved_from, moved_to, points, app):
    """One move's news against the tree before and after it."""
    before = list(before)
    before[moved_to], before[moved_from] = before[moved_from], 0  # the player's own move
    landed = BALL_LIST.findall(text.split("Новые шары: ")[1].split(".")[0] + ".") \
        if "Новые шары: " in text else []
    removed = re.search(r"Убрано (\d+) (шар|шара|шаров)(, \+(\d+) (очко|очка|очков))?: (.+?)\.( |$)", text)
    told = {}  # cell: the colour of the last ball told landing there
    for r, c, colour in landed:
        k = (int(r) - 1) * 9 + int(c) - 1
        # A cell that held a ball takes a new one only once a run has gone from it this turn.
        if (before[k] != 0 or k in told) and not removed:
            fail("a ball told landing on a cell that held one: %r" % text)
        told[k] = COLOURS.index(colour) + 1
    appeared = {k for k in range(81) if before[k] == 0 and after[k] != 0}
    if not appeared <= set(told):
        fail("balls %s appeared untold: %r" % (sorted(appeared - set(told)), text))
    for k in appeared:
        if after[k] != told[k]:
            fail("told %s at %s, the board shows %d: %r" % (COLOURS[told[k] - 1], divmod(k, 9), after[k], text))
    balls_before = 81 - before.count(0)
    balls_after = 81 - after.count(0)
    n = int(removed.group(1)) if removed else 0
    if balls_after != balls_before + len(landed) - n:
        fail("%d balls then %d, %d landed and %d told removed: %r" % (balls_before, balls_after, len(landed), n, text))
    if removed:
        if removed.group(2) != plural(n, "шар", "шара", "шаров") or n < 5:
            fail("a removal told wrong: %r" % text)
        # Where the runs stood: each named cell held a ball (the player's or a new one) and is empty
        # now unless a later ball landed there.
        gone = run_cells(removed.group(6))
        if len(gone) != n:
            fail("%d balls told removed, the places name %d cells: %r" % (n, len(gone), text))
        for k in gone:
            if before[k] == 0 and k not in told:
                fail("a run told at %s, where no ball stood: %r" % (divmod(k, 9), text))
            if after[k] != 0 and k not in told:
                fail("a run told at %s, where a ball still stands: %r" % (divmod(k, 9), text))
        told_points = int(removed.group(4)) if removed.group(4) else 0
        if removed.group(4) and removed.group(5) != plural(told_points, "очко", "очка", "очков"):
            fail("wrong plural: %r" % text)
    else:
        told_points = 0
        if len(told) != 3 and after.count(0) != 0:
            fail("not three new balls on a board with room: %r" % text)
    if told_points != points:
        fail("the score rose by %d, the news says %d: %r" % (points, told_points, text))
    if points and "Счёт: %d." % score_of(app) not in text:
        fail("the new score is not told: %r" % text)
    if previews_hidden[0]:
        if "Следующие" in text:
            fail("the announced colours are told while the previews are hidden: %r" % text)
    elif landed and "Следующие: %s." % next_of(app) not in text:
        fail("the announced colours are not told: %r" % text)
    return len(landed), removed is not None


previews_hidden = [False]  # «Показать следующие» is off


RUN_ROW = re.compile(r"^ряд (\d), столбцы (\d)–(\d)$")
RUN_COLUMN = re.compile(r"^столбец (\d), ряды (\d)–(\d)$")
RUN_DIAGONAL = re.compile(r"^диагональ от ряда (\d), столбца (\d) до ряда (\d), столбца (\d)$")


def run_cells(places):
    """The cells of the runs a removal's notice names ("ряд 3, столбцы 2–6 и …")."""
    cells = set()
    for place in places.split(" и "):
        m = RUN_ROW.match(place) or RUN_COLUMN.match(place) or RUN_DIAGONAL.match(place)
        if m is None:
            fail("a run's place out of form: %r" % place)
        v = [int(g) - 1 for g in m.groups()]
        if m.re is RUN_ROW:
            line = [(v[0], c) for c in range(v[1], v[2] + 1)]
        elif m.re is RUN_COLUMN:
            line = [(r, v[0]) for r in range(v[1], v[2] + 1)]
        else:
            step = 1 if v[3] > v[1] else -1
            line = [(v[0] + i, v[1] + i * step) for i in range(v[2] - v[0] + 1)]
        if len(line) < 5:
            fail("a run of fewer than five: %r" % place)
        cells.update(r * 9 + c for r, c in line)
    return cells


last_notice = [""]  # the last move's notice


def check_balls_listed(text, board, what):
    """A notice that lists every ball on the board ("Шары: …"), as a new game's does."""
    listed = {((int(r) - 1) * 9 + int(c) - 1): COLOURS.index(col) + 1
              for r, c, col in BALL_LIST.findall(text.split("Шары: ")[1])} if "Шары: " in text else {}
    on_board = {k: board[k] for k in range(81) if board[k]}
    if listed != on_board:
        fail("%s: the notice lists %s, the board holds %s: %r" % (what, listed, on_board, text))


def play_move(app, board, selected, cursor, move=None):
    """Walks to a ball, selects it, walks to a cell it reaches, moves it. Returns the news."""
    move = move or choose_move(board, cursor)
    if move is None:
        fail("no move left on a board that is not full")
    _, f, t = move
    cursor, keys = walk_to(cursor, f, board, selected)
    if notices:
        fail("a notice without a turn: %r" % notices)
    if selected != f:
        key("space")
        keys += 1
        # The selected state changes on the focused cell: Orca says "selected" after Space.
        e = wait_for(lambda e: e[0] == "object:state-changed:selected" and e[1] == 1, 10,
                     "selection of cell %d" % f)
        cell = e[4]
        states = cell.getState()
        if cell.getIndexInParent() != f or not states.contains(pyatspi.STATE_FOCUSED):
            fail("cell %d was selected, the ball pressed and focused was %d" % (cell.getIndexInParent(), f))
        if parse(cell.name) != (f // 9, f % 9, board[f], True):
            fail("the selected ball is named %r" % cell.name)
        say("selected")
        selected = f
    cursor, n = walk_to(cursor, t, board, selected)
    keys += n
    if notices:
        fail("a notice without a turn: %r" % notices)
    before = board
    score_before = score_of(app)
    key("space")
    keys += 1
    text = next_notice(5, "notice of a move")
    if notices_waiting():
        fail("one move, two notices: %r then %r" % (text, notices_waiting()))
    board, selected, focused = read_board()
    # Once the board is full the name dialog has the focus.
    if focused != (t if board.count(0) else -1) or selected != -1:
        fail("after the move %d -> %d the tree focuses %d and selects %d; told %r" % (f, t, focused, selected, text))
    landed, removed = check_notice(text, before, board, f, t, score_of(app) - score_before, app)
    last_notice[0] = text
    return board, selected, cursor, keys, removed


def select_at(board, selected, cursor, f):
    """Walks to the ball at f and selects it (Space), unless it is selected already."""
    cursor, _ = walk_to(cursor, f, board, selected)
    if selected != f:
        key("space")
        wait_for(lambda e: e[0] == "object:state-changed:selected" and e[1] == 1, 10, "selection of cell %d" % f)
        say("selected")
    return f, cursor


CORNERS = ((0, (1, 9)), (8, (7, 17)), (72, (63, 73)), (80, (71, 79)))


def refused_move(app, board, selected, cursor):
    """Walls in an empty corner with moves, then sends a ball there: there is no path, and the notice
    says so; the board and the selection stay."""
    for _ in range(8):
        walled = [c for c, sides in CORNERS if board[c] == 0 and all(board[n] for n in sides)]
        if walled:
            break
        # The corner that needs the fewest moves; a ball that reaches one of its open sides goes there.
        corner, sides = min((cs for cs in CORNERS if board[cs[0]] == 0), key=lambda cs: sum(not board[n] for n in cs[1]))
        n = next(n for n in sides if not board[n])
        f = next(f for f in range(81) if board[f] and f not in sides and n in reachable(board, f))
        board, selected, cursor, _, _ = play_move(app, board, selected, cursor, (0, f, n))
    else:
        fail("no corner walled in after eight moves")
    f = next(f for f in range(81) if board[f] and walled[0] not in reachable(board, f))
    selected, cursor = select_at(board, selected, cursor, f)
    cursor, _ = walk_to(cursor, walled[0], board, selected)
    key("space")
    text = next_notice(5, "notice of a refused move")
    after, now_selected, _ = read_board()
    if text != "Пути нет." or after != board or now_selected != f:
        fail("a refused move: %r, the board %s, selected %d" % (text, "kept" if after == board else "changed", now_selected))
    return board, selected, cursor


def finish_by_menu(app, board, selected, cursor, name_keys=("O", "r", "c", "a", "Return")):
    """"Закончить": the name dialog or the message box, the table, then the notice of the game's end;
    a press on the finished board is answered with the same notice."""
    score = score_of(app)
    menu("alt+Cyrillic_i", "Cyrillic_ze")
    end_told_first("Игра окончена. Счёт: %d." % score)
    if score > 0:
        focus_in("Введите имя игрока", "text", "Имя игрока", "the name dialog")
        key(*name_keys)
        place = "Ваше место: 1."
    else:
        focus_in("Игра окончена", "push button", "OK", "the message box", reads=("Вы не попали в таблицу победителей.",))
        key("Return")
        place = "Вы не попали в таблицу победителей."
    focus_in("Таблица победителей", "push button", "OK", "the winners' table")
    key("Return")
    back_on_the_board(cursor, board, selected)
    key("space")
    text = next_notice(5, "answer to a press on the finished board")
    if text != "Игра окончена. Счёт: %d. %s" % (score, place):
        fail("a press on the finished board is answered with %r" % text)


def back_on_the_board(cursor, board, selected):
    """The table closed: the board has the focus again, and nothing repeats the place the table (or
    the message box) has just read out."""
    expect_focus(cursor, board, selected, back=True)
    pump(1)
    if notices_waiting():
        fail("the table closed, and the board tells %r" % notices_waiting())


def end_told_first(end):
    """The game's end is told before any dialog of the game end takes the focus."""
    def dialog_focus(e):
        w = window_of(e[4]) if e[0] == "object:state-changed:focused" and e[1] == 1 else None
        return w is not None and w.getRoleName() in ("dialog", "alert")
    if not notices:
        e = wait_for(lambda e: is_notice(e) or dialog_focus(e), 5, "notice of the game's end")
        if not is_notice(e):
            fail("a dialog of the game end took the focus before the end was told")
    text = next_notice(0, "notice of the game's end")
    if not text.endswith(end):
        fail("the game's end is told as %r, not ending %r" % (text, end))


def undo_with_nothing(app):
    """Ctrl+Z with nothing to take back: a brief answer, and no text on the window changes."""
    labels = sorted(l.name for l in all_of(app, "label"))
    key("ctrl+z")
    text = next_notice(5, "answer to an undo with nothing to take back")
    if text != "Отменить нельзя.":
        fail("an undo with nothing to take back is answered with %r" % text)
    if sorted(l.name for l in all_of(app, "label")) != labels:
        fail("an undo with nothing to take back changed the window's texts")


def check_start_focus(frame):
    """At start the keyboard is on the board, not on a nameless filler."""
    if not table.getState().contains(pyatspi.STATE_FOCUSED):
        focused = [o for o in all_of(frame, "filler") if o.getState().contains(pyatspi.STATE_FOCUSED)]
        fail("at start the board has no focus (focused fillers: %d)" % len(focused))


def part_game(app, frame):
    check_start_focus(frame)
    board, selected, _ = read_board(whole=True)
    if 81 - board.count(0) != 5:
        fail("a new game shows %d balls in the tree" % (81 - board.count(0)))
    if not status.name.startswith("Новая игра."):
        fail("the start is not told: %r" % status.name)
    check_balls_listed(status.name, board, "start")
    screen_check(board, "start")

    # Three arrows: the first shows the cursor in the centre, each gives its cell the focus.
    key("Up"); expect_focus(40, board, selected)
    key("Left"); expect_focus(39, board, selected)
    key("Down"); expect_focus(48, board, selected)
    cursor, total_keys, moves, removals = 48, 3, 0, 0
    started = time.monotonic()
    while board.count(0) > 0:
        if moves >= 200:
            fail("the board did not fill in %d moves" % moves)
        board, selected, cursor, keys, removed = play_move(app, board, selected, cursor)
        moves += 1
        total_keys += keys
        removals += removed
        if moves % 5 == 0 and board.count(0) > 0:
            screen_check(board, "after move %d" % moves, cursor)
    score = score_of(app)
    print("a whole game: %d moves, %d keys, %d removals, score %d, %.1f s" %
          (moves, total_keys, removals, score, time.monotonic() - started), flush=True)
    # The move that filled the board tells the end, before the name dialog.
    if not last_notice[0].endswith("Игра окончена. Счёт: %d." % score):
        fail("the full board's move is told as %r" % last_notice[0])

    # The game end: the name dialog takes the keyboard, the name goes in by keys.
    focus_in("Введите имя игрока", "text", "Имя игрока", "the name dialog")
    key("O", "r", "c", "a", "Return")

    # The winners' table: the new entry's place is told in its row, the empty places as one run; its
    # OK has the focus; Return closes it.
    first = "Место 1: Orca, %d, ваше место" % score_of(app)
    rows = [first, "Место 2: Neg, -5", "Места 3–15: пусто"]
    table_dialog = focus_in("Таблица победителей", "push button", "OK", "the winners' table", reads=rows)
    if table_dialog.description:
        fail("the table tells the place a second time: %r" % table_dialog.description)
    labels = [l.name for l in all_of(table_dialog, "label")]
    # One label per row, the place's, which reads the whole row; one for the run of empty places.
    if labels != rows:
        fail("the table reads as %d labels: %s" % (len(labels), labels[:4]))
    key("Return")
    # Back on the board: the cursor's cell has the focus again, the place is not told again, and the
    # record is the score.
    back_on_the_board(cursor, board, -1)
    if find(app, "dialog") is not None:
        fail("a dialog is still open after the table's OK")
    record = [l.name for l in all_of(frame, "label") if l.name.startswith("Победитель: ")]
    if record != ["Победитель: %d" % score]:
        fail("the record reads %s after a game of %d" % (record, score))


def line_told(board, head, number, line):
    """What the row or the column key tells of the cells `line`: runs of one kind joined."""
    runs, i = [], 0
    while i < len(line):
        value, n = board[line[i]], 1
        while i + n < len(line) and board[line[i + n]] == value:
            n += 1
        kind = "пусто" if value == 0 else COLOURS[value - 1]
        runs.append(kind if n == 1 else "%s %d" % (kind, n))
        i += n
    return "%s %d: %s." % (head, number, ", ".join(runs))


def board_told(board):
    """What the whole-board key tells: every ball by colour, then the empty cells."""
    parts = []
    for c in range(1, 8):
        cells = [k for k in range(81) if board[k] == c]
        if cells:
            head = (COLOURS if len(cells) == 1 else MANY)[c - 1].capitalize()
            parts.append("%s: %s." % (head, "; ".join("ряд %d, столбец %d" % (k // 9 + 1, k % 9 + 1) for k in cells)))
    parts.append("Пусто: %d." % board.count(0))
    return " ".join(parts)


BOARD_TOLD = re.compile(r"(\w+): ((?:ряд \d, столбец \d(?:; )?)+)\.")


def board_from_notice(text):
    """The board as the whole-board key told it, read back from its words alone."""
    board = [0] * 81
    heads = [c.capitalize() for c in COLOURS] + [c.capitalize() for c in MANY]
    for head, places in BOARD_TOLD.findall(text):
        if head not in heads:
            fail("the board is told with a heading %r: %r" % (head, text))
        for r, c in re.findall(r"ряд (\d), столбец (\d)", places):
            board[(int(r) - 1) * 9 + int(c) - 1] = heads.index(head) % 7 + 1
    empty = re.search(r"Пусто: (\d+)\.$", text)
    if empty is None or int(empty.group(1)) != board.count(0):
        fail("the board's empty cells are told wrong: %r" % text)
    return board


def score_told(app):
    told = "Счёт: %d." % score_of(app)
    return told if previews_hidden[0] else told + " Следующие: %s." % next_of(app)


def overview_key(which, russian=False):
    key(OVERVIEW_KEYS[which][russian])


def overview_heard(app, board, selected, cursor):
    """Each overview key once, as a player would try them: what each letter tells (by the Latin key and
    by the Russian letter), and where each digit takes the cursor. Returns the cursor."""
    at = cursor if cursor >= 0 else (selected if selected >= 0 else 40)
    wanted = {"row": line_told(board, "Ряд", at // 9 + 1, [at // 9 * 9 + c for c in range(9)]),
              "column": line_told(board, "Столбец", at % 9 + 1, [r * 9 + at % 9 for r in range(9)]),
              "board": board_told(board), "score": score_told(app)}
    for which, russian in (("row", False), ("column", True), ("board", False), ("score", True),
                           ("row", True), ("board", True)):
        overview_key(which, russian)
        text = next_notice(5, "answer to the %s key" % which)
        if text != wanted[which]:
            fail("the %s key tells %r, not %r" % (which, text, wanted[which]))
    for digit in (1, 2, 3, 4, 5, 6, 7, 0):
        start = 0 if cursor < 0 else cursor + 1
        target = next((k % 81 for k in range(start, start + 81) if board[k % 81] == digit), -1)
        key(str(digit))
        if target < 0:
            want = "Пустых клеток нет." if digit == 0 else "%s шаров нет." % NONE_OF[digit - 1].capitalize()
            text = next_notice(5, "answer to %d with none on the board" % digit)
            if text != want:
                fail("%d with none on the board tells %r" % (digit, text))
        elif target == cursor:
            text = next_notice(5, "answer to %d with the only one under the cursor" % digit)
            if text != table.getChildAtIndex(cursor).name:
                fail("%d on the only one tells %r" % (digit, text))
        else:
            expect_focus(target, board, selected)
            cursor = target
    if notices_waiting():
        fail("a digit moved the cursor and told %r as well" % notices_waiting())
    if read_board()[:2] != (board, selected):
        fail("an overview key changed the board or the selection")
    return cursor


def learn_board(app):
    """The board as a player who cannot see it learns it: one key, checked against the tree."""
    overview_key("board")
    text = next_notice(5, "answer to the whole-board key")
    told = board_from_notice(text)
    tree, selected, _ = read_board()
    if told != tree:
        fail("the whole-board key tells %s, the tree shows %s" % (told, tree))
    return told, selected


def to_ball_by_digits(board, selected, cursor, f):
    """The cursor to the ball at f by its colour's digit, in as few presses as reading order needs."""
    keys = 0
    while cursor != f:
        start = 0 if cursor < 0 else cursor + 1
        cursor = next(k % 81 for k in range(start, start + 81) if board[k % 81] == board[f])
        key(str(board[f]))
        expect_focus(cursor, board, selected, heard=cursor == f)
        keys += 1
        if keys > 81:
            fail("the digit %d never reached cell %d" % (board[f], f))
    return cursor, keys


def part_overview(app, frame):
    """A whole game by a player who learns the board only from the overview keys: the whole board in
    one key before each move, the ball reached by its colour's digit, the target by the arrows."""
    check_start_focus(frame)
    board, selected = learn_board(app)
    cursor = overview_heard(app, board, selected, -1)
    moves, total_keys, removals = 0, 0, 0
    started = time.monotonic()
    while board.count(0) > 0:
        if moves >= 200:
            fail("the board did not fill in %d moves" % moves)
        if moves:
            board, selected = learn_board(app)
            total_keys += 1
        _, f, t = choose_move(board, cursor)
        cursor, n = to_ball_by_digits(board, selected, cursor, f)
        total_keys += n
        board, selected, cursor, keys, removed = play_move(app, board, selected, cursor, (0, f, t))
        moves += 1
        total_keys += keys
        removals += removed
        if moves % 10 == 0 and board.count(0) > 0:
            overview_key("score", russian=moves % 20 == 0)
            text = next_notice(5, "answer to the score key")
            if text != score_told(app):
                fail("the score key tells %r, not %r" % (text, score_told(app)))
    print("a whole game by the overview keys: %d moves, %d keys, %d removals, score %d, %.1f s; "
          "the whole board learned in one key before each move" %
          (moves, total_keys, removals, score_of(app), time.monotonic() - started), flush=True)
    if not last_notice[0].endswith("Игра окончена. Счёт: %d." % score_of(app)):
        fail("the full board's move is told as %r" % last_notice[0])
    focus_in("Введите имя игрока", "text", "Имя игрока", "the name dialog")
    key("O", "r", "c", "a", "Return")
    focus_in("Таблица победителей", "push button", "OK", "the winners' table",
             reads=("Место 1: Orca, %d, ваше место" % score_of(app), "Место 2: Neg, -5", "Места 3–15: пусто"))
    key("Return")
    back_on_the_board(cursor, board, -1)


def menu(opener, item):
    """A menu command by its access keys (Cyrillic keysyms); the item's key once the menu is up."""
    def menu_open():
        return any(m.getState().contains(pyatspi.STATE_SHOWING) for m in all_of(frame, "popup menu"))
    # Behind Orca, Qt 6.4 hands each key to the accessibility bus first and, when the answer is
    # late, can lose one: the player, hearing no menu, presses the keys again.
    for _ in range(5):
        key(opener)
        end = time.monotonic() + 4
        while not menu_open() and time.monotonic() < end:
            pump(0.05)
        if menu_open():
            break
        print("the menu did not open on %s; pressed again" % opener, flush=True)
        key("Escape")
    else:
        fail("the menu did not open on %s" % opener)
    key(item)


def part_short(app, frame):
    check_start_focus(frame)
    board, selected, _ = read_board(whole=True)
    undo_with_nothing(app)
    key("Up"); expect_focus(40, board, selected)
    key("Left"); expect_focus(39, board, selected)
    key("Down"); expect_focus(48, board, selected)
    board, selected, cursor, _, _ = play_move(app, board, selected, 48)
    menu("alt+Cyrillic_es", "Cyrillic_o")
    focus_in("О программе", "push button", "OK", "the about box", reads=("Игра Zanbo для Windows 95",))
    key("Escape")
    expect_focus(cursor, board, selected, back=True)
    board, selected, cursor = refused_move(app, board, selected, cursor)
    # Up and down from the corner: Orca says the one cell the cursor lands on, not its row.
    for k in (("Down", "Up") if cursor < 9 else ("Up", "Down")):
        cursor += 9 if k == "Down" else -9
        key(k)
        expect_focus(cursor, board, selected)
    cursor = overview_heard(app, board, selected, cursor)
    finish_by_menu(app, board, selected, cursor)
    pump(1)


def part_dialogs(app, frame):
    check_start_focus(frame)
    board, selected, _ = read_board()
    key("Up"); expect_focus(40, board, selected)

    # The about box reads its lines, its OK has the focus, Esc closes it.
    menu("alt+Cyrillic_es", "Cyrillic_o")
    about = focus_in("О программе", "push button", "OK", "the about box",
                     reads=("Игра Zanbo для Windows 95", VERSION_LINE))
    lines = [l.name for l in all_of(about, "label")]
    if lines[:2] != ["Игра Zanbo для Windows 95", VERSION_LINE]:
        fail("the about box reads %s" % lines)
    key("Escape")
    expect_focus(40, board, selected, back=True)

    # One move by the mouse, where the tree says the cells are, then undo: the board is as before
    # and the undo is told.
    before = board
    _, f, t = choose_move(board, 40)
    click_cell(f)
    wait_for(lambda e: e[0] == "object:state-changed:selected" and e[1] == 1, 10, "selection by a click")
    click_cell(t)
    text = next_notice(5, "notice of a move by the mouse")
    board, selected, focused = read_board()
    # A new ball may land on the cell the ball has just left.
    news = text.split("Новые шары: ")[1].split(".")[0] + "." if "Новые шары: " in text else ""
    landed = {(int(r) - 1) * 9 + int(c) - 1 for r, c, _ in BALL_LIST.findall(news)}
    if board[t] != before[f] or (board[f] != 0 and f not in landed) or focused != -1:
        fail("a click moved nothing or left the focus on the board: %r" % text)
    menu("alt+Cyrillic_i", "Cyrillic_o")
    text = next_notice(5, "notice of the undo")
    board, selected, _ = read_board()
    if board != before or not text.startswith("Ход отменён.") or "Счёт: 0." not in text:
        fail("undo: %r, the board %s" % (text, "restored" if board == before else "not restored"))
    # The mouse hid the cursor; the next arrow shows it again in the centre.
    key("Up"); expect_focus(40, board, selected)
    cursor = 40
    screen_check(board, "after undo", cursor)

    # The previews hidden: a move's notice leaves out the announced colours; shown again, they are told.
    menu("alt+Cyrillic_pe", "Cyrillic_pe")
    previews_hidden[0] = True
    # Nothing is told; the menu has closed once the cursor's cell has the focus again.
    expect_focus(cursor, board, selected, back=True, heard=False)
    board, selected, cursor, _, _ = play_move(app, board, selected, cursor)
    menu("alt+Cyrillic_pe", "Cyrillic_pe")
    previews_hidden[0] = False
    text = next_notice(5, "notice of the previews shown")
    if text != "Следующие: %s." % next_of(app):
        fail("the previews shown are told as %r" % text)

    # A new game from the menu: exactly its five balls, in the tree, on the screen and in the notice.
    menu("alt+Cyrillic_i", "Cyrillic_en")
    text = next_notice(5, "notice of the new game")
    board, selected, _ = read_board()
    if not text.startswith("Новая игра.") or 81 - board.count(0) != 5:
        fail("new game: %r with %d balls in the tree" % (text, 81 - board.count(0)))
    check_balls_listed(text, board, "new game")
    screen_check(board, "after a new game", cursor)

    # Finished at once with no points: the message box says so and has the focus, then the table
    # with no place for the player.
    menu("alt+Cyrillic_i", "Cyrillic_ze")
    end_told_first("Игра окончена. Счёт: 0.")
    box = focus_in("Игра окончена", "push button", "OK", "the message box",
                   reads=("Вы не попали в таблицу победителей.",))
    texts = [l.name for l in all_of(box, "label")]
    if box.getRoleName() != "alert" or "Вы не попали в таблицу победителей." not in texts:
        fail("the message box is a %s with %s" % (box.getRoleName(), texts))
    key("Return")
    table_dialog = focus_in("Таблица победителей", "push button", "OK", "the winners' table")
    if table_dialog.description:
        fail("a table with no place tells one: %r" % table_dialog.description)
    key("Return")
    back_on_the_board(cursor, board, -1)


if PART == "orca":
    check_orca(sys.argv[2], sys.argv[3])
    sys.exit(0)
WIN, CHECKER, WORK = sys.argv[2:5]
app = application()
if WITH_ORCA:
    # Orca is up once it is on the bus; its listeners follow within a moment.
    until(lambda: any(a is not None and a.name == "orca" for a in children(pyatspi.Registry.getDesktop(0))),
          30, "Orca is not on the accessibility bus")
    pump(2)
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                       "object:state-changed:selected", "object:state-changed:showing")
frame = find(app, "frame", "Игра Zanbo для Windows 95")
table = find(frame, BOARD_ROLE, "Поле")
status = find(frame, "notification")
if table is None or status is None:
    fail("no board table or no notification object in the tree")
subprocess.run(["xdotool", "windowfocus", "--sync", WIN], check=True, timeout=10)
pump(0.5)
events.clear()
{"game": part_game, "dialogs": part_dialogs, "short": part_short, "overview": part_overview}[PART](app, frame)
# "Выход": the program saves and ends. Behind Orca the window's close box is used instead: Qt 6.4
# keeps each key it has handed to the accessibility bus until the answer comes, and the key that
# ends the program would be left unanswered (a leak at exit, nothing a player notices).
if not WITH_ORCA:
    menu("alt+Cyrillic_i", "Cyrillic_ve")
with open("%s/expected_speech.txt" % WORK, "w", encoding="utf-8") as f:
    f.writelines(text + "\n" for text in to_be_spoken)
print("screen reader %s: ok" % PART, flush=True)
