"""Reader for the .score text format (see README.md): settings, instruments, patterns, sections, song.

The reader turns a score into a flat list of timed events; bar lines and section
lengths are checked so that a miscounted bar fails loudly instead of drifting.
"""

import re
from dataclasses import dataclass, field
from fractions import Fraction

NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class ScoreError(Exception):
    pass


@dataclass
class Event:
    beat: Fraction
    inst: str
    notes: list  # MIDI numbers (a chord when several); for drums the drum name
    glide_to: int | None
    beats: Fraction
    vel: float
    vel_end: float | None = None  # set on rolls: velocity ramps from vel to vel_end
    roll: Fraction | None = None


@dataclass
class Pattern:
    name: str
    inst: str
    length: Fraction
    events: list  # Event with beat relative to the pattern start


@dataclass
class Score:
    path: str
    settings: dict = field(default_factory=dict)
    instruments: dict = field(default_factory=dict)  # name -> (type, params)
    patterns: dict = field(default_factory=dict)
    sections: dict = field(default_factory=dict)  # name -> (length, [events])
    song: list = field(default_factory=list)
    events: list = field(default_factory=list)
    length: Fraction = Fraction(0)


def midi(name):
    m = NOTE_RE.match(name)
    if not m:
        raise ScoreError(f"bad note {name!r}")
    letter, acc, octave = m.groups()
    return 12 * (int(octave) + 1) + SEMITONE[letter] + {"#": 1, "b": -1, "": 0}[acc]


def number(text):
    try:
        return Fraction(text)
    except (ValueError, ZeroDivisionError):
        raise ScoreError(f"bad number {text!r}") from None


def parse_value(text):
    try:
        return float(text)
    except ValueError:
        return text


def parse_params(words):
    params = {}
    for w in words:
        if "=" not in w:
            raise ScoreError(f"expected key=value, got {w!r}")
        k, v = w.split("=", 1)
        params[k] = v if k == "rhythm" else parse_value(v)
    return params


def strip_comment(line):
    return re.sub(r"(^|\s)#.*$", "", line).rstrip()


def parse_melodic(name, inst, body, meter, default_vel):
    events, beat, dur = [], Fraction(0), Fraction(1)
    bar_start = Fraction(0)
    for tok in body.split():
        if tok == "|":
            if (beat - bar_start) % meter:
                raise ScoreError(f"pattern {name}: bar ending at beat {float(beat)} is not {meter} beats long")
            bar_start = beat
            continue
        fields = tok.split(":")
        head = fields[0]
        if len(fields) > 1 and fields[1]:
            dur = number(fields[1])
        vel, vel_end, roll = default_vel, None, None
        if len(fields) > 2 and fields[2]:
            if ">" in fields[2]:
                a, b = fields[2].split(">")
                vel, vel_end = float(a), float(b)
            else:
                vel = float(fields[2])
        if len(fields) > 3:
            if not fields[3].startswith("r"):
                raise ScoreError(f"pattern {name}: bad roll field in {tok!r}")
            roll = number(fields[3][1:])
        if head != "r":
            glide = None
            if ">" in head:
                head, target = head.split(">")
                glide = midi(target)
            notes = [midi(n) for n in head.split("+")]
            events.append(Event(beat, inst, notes, glide, dur, vel, vel_end, roll))
        beat += dur
    if (beat - bar_start) % meter:
        raise ScoreError(f"pattern {name}: last bar is not {meter} beats long")
    return events, beat


QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "5": (0, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "sus2": (0, 2, 7), "sus4": (0, 5, 7), "dim": (0, 3, 6), "aug": (0, 4, 8),
    "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14), "m6": (0, 3, 7, 9), "6": (0, 4, 7, 9),
}
CHORD_RE = re.compile(r"^([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?$")


def chord_tones(symbol, octave):
    """(bass MIDI note, closed voicing around G of `octave`) for a chord symbol like "F#m7/C#"."""
    m = CHORD_RE.match(symbol)
    if not m or m.group(2) not in QUALITIES:
        raise ScoreError(f"bad chord {symbol!r}")
    root = midi(m.group(1) + "0") % 12
    bass_pc = midi(m.group(3) + "0") % 12 if m.group(3) else root
    low = 12 * (octave + 1) + 1  # voicings sit in [C#, C] of the octave
    voicing = sorted(low + (root + i - low) % 12 for i in QUALITIES[m.group(2)])
    bass = 12 * (octave + 1) + bass_pc
    return bass, root + 12 * (octave + 1), voicing


