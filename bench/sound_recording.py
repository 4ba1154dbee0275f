# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a recording of the sound server's output (bench/sound-under-load) against
# the cues asked and the files they play: where each cue starts, whether what was
# heard is the file's very samples, the drop-outs (runs of digital silence inside a
# sound where its file has none) and how late a cut number starts.
#
#   python3 sound_recording.py SOUNDS_FOLDER RECORDING.raw REQUESTS
import statistics
import sys
import wave

import numpy as np

RATE = 22050
GAP = RATE // 1000  # a run of zeros this long (1 ms) or longer is a drop-out


def read_wav(path):
    with wave.open(path) as file:
        return np.frombuffer(file.readframes(file.getnframes()), dtype="<i2").astype(np.int64)


def zero_runs(samples):
    """(start, length) of every run of exact zeros at least GAP long."""
    zero = np.concatenate(([0], (samples == 0).astype(np.int8), [0]))
    edges = np.flatnonzero(np.diff(zero))
    return [(int(a), int(b - a)) for a, b in zip(edges[::2], edges[1::2]) if b - a >= GAP]


def nonzero_extent(samples):
    idx = np.flatnonzero(samples)
    return (int(idx[0]), int(idx[-1]) + 1) if len(idx) else (0, 0)


def find(recording, template, lo, hi):
    """The place in recording[lo:hi] where `template` matches best, and how well (0..1)."""
    lo, hi = max(0, lo), min(len(recording), hi + len(template))
    window = recording[lo:hi].astype(np.float64)
    t = template.astype(np.float64)
    if len(window) < len(t):
        return None, 0.0
    size = 1 << int(np.ceil(np.log2(len(window) + len(t))))
    scores = np.fft.irfft(np.fft.rfft(window, size) * np.conj(np.fft.rfft(t, size)), size)[:len(window) - len(t) + 1]
    power = np.concatenate(([0.0], np.cumsum(window * window)))
    energy = np.sqrt(np.maximum(power[len(t):] - power[:-len(t)], 0)) * np.sqrt((t * t).sum())
    normal = np.divide(scores, energy, out=np.zeros_like(scores), where=energy > 1e-6 * energy.max())
    best = int(np.argmax(normal))
    return lo + best, float(normal[best])


def main():
    folder, raw, requests_file = sys.argv[1], sys.argv[2], sys.argv[3]
    recording = np.fromfile(raw, dtype="<i2").astype(np.int64)
    requests, unheard = [], []
    for line in open(requests_file):
        parts = line.split()
        if parts[0] == "unheard":
            unheard.append(parts[1])
        else:
            requests.append((int(parts[0]), parts[1], parts[2]))
    files = {name: read_wav(f"{folder}/{name}") for name in {r[2] for r in requests}}

    # Where each cue's sound begins in the recording (its file's sample 0), found in
    # order: each is looked for about as long after the one before as it was asked.
    found = []
    previous = None  # (when asked, where found) of the last cue found
    for at, kind, name in requests:
        sound = files[name]
        lead, _ = nonzero_extent(sound)
        # Long enough that the shuffle's alike cards match only where it starts; a
        # number's first 0.3 s, heard before the next number cuts it.
        template = sound[lead:lead + (RATE * 3 // 10 if kind == "say" else RATE // 2)]
        if previous is None:
            lo, hi = 0, 5 * RATE
        else:
            expected = previous[1] + lead + int((at - previous[0]) * RATE / 1e6)
            lo, hi = expected - RATE // 5, expected + RATE
        place, score = find(recording, template, lo, hi)
        found.append(None if place is None or score < 0.9 else place - lead)
        if found[-1] is not None:
            previous = (at, found[-1])
    dropouts, silence, whole, lateness, cut_late, clipped = [], 0, 0, [], [], []
    for i, ((at, kind, name), onset) in enumerate(zip(requests, found)):
        if onset is None:
            continue
        sound = files[name]
        lead, tail = nonzero_extent(sound)
        # Against the cue before: how much later than asked it starts.
        if i > 0 and found[i - 1] is not None:
            lateness.append(((onset - found[i - 1]) / RATE - (at - requests[i - 1][0]) / 1e6) * 1000)
        # What plays of it alone: to its end, or to where the next cue's sound begins.
        # (A next cue not found, a drop-out in its first moments, say, ends it where it was asked.)
        if i + 1 == len(requests):
            end = len(recording)
        elif found[i + 1] is not None:
            end = found[i + 1] + nonzero_extent(files[requests[i + 1][2]])[0]
        else:
            end = onset + int((requests[i + 1][0] - at) * RATE / 1e6)
        heard = recording[onset + lead:end]
        heard = heard[:nonzero_extent(heard)[1]]
        meant = sound[lead:tail][:len(heard)]
        # The file's own silences (the shuffle's, between its cards) are heard too, later
        # by whatever drop-out came before: a run of the recording is the file's when
        # one of the file's not yet matched is as long, within a sample or two.
        in_file = [n for _, n in zero_runs(meant)]
        extra = []
        runs = zero_runs(heard)
        # A new stream's first milliseconds may be lost as the server starts it:
        # a start clipped, not a drop-out.
        if runs and runs[0][0] == 0:
            clipped.append(runs.pop(0)[1] / RATE * 1000)
        for start, n in runs:
            same = next((k for k, m in enumerate(in_file) if abs(m - n) <= 2), None)
            if same is None:
                extra.append((start, n))
            else:
                del in_file[same]
        if extra:
            dropouts.append((name, [(round((onset + lead + s) / RATE, 3), round(n / RATE * 1000, 1)) for s, n in extra]))
            silence += sum(n for _, n in extra)
        if len(heard) >= len(meant) and np.array_equal(heard[:len(meant)], meant):
            whole += 1
        # A number asked while another still speaks: how much later than asked,
        # against the number it cuts, it starts.
        if kind == "say" and i > 0 and requests[i - 1][1] == "say" and found[i - 1] is not None:
            asked_apart = (at - requests[i - 1][0]) / 1000
            heard_apart = (onset - found[i - 1]) / RATE * 1000
            cut_late.append(heard_apart - asked_apart)

    missing = sum(f is None for f in found)
    if missing:
        print("not found (a drop-out in its first 0.3 s, or never played): "
              + ", ".join(f"{r[2]} ({n})" for n, (r, f) in enumerate(zip(requests, found)) if f is None))
    print(f"cues asked {len(requests)}, found in the recording {len(requests) - missing}, "
          f"heard sample for sample as their files {whole}, unheard by the player's own log {len(unheard)}")
    print(f"drop-outs: {sum(len(d[1]) for d in dropouts)} ({silence / RATE * 1000:.1f} ms of silence in all)")
    for name, runs in dropouts:
        print(f"  in {name}: " + ", ".join(f"{n} ms at {t} s" for t, n in runs))
    if cut_late:
        print(f"a cut number starts, against the number it cuts, later than asked by: median "
              f"{statistics.median(cut_late):.1f} ms, most {max(cut_late):.1f} ms, least {min(cut_late):.1f} ms")
    if clipped:
        print(f"starts clipped: {len(clipped)}, by {statistics.median(clipped):.1f} ms (median), "
              f"{max(clipped):.1f} ms at most")
    if lateness:
        print(f"every cue, later than asked against the cue before: median "
              f"{statistics.median(lateness):.1f} ms, most {max(lateness):.1f} ms, least {min(lateness):.1f} ms")


main()
