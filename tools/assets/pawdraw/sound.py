"""Sound effects and the board music, synthesised from sines and seeded noise.

Effects are 16-bit mono WAV at 44.1 kHz, each under one second, levelled to the same short-term
loudness. The music is a 32 s loop (16 bars at 120 bpm) rendered circularly, so its last sample runs
straight into its first; it is encoded to Ogg Vorbis with a fixed stream serial.
"""
import os
import subprocess
import wave

import numpy as np

from . import common as c

RATE = 44100
EFFECT_LOUDNESS_DB = -16.0  # loudest 50 ms window of each effect, dBFS RMS
MUSIC_RMS_DB = -20.0        # the music sits under the effects
PEAK_CEILING_DB = -1.0


def _t(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def envelope(n, attack, release, total=None):
    """Linear attack, raised-cosine release at the end: no clicks at either end."""
    env = np.ones(n)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env[:a] = np.linspace(0, 1, a, endpoint=False)
    if r < n:
        env[n - r:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, r)))
    return env


def bell(freq, dur, decay=0.25, bright=0.3):
    """Marimba-like note: a sine with two decaying inharmonic partials."""
    t = _t(dur)
    s = np.sin(2 * np.pi * freq * t) * np.exp(-t / decay)
    s += bright * np.sin(2 * np.pi * freq * 3.98 * t) * np.exp(-t / (decay * 0.25))
    s += 0.5 * bright * np.sin(2 * np.pi * freq * 2.0 * t) * np.exp(-t / (decay * 0.5))
    return s * envelope(len(t), 0.004, min(0.03, dur / 3))


def soft_tone(freq, dur, vibrato=0.0, attack=0.02, release=0.08, glide_to=None):
    """Ocarina-like tone: sine with faint harmonics, gentle vibrato and an optional glide."""
    t = _t(dur)
    f = np.full(len(t), float(freq))
    if glide_to is not None:
        f = freq * (glide_to / freq) ** (t / dur)
    if vibrato:
        f = f * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.15, 0, 1))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    s = np.sin(phase) + 0.18 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    return s * envelope(len(t), attack, release)


def pluck_bass(freq, dur):
    t = _t(dur)
    s = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) * np.exp(-t / 0.08)
    return s * np.exp(-t / 0.45) * envelope(len(t), 0.006, 0.05)


def noise(rng, dur):
    return rng.uniform(-1, 1, int(round(dur * RATE)))


def one_pole(x, cutoff_hz):
    """Simple low-pass to take the edge off noise."""
    a = np.exp(-2 * np.pi * cutoff_hz / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def mix_at(buf, sig, start_s, gain=1.0, wrap=False):
    i0 = int(round(start_s * RATE))
    n = len(sig)
    if wrap:
        idx = (np.arange(n) + i0) % len(buf)
        np.add.at(buf, idx, sig * gain)
        return
    end = min(len(buf), i0 + n)
    buf[i0:end] += sig[:end - i0] * gain


# ---------------------------------------------------------------- effects

def se_button():
    t = _t(0.09)
    f = 900 * (600 / 900) ** (t / 0.09)
    s = np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.03)
    return s * envelope(len(t), 0.002, 0.02)


def bells(total_s, notes):
    """A short phrase of marimba notes: (midi note, length, decay, brightness, start)."""
    out = np.zeros(int(total_s * RATE))
    for note, length, decay, bright, start in notes:
        mix_at(out, bell(midi_hz(note), length, decay=decay, bright=bright), start)
    return out


def se_select():
    return bells(0.22, [(84, 0.22, 0.09, 0.25, 0)])


def se_deselect():
    return bells(0.26, [(79, 0.14, 0.07, 0.2, 0), (72, 0.18, 0.08, 0.2, 0.08)])


def se_connect():
    out = np.zeros(int(0.5 * RATE))
    for i, n in enumerate((84, 88, 91, 96)):
        mix_at(out, bell(midi_hz(n), 0.5 - i * 0.05, decay=0.14, bright=0.22), i * 0.045, 0.8)
    return out


def se_oo():
    out = np.zeros(int(0.5 * RATE))
    mix_at(out, soft_tone(midi_hz(67), 0.18, attack=0.015, release=0.06), 0)
    mix_at(out, soft_tone(midi_hz(62), 0.28, vibrato=0.006, attack=0.015, release=0.12,
                          glide_to=midi_hz(61)), 0.19)
    return out


