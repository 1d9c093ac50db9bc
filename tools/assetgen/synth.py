"""Tiny chip synthesiser: pulse, triangle and noise voices with envelopes, rendered to 16-bit samples.
Only arithmetic and a fixed noise generator, so the output is the same on every machine."""
import io
import struct
import wave

from .rng import Rng

RATE = 22050


def note_freq(name):
    """'A4' -> 440 Hz; sharps as '#', flats as 'b'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((n + 12 * (octave - 4)) / 12.0)


def tone(buf, start, length, f0, f1=None, kind="pulse", vol=0.5, duty=0.5, attack=0.004, release=0.02,
         vib=0.0, vib_rate=6.0, decay=None, seed=1, noise_step=1):
    """Adds one sound event to buf (a list of floats). f0 -> f1 glides linearly; decay: time constant."""
    # The per-event work stays out of the loop: a track is a few million samples.
    f1 = f0 if f1 is None else f1
    rng = Rng(seed)
    phase = 0.0
    n = int(length * RATE)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    noise_val, hold = 0.0, 0
    if n > 0 and start + n > len(buf):
        buf.extend([0.0] * (start + n - len(buf)))
    glide = f1 - f0
    noise = kind == "noise"
    pulse, tri_wave, saw = kind == "pulse", kind == "tri", kind == "saw"
    fade_from = n - r
    for i in range(n):
        t = i / RATE
        f = f0 + glide * (i / n)
        if vib:
            tri = 4.0 * ((t * vib_rate) % 1.0)
            tri = tri - 1.0 if tri < 2.0 else 3.0 - tri
            f *= 1.0 + vib * tri
        phase += f / RATE
        if noise:
            # Sample-and-hold noise: a higher "frequency" changes the value more often.
            hold -= f / RATE * noise_step
            if hold <= 0:
                hold += 1.0
                noise_val = rng.uniform() * 2.0 - 1.0
            v = noise_val
        else:
            p = phase - int(phase)
            if pulse:
                v = 1.0 if p < duty else -1.0
            elif tri_wave:
                v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
            elif saw:
                v = 2.0 * p - 1.0
            else:
                v = noise_val
        env = 1.0
        if i < a:
            env = i / a
        if i > fade_from:
            env *= max(0.0, (n - i) / r)
        if decay:
            env *= 1.0 / (1.0 + t / decay) ** 2
        buf[start + i] += v * vol * env


def to_pcm(buf, gain=1.0):
    samples = [int(round(v * gain * 32767.0)) for v in buf]
    samples = [32767 if s > 32767 else (-32768 if s < -32768 else s) for s in samples]
    return struct.pack("<%dh" % len(samples), *samples)


def wav_bytes(buf, gain=1.0):
    mem = io.BytesIO()
    with wave.open(mem, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm(buf, gain))
    return mem.getvalue()