def parse_chords(name, inst, body, meter, vel, octave, rhythm, step, gate):
    """Accompaniment from chord symbols: each rhythm mark picks what sounds on that step."""
    events, beat, dur, bar_start = [], Fraction(0), Fraction(1), Fraction(0)
    for tok in body.split():
        if tok == "|":
            if (beat - bar_start) % meter:
                raise ScoreError(f"pattern {name}: bar ending at beat {float(beat)} is not {meter} beats long")
            bar_start = beat
            continue
        sym, _, d = tok.partition(":")
        if d:
            dur = number(d)
        if sym != "r":
            bass, root, voicing = chord_tones(sym, octave)
            if not rhythm:
                events.append(Event(beat, inst, voicing, None, dur * gate, vel))
            else:
                pos = beat
                while pos < beat + dur:
                    mark = rhythm[int(pos / step) % len(rhythm)]
                    length = step
                    nxt = pos + step
                    while nxt < beat + dur and rhythm[int(nxt / step) % len(rhythm)] == "_":
                        length += step
                        nxt += step
                    notes = {"R": [bass], "F": [root + 7 if root + 7 - bass < 12 else root - 5],
                             "O": [bass + 12], "L": [bass - 12], "C": voicing}.get(mark)
                    if mark.isdigit():
                        i = int(mark) - 1
                        notes = [voicing[i % len(voicing)] + 12 * (i // len(voicing))]
                    if notes:
                        events.append(Event(pos, inst, notes, None, length * gate, vel))
                    pos = nxt
        beat += dur
    if (beat - bar_start) % meter:
        raise ScoreError(f"pattern {name}: last bar is not {meter} beats long")
    return events, beat


def parse_grid(name, inst, lines, step):
    levels = {"X": 1.0, "x": 0.75, "o": 0.55, "-": 0.38, ".": None}
    events, steps = [], None
    for line in lines:
        words = line.split(None, 1)
        if len(words) != 2:
            raise ScoreError(f"pattern {name}: drum line needs a name and steps: {line!r}")
        drum, cells = words[0], words[1].replace("|", "").replace(" ", "")
        if any(c not in levels for c in cells):
            raise ScoreError(f"pattern {name}: unknown step mark in {cells!r}")
        if steps is not None and len(cells) != steps:
            raise ScoreError(f"pattern {name}: drum lines differ in length")
        steps = len(cells)
        for i, c in enumerate(cells):
            if levels[c] is not None:
                events.append(Event(i * step, inst, [drum], None, step, levels[c]))
    return events, step * (steps or 0)


def load(path):
    score = Score(path)
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        raw = strip_comment(lines[i])
        i += 1
        if not raw.strip():
            continue
        if raw[0].isspace():
            raise ScoreError(f"{path}:{i}: indented line outside a pattern")
        words = raw.split()
        key = words[0]
        if key in ("title", "output"):
            score.settings[key] = raw.split(None, 1)[1].strip()
        elif key in ("tempo", "meter", "seed", "tail", "fade", "channels"):
            score.settings[key] = float(words[1])
        elif key == "loop":
            score.settings["loop"] = words[1] == "yes"
        elif key in ("reverb", "delay", "master", "encode"):
            score.settings[key] = parse_params(words[1:])
        elif key == "inst":
            if len(words) < 3:
                raise ScoreError(f"{path}:{i}: inst NAME TYPE [key=value...]")
            score.instruments[words[1]] = (words[2], parse_params(words[3:]))
        elif key == "pat":
            if len(words) < 3 or words[2] not in score.instruments:
                raise ScoreError(f"{path}:{i}: pat NAME INST with a known instrument")
            name, inst = words[1], words[2]
            params = parse_params(words[3:])
            body = []
            while i < len(lines) and (not lines[i].strip() or lines[i][0].isspace()):
                text = strip_comment(lines[i]).strip()
                if text:
                    body.append(text)
                i += 1
            meter = int(score.settings.get("meter", 4))
            try:
                if score.instruments[inst][0] == "kit":
                    events, length = parse_grid(name, inst, body, number(str(params.get("step", 0.25))))
                elif "chords" in params:
                    events, length = parse_chords(name, inst, " ".join(body), meter,
                                                  float(params.get("vel", 0.7)), int(params["chords"]),
                                                  str(params.get("rhythm", "")),
                                                  number(str(params.get("step", 1))),
                                                  number(str(params.get("gate", 1))))
                else:
                    events, length = parse_melodic(name, inst, " ".join(body), meter,
                                                   float(params.get("vel", 0.8)))
            except ScoreError as e:
                raise ScoreError(f"{path}: {e}") from None
            score.patterns[name] = Pattern(name, inst, length, events)
        elif key == "sec":
            score.sections[words[1]] = build_section(path, score, words[1], words[2:])
        elif key == "song":
            for w in words[1:]:
                m = re.match(r"^(\w+)(?:\*(\d+))?$", w)
                if not m or m.group(1) not in score.sections:
                    raise ScoreError(f"{path}: unknown section {w!r}")
                score.song += [m.group(1)] * int(m.group(2) or 1)
        else:
            raise ScoreError(f"{path}:{i}: unknown directive {key!r}")
    if not score.song:
        raise ScoreError(f"{path}: no song line")
    beat = Fraction(0)
    for sec in score.song:
        length, events = score.sections[sec]
        for e in events:
            score.events.append(Event(e.beat + beat, e.inst, e.notes, e.glide_to, e.beats, e.vel,
                                      e.vel_end, e.roll))
        beat += length
    score.length = beat
    return score


def build_section(path, score, name, items):
    events, length = [], None
    for item in items:
        m = re.match(r"^(\w+)(?:@([+-]?\d+))?(?:\*(\d+))?$", item)
        if not m or m.group(1) not in score.patterns:
            raise ScoreError(f"{path}: section {name}: unknown pattern {item!r}")
        pat = score.patterns[m.group(1)]
        shift = int(m.group(2) or 0)
        reps = int(m.group(3) or 1)
        for r in range(reps):
            for e in pat.events:
                notes = e.notes if isinstance(e.notes[0], str) else [n + shift for n in e.notes]
                glide = e.glide_to + shift if e.glide_to is not None else None
                events.append(Event(e.beat + r * pat.length, e.inst, notes, glide, e.beats, e.vel,
                                    e.vel_end, e.roll))
        total = pat.length * reps
        if length is not None and total != length:
            raise ScoreError(f"{path}: section {name}: {item} lasts {float(total)} beats, "
                             f"the others {float(length)}")
        length = total
    return length, events
