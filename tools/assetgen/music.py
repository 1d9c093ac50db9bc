"""Music tracks: note lists of tools/music/ sequenced on chip voices and encoded as Ogg Vorbis."""
import os

from .sounds import oggenc
from .synth import RATE, note_freq, tone

MUSIC_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "music")
TRACKS = ["minuet_g", "minuetto", "te_deum", "dies_irae", "turkish_march", "canon_d"]
KINDS = {"pulse25": ("pulse", 0.25), "pulse50": ("pulse", 0.5), "pulse12": ("pulse", 0.125), "tri": ("tri", 0.5),
         "noise": ("noise", 0.5)}


def parse(path):
    track = {"voices": []}
    voice = None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            words = line.split()
            if words[0] == "file":
                track["file"] = line[5:].strip()
            elif words[0] in ("tempo", "repeat"):
                track[words[0]] = int(words[1])
            elif words[0] == "voice":
                voice = {"name": words[1], "kind": words[2], "vol": float(words[3]), "notes": []}
                track["voices"].append(voice)
            else:
                for tok in words:
                    if tok == "|":
                        continue
                    name, length = tok.split(":")
                    voice["notes"].append((name, int(length)))
    return track


def length_in_eighths(voice):
    return sum(n for _, n in voice["notes"])


def render(track):
    eighth = 60.0 / track["tempo"]
    lengths = {length_in_eighths(v) for v in track["voices"]}
    if len(lengths) != 1:
        raise ValueError("%s: voices differ in length %s" % (track["file"], sorted(lengths)))
    total = lengths.pop() * track["repeat"]
    n = int(round(total * eighth * RATE))
    buf = [0.0] * n
    for v in track["voices"]:
        kind, duty = KINDS[v["kind"]]
        pos = 0
        for rep in range(track["repeat"]):
            for name, length in v["notes"]:
                start = int(round(pos * eighth * RATE))
                dur = length * eighth
                if name != "R":
                    if kind == "noise":
                        tone(buf, start, min(dur, 0.06), 6000, 2000, kind="noise", vol=v["vol"], decay=0.02,
                             seed=pos + 1)
                    else:
                        # Each note ends in silence, so the end of the track meets its start without a click.
                        tone(buf, start, dur * 0.92, note_freq(name), kind=kind, vol=v["vol"], duty=duty,
                             attack=0.006, release=0.03, decay=0.6 if kind == "pulse" else None)
                pos += length
    del buf[n:]
    return buf


def generate(out):
    for name in TRACKS:
        track = parse(os.path.join(MUSIC_DIR, name + ".txt"))
        out.data("assets/music/" + track["file"], oggenc(render(track), quality="-1"))
