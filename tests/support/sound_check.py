#!/usr/bin/env python3
"""What a recording of the sound server's monitor holds (16-bit signed little-endian mono, 48 kHz),
compared with the program's own sound assets.

Usage:
  sound_check.py lengths RAW GAP_MS
      prints the length in whole milliseconds of each sound the recording holds, one a line: the
      stretches above the noise floor, apart by more than GAP_MS of silence.
  sound_check.py onset RAW FROM
      prints in whole milliseconds how far into the recording past the byte offset FROM its first
      sample above the noise floor lies; nothing, and status 1, when there is none.
  sound_check.py expect RAW FROM TO ASSETS_DIR EXPECTATION...
      checks the part of the recording between the byte offsets FROM and TO (TO may be "end")
      against the expectations, one per sound heard there, in order:
        sN        the asset sN.wav, whole: its length within 15 ms, its level and its shape
        sA>sB     sA cut short by sB: the head of sA, then sB whole, and nothing of sA under it
        ends:sN   whatever comes first, ending with sN whole (a sound it interrupted may precede it)
        gaps:sN   sN whole once the stretches of exact silence inside it longer than GAP_OF_A_DRY_MS
                  are taken out: what a stream that ran dry for a moment plays, joined up again
        none      nothing at all above the noise floor
      prints one line per sound and exits 1 when any expectation fails."""
import math
import sys
import wave
from array import array

RATE = 48000
FLOOR = 64  # a null sink's silence is exact zeros; our sounds fade in and out well above this
GAP_MS = 40  # silence that separates two sounds in our recordings (none has a pause of its own)
LENGTH_TOLERANCE_MS = 15
# A stream that runs dry is filled with exact zeros; no asset holds a run of them half as long.
GAP_OF_A_DRY_MS = 2


def read_raw(path, start=0, end=None):
    with open(path, "rb") as f:
        data = f.read()
    data = data[start:end]
    samples = array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def bursts(samples, gap_ms=GAP_MS):
    gap = RATE * gap_ms // 1000
    found = []
    last = None
    for i, v in enumerate(samples):
        if v > FLOOR or v < -FLOOR:
            if last is None or i - last > gap:
                found.append([i, i])
            found[-1][1] = i
            last = i
    return found


def asset(path):
    """The asset's samples at RATE, in the recording's units, resampled linearly."""
    w = wave.open(path, "rb")
    rate, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
    data = w.readframes(w.getnframes())
    if width == 1:
        values = [(b - 128) / 127 for b in data]
    else:
        a = array("h")
        a.frombytes(data)
        values = [v / 32767 for v in a]
    frames = [sum(values[i : i + channels]) / channels for i in range(0, len(values), channels)]
    count = round(len(frames) * RATE / rate)
    out = []
    for j in range(count):
        at = j * rate / RATE
        i = min(int(at), len(frames) - 1)
        a, b = frames[i], frames[min(i + 1, len(frames) - 1)]
        out.append(round(max(-1.0, min(1.0, a + (b - a) * (at - i))) * 32767))
    loud = [k for k, v in enumerate(out) if abs(v) > FLOOR]
    return out[loud[0] : loud[-1] + 1]  # from its first audible sample to its last


def without_gaps(samples):
    """samples less every run of exact zeros longer than GAP_OF_A_DRY_MS, and where each run was
    (its place in what is left)."""
    longest = RATE * GAP_OF_A_DRY_MS // 1000
    out = array("h")
    cuts = []
    run = 0
    for v in samples:
        if v == 0:
            run += 1
            continue
        if run <= longest:
            out.extend([0] * run)
        elif out:
            cuts.append(len(out))
        run = 0
        out.append(v)
    return out, cuts


def ms(samples):
    return samples * 1000 / RATE


def rms(xs):
    return math.sqrt(sum(x * x for x in xs) / len(xs)) if xs else 0.0


def correlation(rec, at, tpl, step=1, count=None):
    """Normalised correlation of rec[at:] with tpl over count samples (all of tpl by default)."""
    n = len(tpl) if count is None else min(count, len(tpl))
    n = min(n, len(rec) - at)
    if n <= 0 or at < 0:
        return -1.0
    sab = saa = sbb = 0.0
    for k in range(0, n, step):
        a, b = rec[at + k], tpl[k]
        sab += a * b
        saa += a * a
        sbb += b * b
    return sab / math.sqrt(saa * sbb) if saa > 0 and sbb > 0 else -1.0


def best_offset(rec, lo, hi, tpl, count):
    """Where in rec[lo..hi] the first count samples of tpl fit best: coarse, then fine."""
    lo, hi = max(0, lo), max(0, min(hi, len(rec) - 1))
    coarse = max(range(lo, hi + 1, 4), key=lambda d: correlation(rec, d, tpl, 4, count), default=lo)
    fine = range(max(lo, coarse - 4), min(hi, coarse + 4) + 1)
    return max(fine, key=lambda d: correlation(rec, d, tpl, 1, count))


