"""The sound effects: short retro sounds, each fitting the moment the game plays it."""
import os
import subprocess
import tempfile

from . import synth
from .synth import RATE, note_freq, tone


def at(t):
    return int(t * RATE)


def notes(buf, seq, start=0.0, kind="pulse", vol=0.4, duty=0.25, gap=0.0):
    t = start
    for name, dur in seq:
        tone(buf, at(t), dur - gap, note_freq(name), kind=kind, vol=vol, duty=duty, release=0.01)
        t += dur
    return t


def effects():
    fx = {}
    b = []
    tone(b, 0, 0.16, 260, 720, duty=0.25, vol=0.45)
    fx["jump"] = b
    b = []
    tone(b, 0, 0.09, 1400, 320, duty=0.5, vol=0.5)
    fx["zap"] = b
    b = []
    tone(b, 0, 0.28, 180, 520, kind="tri", vol=0.6, vib=0.08, vib_rate=30)
    tone(b, 0, 0.28, 360, 1040, duty=0.125, vol=0.15)
    fx["pull"] = b
    b = []
    tone(b, 0, 0.35, 520, 60, duty=0.5, vol=0.4)
    tone(b, 0, 0.3, 3000, 800, kind="noise", vol=0.3, decay=0.1, seed=3)
    fx["hurt"] = b
    b = []
    notes(b, [("B5", 0.06), ("E6", 0.14)], vol=0.35, duty=0.5)
    fx["points"] = b
    b = []
    tone(b, 0, 0.07, 1800, 400, kind="noise", vol=0.45, decay=0.02, seed=5)
    fx["land"] = b
    for name, base in (("combo", ["C5", "E5", "G5", "C6"]), ("combo2", ["D5", "F#5", "A5", "D6"]),
                       ("combo3", ["E5", "G#5", "B5", "E6"])):
        b = []
        notes(b, [(n, 0.045) for n in base[:-1]] + [(base[-1], 0.12)], vol=0.35)
        fx[name] = b
    b = []
    tone(b, 0, 0.07, 880, duty=0.5, vol=0.4)
    fx["tick"] = b
    b = []
    tone(b, 0, 0.36, 1760, duty=0.5, vol=0.4, vib=0.01, vib_rate=12, release=0.12)
    fx["go"] = b
    b = []
    tone(b, 0, 0.7, 2400, 200, kind="noise", vol=0.8, decay=0.15, seed=9)
    tone(b, 0, 0.3, 120, 40, kind="tri", vol=0.5, decay=0.1)
    fx["explosion"] = b
    b = []
    notes(b, [("E5", 0.05), ("B5", 0.1)], vol=0.4, duty=0.5)
    fx["select"] = b
    b = []
    tone(b, 0, 0.035, 1500, duty=0.5, vol=0.4)
    fx["blip"] = b
    b = []
    notes(b, [("E5", 0.07), ("G5", 0.07), ("E6", 0.07), ("C6", 0.07), ("D6", 0.07), ("G6", 0.18)], vol=0.35)
    fx["1up"] = b
    b = []
    tone(b, 0, 0.28, 1600, 90, duty=0.5, vol=0.45)
    tone(b, 0, 0.22, 4000, 1000, kind="noise", vol=0.25, decay=0.05, seed=13)
    fx["powershot"] = b
    b = []
    tone(b, 0, 1.0, 160, 900, kind="tri", vol=0.45, vib=0.04, vib_rate=18, release=0.05)
    tone(b, 0, 1.0, 320, 1800, duty=0.125, vol=0.08, release=0.05)
    fx["charge"] = b
    b = []
    t = 0.0
    for k, n in enumerate(["C5", "G5", "E5", "C6", "G5", "E6", "C6", "G6"]):
        tone(b, at(t), 0.055, note_freq(n), duty=0.25, vol=0.35, vib=0.01, vib_rate=20, release=0.01)
        t += 0.055
    fx["powerup"] = b
    b = []
    tone(b, 0, 0.65, 700, 250, kind="tri", vol=0.55, vib=0.12, vib_rate=7, release=0.1)
    tone(b, 0, 0.65, 1400, 500, duty=0.125, vol=0.06, vib=0.12, vib_rate=7, release=0.1)
    fx["ghost"] = b
    b = []
    notes(b, [("G4", 0.22), ("E4", 0.22), ("C4", 0.22), ("G3", 0.6)], vol=0.4, duty=0.5, gap=0.03)
    fx["gameover"] = b
    b = []
    tone(b, 0, 0.22, 140, 45, kind="tri", vol=0.7, decay=0.08)
    tone(b, 0, 0.18, 900, 200, kind="noise", vol=0.4, decay=0.04, seed=17)
    fx["boxdrop"] = b
    b = []
    tone(b, 0, 0.3, 300, 1500, kind="tri", vol=0.5, vib=0.05, vib_rate=25)
    fx["spawnin"] = b
    b = []
    tone(b, 0, 0.45, 200, 1200, duty=0.25, vol=0.35, vib=0.1, vib_rate=16, release=0.05)
    fx["respawn"] = b
    return fx


def oggenc(buf, quality="0"):
    """Encodes samples with the Vorbis command-line encoder: fixed serial number, no comments."""
    data = synth.wav_bytes(buf)
    with tempfile.TemporaryDirectory() as d:
        src, dst = os.path.join(d, "in.wav"), os.path.join(d, "out.ogg")
        with open(src, "wb") as f:
            f.write(data)
        subprocess.run(["oggenc", "-Q", "-q", quality, "-s", "1234567", "--resample", "22050",
                        "-o", dst, src], check=True)
        with open(dst, "rb") as f:
            return f.read()


def generate(out):
    for name, buf in effects().items():
        out.data("assets/sounds/%s.wav" % name, synth.wav_bytes(buf))
    # The volume overlay's beep at the level the game plays its menu blip (0.4 at the bank's volume of 0.2).
    beep = []
    tone(beep, 0, 0.08, 880, duty=0.5, vol=0.08)
    out.data("arc/sounds/beep.ogg", oggenc(beep))
    jingle = []
    notes(jingle, [("C5", 0.1), ("E5", 0.1), ("G5", 0.1), ("C6", 0.5)], vol=0.35, duty=0.25)
    tone(jingle, 0, 0.8, note_freq("C3"), kind="tri", vol=0.4, release=0.2)
    out.data("arc/sounds/arc.ogg", oggenc(jingle))