def se_shuffle(rng):
    dur = 0.62
    t = _t(dur)
    n = noise(rng, dur)
    # a whoosh: noise through a low-pass whose cutoff rises and falls
    swell = np.sin(np.pi * t / dur) ** 2
    low = one_pole(n, 1800) * swell
    out = low * 1.4
    for i in range(6):  # little card ticks riding on it
        mix_at(out, bell(midi_hz(86 + (i % 3) * 3), 0.06, decay=0.02, bright=0.1), 0.06 + i * 0.08, 0.35)
    return out * envelope(len(out), 0.01, 0.08)


def se_score_increase():
    return bells(0.34, [(83, 0.1, 0.05, 0.3, 0), (88, 0.26, 0.1, 0.3, 0.08)])


def se_your_turn():
    out = np.zeros(int(0.78 * RATE))
    for i, n in enumerate((79, 84, 88)):
        mix_at(out, bell(midi_hz(n), 0.7 - i * 0.1, decay=0.2, bright=0.3), i * 0.09, 0.7)
    mix_at(out, soft_tone(midi_hz(91), 0.45, vibrato=0.004, attack=0.03, release=0.25), 0.27, 0.35)
    return out


def se_clear():
    out = np.zeros(int(0.95 * RATE))
    for i, n in enumerate((72, 76, 79, 84)):
        mix_at(out, bell(midi_hz(n), 0.35, decay=0.12, bright=0.3), i * 0.085, 0.8)
    for n in (84, 88, 91):
        mix_at(out, bell(midi_hz(n), 0.6, decay=0.25, bright=0.25), 0.34, 0.45)
    mix_at(out, soft_tone(midi_hz(96), 0.55, vibrato=0.004, attack=0.02, release=0.35), 0.36, 0.3)
    return out


def se_lose():
    out = np.zeros(int(0.96 * RATE))
    for i, n in enumerate((67, 66, 65)):
        mix_at(out, soft_tone(midi_hz(n), 0.22, attack=0.02, release=0.08), i * 0.2, 0.9)
    mix_at(out, soft_tone(midi_hz(64), 0.36, vibrato=0.01, attack=0.02, release=0.2,
                          glide_to=midi_hz(62)), 0.6, 0.9)
    return out


# ---------------------------------------------------------------- music

BPM = 120
BEAT = 60.0 / BPM
BARS = 16
LOOP_S = BARS * 4 * BEAT  # 32 s

CHORDS = ["C", "Am", "F", "G", "C", "Em", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
CHORD_NOTES = {"C": (48, [60, 64, 67]), "Am": (45, [60, 64, 69]), "F": (41, [60, 65, 69]),
               "G": (43, [59, 62, 67]), "Em": (40, [59, 64, 67])}

# melody per bar: (beat, length in beats, midi note)
MELODY = [
    [(0, 1, 76), (1, 1, 79), (2, .5, 81), (2.5, .5, 79), (3, 1, 76)],
    [(0, 1, 72), (1, 1, 76), (2, 2, 74)],
    [(0, 1, 72), (1, .5, 74), (1.5, .5, 76), (2, 1, 77), (3, 1, 81)],
    [(0, 3, 79)],
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, .5, 83), (3.5, .5, 81)],
    [(0, 1.5, 79), (1.5, .5, 76), (2, 1, 71), (3, 1, 76)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 79), (3, 1, 74)],
    [(0, 3, 72)],
    [(0, 1, 81), (1, 1, 84), (2, 1, 81), (3, 1, 77)],
    [(0, 1, 79), (1, 1, 83), (2, 2, 86)],
    [(0, 1, 83), (1, 1, 79), (2, 1, 76), (3, 1, 79)],
    [(0, 2, 81), (2, 1, 76), (3, 1, 72)],
    [(0, 1, 77), (1, .5, 76), (1.5, .5, 77), (2, 2, 81)],
    [(0, 1, 79), (1, .5, 77), (1.5, .5, 76), (2, 2, 74)],
    [(0, 1, 76), (1, 1, 79), (2, 2, 84)],
    [(0, 1, 83), (1, 1, 81), (2, 1, 79), (3, 1, 74)],
]


