"""Walks a program's accessibility tree (AT-SPI), as the tests that read it need. An object that goes
away while it is read (a dialog closing) counts as one with no children and no role."""


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def find_all(root, role, max_depth=8, depth=0, out=None):
    """The objects of ROLE at or below ROOT, down to MAX_DEPTH levels, in tree order."""
    out = [] if out is None else out
    if root is None or depth > max_depth:
        return out
    try:
        if root.getRoleName() == role:
            out.append(root)
    except Exception:
        return out
    for c in children(root):
        find_all(c, role, max_depth, depth + 1, out)
    return out
