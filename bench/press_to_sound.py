#!/usr/bin/env python3
"""Usage: press_to_sound.py record RAW TIMES DEVICE
             records DEVICE with parec into RAW, and into TIMES the wall-clock time (ns) at which
             each piece arrived with the count of samples received so far; runs until killed.
         press_to_sound.py delays RAW TIMES PRESSES
             PRESSES holds one wall-clock time (ns) per press; prints, for each, the delay to the
             first audible sample after it, then their median.
The time of a sample is that of the piece it came in, less what followed it in the piece. The
recorder's own latency counts in; but a null sink renders a block ahead of the clock, so a figure can
also be short by up to a block, and a delay under a block can come out below zero."""
import os
import signal
import statistics
import subprocess
import sys
import time
from array import array

RATE = 48000
FLOOR = 64


def record(raw, times, device):
    rec = subprocess.Popen(["parec", f"--device={device}", "--raw", "--format=s16le", f"--rate={RATE}",
                            "--channels=1", "--latency-msec=5"], stdout=subprocess.PIPE)
    signal.signal(signal.SIGTERM, lambda *_: (rec.terminate(), sys.exit(0)))
    total = 0
    with open(raw, "wb") as out, open(times, "w") as stamps:
        while True:
            piece = os.read(rec.stdout.fileno(), 4096)
            now = time.time_ns()
            if not piece:
                return
            out.write(piece)
            out.flush()
            total += len(piece) // 2
            stamps.write(f"{now} {total}\n")
            stamps.flush()


def delays(raw, times, presses):
    samples = array("h")
    with open(raw, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    pieces = [tuple(map(int, line.split())) for line in open(times)]
    # The wall-clock time of every sample, from the piece it arrived in.
    def when(j):
        for arrived, total in pieces:
            if total > j:
                return arrived - (total - 1 - j) * 1_000_000_000 // RATE
        return None
    loud = [j for j, v in enumerate(samples) if abs(v) > FLOOR]
    # Onsets: loud samples after at least 100 ms of silence.
    onsets = [j for k, j in enumerate(loud) if k == 0 or j - loud[k - 1] > RATE // 10]
    onset_times = [when(j) for j in onsets]
    found = []
    for line in open(presses):
        pressed = int(line)
        later = [t for t in onset_times if t is not None and t >= pressed - 5_000_000]
        if not later or later[0] - pressed > 1_000_000_000:
            print(f"press at {pressed}: no sound within 1 s")
            continue
        found.append((later[0] - pressed) / 1e6)
        print(f"press {len(found)}: first sample {found[-1]:.1f} ms after it")
    if found:
        print(f"median delay from a press to the first sample at the monitor: {statistics.median(found):.1f} ms "
              f"over {len(found)} presses (min {min(found):.1f}, max {max(found):.1f})")
    return 0 if found else 1


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "record":
        record(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "delays":
        sys.exit(delays(*sys.argv[2:]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