def bgm(rng):
    n = int(round(LOOP_S * RATE))
    left, right = np.zeros(n), np.zeros(n)

    def put(sig, start, gain, pan):
        # equal-power pan; wrap=True folds tails past the end back onto the start
        mix_at(left, sig, start, gain * np.cos((pan + 1) * np.pi / 4), wrap=True)
        mix_at(right, sig, start, gain * np.sin((pan + 1) * np.pi / 4), wrap=True)

    for bar in range(BARS):
        t0 = bar * 4 * BEAT
        root, triad = CHORD_NOTES[CHORDS[bar]]
        for beat, note in ((0, root), (2, root + 7), (3.5, root + 12)):
            put(pluck_bass(midi_hz(note), 0.9), t0 + beat * BEAT, 0.55 if beat != 3.5 else 0.3, -0.1)
        for beat in (1, 3):
            for k, note in enumerate(triad):
                put(bell(midi_hz(note), 0.5, decay=0.18, bright=0.15), t0 + beat * BEAT + k * 0.012, 0.16, 0.35)
        for beat, length, note in MELODY[bar]:
            dur = length * BEAT * 0.92
            put(soft_tone(midi_hz(note), dur, vibrato=0.004, attack=0.03, release=min(0.15, dur / 3)),
                t0 + beat * BEAT, 0.32, -0.25)
            put(bell(midi_hz(note + 12), 0.4, decay=0.12, bright=0.1), t0 + beat * BEAT, 0.07, 0.4)
        for eighth in range(8):  # a soft shaker keeps the pulse
            hit = one_pole(one_pole(noise(rng, 0.05), 6000), 6000)
            hit = (hit - one_pole(hit, 1500)) * np.exp(-_t(0.05) / 0.012)
            put(hit, t0 + eighth * BEAT / 2, 0.4 if eighth % 2 else 0.2, 0.2)
        for beat in (0, 2):  # a round, quiet kick
            tk = _t(0.25)
            kick = np.sin(2 * np.pi * np.cumsum(110 * (45 / 110) ** (tk / 0.25)) / RATE) * np.exp(-tk / 0.09)
            put(kick * envelope(len(tk), 0.002, 0.05), t0 + beat * BEAT, 0.35, 0.0)
    return np.stack([left, right], axis=1)


# ---------------------------------------------------------------- levels and files

def db(x):
    return 20 * np.log10(max(x, 1e-12))


def short_term_peak_rms(sig, window_s=0.05):
    mono = sig if sig.ndim == 1 else sig.mean(axis=1)
    w = int(window_s * RATE)
    sq = np.concatenate([[0.0], np.cumsum(mono.astype(np.float64) ** 2)])
    if len(mono) <= w:
        return np.sqrt(sq[-1] / max(1, len(mono)))
    rms = np.sqrt((sq[w:] - sq[:-w]) / w)
    return rms.max()


def level(sig, target_db, measure):
    gain = 10 ** (target_db / 20) / measure(sig)
    out = sig * gain
    peak = np.abs(out).max()
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    if peak > ceiling:
        out *= ceiling / peak
    return out


def to_pcm16(sig):
    return np.clip(np.rint(sig * 32767), -32768, 32767).astype("<i2")


def write_wav(path, sig):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    channels = 1 if sig.ndim == 1 else sig.shape[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(sig).tobytes())


EFFECTS = [
    ("SE_Button", se_button, "button press: a soft pop"),
    ("SE_Clear", se_clear, "level cleared: rising chime with a chord"),
    ("SE_Connect", se_connect, "a pair is joined: sparkling arpeggio"),
    ("SE_Deselect", se_deselect, "selection dropped: two falling notes"),
    ("SE_Lose", se_lose, "game over: gentle falling phrase"),
    ("SE_OO", se_oo, "wrong pair: a soft 'uh-oh'"),
    ("SE_ScoreIncrease", se_score_increase, "score tick: two-note ding"),
    ("SE_Select", se_select, "tile selected: one marimba note"),
    ("SE_Shuffle", se_shuffle, "board shuffled: a whoosh with ticks"),
    ("SE_YourTurn", se_your_turn, "reward paid out: a bright little fanfare"),
]


def build():
    rng = np.random.default_rng(20240601)
    audio_dir = os.path.join(c.RESOURCES, "Audios")
    for name, fn, purpose in EFFECTS:
        sig = fn(rng) if fn is se_shuffle else fn()
        sig = level(sig, EFFECT_LOUDNESS_DB, short_term_peak_rms)
        write_wav(os.path.join(audio_dir, name + ".wav"), sig)
        c.register("Audios/" + name, purpose, kind="sound")
    music = bgm(rng)
    music = level(music, MUSIC_RMS_DB, lambda s: np.sqrt(np.mean(s ** 2)))
    wav = os.path.join(c.WORK_DIR, "BGM_01.wav")
    write_wav(wav, music)
    ogg = os.path.join(audio_dir, "BGM_01.ogg")
    # a fixed serial keeps the Ogg stream byte-for-byte the same on every build
    subprocess.run(["oggenc", "--quiet", "-q", "4", "--serial", "20240601", "-o", ogg, wav], check=True)
    c.register("Audios/BGM_01", "board music: a calm, cheerful 32 s loop", kind="sound")