class Checker:
    def __init__(self, assets_dir):
        self.assets = {f"s{n}": asset(f"{assets_dir}/s{n}.wav") for n in range(1, 5)}
        self.failures = 0

    def report(self, ok, text):
        print(("ok    " if ok else "FAIL  ") + text)
        if not ok:
            self.failures += 1

    def whole(self, rec, at, name, last=None):
        """rec holds the asset `name` from `at`: checks length, level and shape; returns its end."""
        tpl = self.assets[name]
        at = max(range(max(0, at - 3), at + 4), key=lambda d: correlation(rec, d, tpl))
        end = at + len(tpl) - 1 if last is None else last
        heard = rec[at : end + 1]
        length = ms(end - at + 1) - ms(len(tpl))
        level = rms(heard) / rms(tpl)
        peak = max(abs(v) for v in heard) / max(abs(v) for v in tpl) if heard else 0.0
        shape = correlation(rec, at, tpl)
        ok = abs(length) <= LENGTH_TOLERANCE_MS and 0.9 <= level <= 1.1 and 0.9 <= peak <= 1.1 and shape >= 0.95
        self.report(ok, f"{name} whole: {ms(end - at + 1):.1f} ms (asset {ms(len(tpl)):.1f} ms), "
                        f"level {level:.3f}, peak {peak:.3f}, shape {shape:.4f} of the asset's")
        return at + len(tpl)

    def nothing_under(self, rec, at, tpl, text):
        """After `at`, rec is tpl alone: what is left once it is taken away is silence."""
        n = min(len(tpl), len(rec) - at)
        left = rms([rec[at + k] - tpl[k] for k in range(n)])
        self.report(left < 0.02 * rms(tpl), f"{text}: {left:.1f} left beside it (the sound itself {rms(tpl):.0f})")

    def pieces_alone(self, rec, cuts, tpl, text):
        """rec is tpl alone with gaps taken out at `cuts`: each piece between them, placed where it
        fits best (the edge of a gap may take a few of the sound's own zeros with it), leaves silence."""
        bounds = [0] + cuts + [min(len(rec), len(tpl))]
        left = 0.0
        for lo, hi in zip(bounds, bounds[1:]):
            piece = rec[lo:hi]
            best = min(range(-RATE // 1000, RATE // 1000 + 1),
                       key=lambda d: sum((piece[k] - tpl[lo + d + k]) ** 2 for k in range(0, len(piece), 8)
                                         if 0 <= lo + d + k < len(tpl)))
            left += sum((piece[k] - (tpl[lo + best + k] if 0 <= lo + best + k < len(tpl) else 0)) ** 2
                        for k in range(len(piece)))
        left = math.sqrt(left / max(1, bounds[-1]))
        self.report(left < 0.02 * rms(tpl), f"{text}: {left:.1f} left beside it (the sound itself {rms(tpl):.0f})")

    def interrupted(self, rec, first, last, a, b):
        """a starts at `first`, b cuts it: b whole, and after b's start nothing of a."""
        ta, tb = self.assets[a], self.assets[b]
        start = best_offset(rec, first + 1, first + len(ta), tb, RATE // 10)
        self.report(start < first + len(ta) - RATE // 50,
                    f"{b} starts {ms(start - first):.1f} ms into {a} ({ms(len(ta)):.1f} ms long): {a} is cut")
        head = correlation(rec, first, ta, 1, start - first)
        self.report(head >= 0.95, f"{a}'s head before the cut: shape {head:.4f} of the asset's")
        self.whole(rec, start, b, last if last - start + 1 >= len(tb) - RATE // 100 else None)
        self.nothing_under(rec, start, tb, f"nothing of {a} under {b}")

    def ends_with(self, rec, first, last, name):
        tpl = self.assets[name]
        start = best_offset(rec, max(first, last - len(tpl) - RATE // 50), last - len(tpl) + RATE // 50,
                            tpl, len(tpl))
        self.whole(rec, start, name, last)
        if start > first + RATE // 100:
            print(f"      ({ms(start - first):.1f} ms of another sound before it)")

    def expect(self, rec, expectations):
        found = bursts(rec)
        if expectations == ["none"]:
            self.report(not found, f"nothing heard ({len(found)} sounds found)")
            return
        self.report(len(found) == len(expectations),
                    f"{len(found)} sounds heard, {len(expectations)} expected ({' '.join(expectations)})")
        for (first, last), what in zip(found, expectations):
            if ">" in what:
                a, b = what.split(">")
                self.interrupted(rec, first, last, a, b)
            elif what.startswith("ends:"):
                self.ends_with(rec, first, last, what[5:])
            elif what.startswith("gaps:"):
                name = what[5:]
                joined, cuts = without_gaps(rec[first : last + 1])
                print(f"      ({ms(last - first + 1 - len(joined)):.1f} ms of {len(cuts)} gaps taken out)")
                self.whole(joined, 0, name, len(joined) - 1)
                self.pieces_alone(joined, cuts, self.assets[name], f"{name} alone")
            else:
                tpl = self.assets[what]
                self.whole(rec, first, what, last)
                self.nothing_under(rec, first, tpl, f"{what} alone")


def main(argv):
    if len(argv) == 4 and argv[1] == "lengths":
        for first, last in bursts(read_raw(argv[2]), int(argv[3])):
            print(int(ms(last - first + 1)))
        return 0
    if len(argv) == 4 and argv[1] == "onset":
        start = int(argv[3])
        found = bursts(read_raw(argv[2], start - start % 2))
        if not found:
            return 1
        print(int(ms(found[0][0])))
        return 0
    if len(argv) >= 7 and argv[1] == "expect":
        start = int(argv[3])
        end = None if argv[4] == "end" else int(argv[4])
        checker = Checker(argv[5])
        checker.expect(read_raw(argv[2], start - start % 2, end), argv[6:])
        return 1 if checker.failures else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
