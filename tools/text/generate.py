#!/usr/bin/python3
"""Builds the game's text tables (plists, English and Chinese) from tools/text/sources.

Run from anywhere: /usr/bin/python3 tools/text/generate.py. Output is byte for byte the
same on every run. The sources are checked before anything is written: every key the
game reads must be there in both languages, English must be printable ASCII (its
bitmap fonts hold nothing else), texts must fit the widths the screens give them, and
every story line must be spoken by someone the staging puts on stage.
"""

import os
import re
import sys
import unicodedata
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # keep tools/text free of __pycache__
import staging  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "sources")
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
LANGUAGES = {"en": "eng", "zh": "chn"}

PLIST_HEAD = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    '<plist version="1.0">\n'
)


class SourceError(Exception):
    pass


def rng(first, last):
    return range(first, last + 1)


def _required_keys():
    """Every key the game reads, per table."""
    topics, stages = rng(1, 5), rng(1, 4)
    return {
        "plotStep.plist": ["plotStep_%d" % s for s in staging.required_steps()]
        + ["spHeadName%d_%d" % (c // 100, c % 100) for c in staging.speaker_codes()],
        "mission.plist": ["missionLabel"],
        "levelSelect.plist": ["levelLabel", "timeLabel"]
        + ["levelInfo%d_%d_%d" % (t, s, l) for t in topics for s in stages for l in (1, 12)],
        "TopicSelect.plist": ["topicLabel", "topicSkill", "topicLevel", "topicReward"]
        + [p % t for p in ("race_%d", "raceSkill_%d", "topicInfo4_%d", "topicDetail_%d",
                           "topicSkillDetailInfo_%d") for t in topics],
        "skill.plist": ["skill_%d" % k for k in rng(1, 4)],
        "showTip.plist": ["BonusStr_%d" % n for n in rng(1, 10)]
        + ["LevelMax", "ResNotEnough", "secondNotice_1_yes", "secondNotice_1_yes_noMoney"]
        + ["LoseEdge", "LoseBody", "LoseArmy", "LoseTime"],
        "scrollingText.plist": ["ScrollingText_%d" % n for n in rng(1, 28)],
        "secondNotice.plist": ["secondNotice_1"],
        "help.plist": ["imgInfo%d" % n for n in rng(3, 16)],
        "options.plist": ["optionsTitle", "optMusic", "optEffects", "optFullscreen",
                          "optLanguage", "optLanguageName", "optHints", "optOn", "optOff",
                          "optKeys", "optReset", "optPressKey", "optTaken", "optNotBindable",
                          "optKeysReset", "hintPress", "hintSteer", "hintPause", "hintBack",
                          "hintResume", "hintBuy", "hintChange", "helpMore", "dailyTotal"]
        + ["key_%s" % a for a in ("up", "down", "left", "right", "pause", "confirm")]
        + ["helpPage2_%d" % n for n in rng(1, 12)],
    }


REQUIRED = _required_keys()

# Widest text each screen has room for, in display columns (a Chinese character takes
# two). Keys are matched by prefix; the first match wins.
WIDTHS = {
    "plotStep.plist": [("spHeadName", 10), ("plotStep_", 90)],
    "mission.plist": [("", 12)],
    "levelSelect.plist": [("levelInfo", 200), ("", 12)],
    "TopicSelect.plist": [("topicDetail_", 160), ("topicSkillDetailInfo_", 160),
                          ("topicInfo4_", 10), ("topic", 8), ("", 10)],
    "skill.plist": [("", 16)],
    "showTip.plist": [("", 32)],
    "scrollingText.plist": [("", 90)],
    "secondNotice.plist": [("", 110)],
    "help.plist": [("", 30)],
    "options.plist": [("helpPage2_", 56), ("", 44)],
}

VERSION_FILE = "ChineseWords.xml"


def display_width(text):
    return sum(2 if unicodedata.east_asian_width(ch) in "WFA" else 1 for ch in text)


def natural_key(key):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", key)]


def unescape(value, where):
    out, i = [], 0
    while i < len(value):
        ch = value[i]
        if ch == "\\":
            nxt = value[i + 1:i + 2]
            if nxt == "n":
                out.append("\n")
            elif nxt == "\\":
                out.append("\\")
            else:
                raise SourceError("%s: unknown escape \\%s" % (where, nxt))
            i += 2
            continue
        out.append(ch)
        i += 1
    return "".join(out)


def parse_source(path):
    """Reads one source file: entries of a key line followed by 'en:' and 'zh:' lines.

    A key line may end with '@code' (the speaking portrait) or '@-' (narration).
    A text in double quotes keeps its leading and trailing spaces; '\\n' is a new line.
    A bare number as key stands for the story step 'plotStep_<number>'.
    """
    entries = {}
    order = []
    current = None
    name = os.path.relpath(path, HERE)
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = "%s:%d" % (name, number)
            line = raw.rstrip("\n")
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if line[0] in " \t":
                if current is None:
                    raise SourceError("%s: text before any key" % where)
                lang, sep, value = stripped.partition(":")
                if not sep or lang not in ("en", "zh", "all"):
                    raise SourceError("%s: expected 'en:', 'zh:' or 'all:'" % where)
                if lang in current["text"]:
                    raise SourceError("%s: second '%s' text for %s" % (where, lang, current["key"]))
                value = value.strip()
                if len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1]  # quotes keep leading or trailing spaces
                current["text"][lang] = unescape(value, where)
                continue
            head, _, speaker = stripped.partition("@")
            key = head.strip()
            if key.isdigit():
                key = "plotStep_" + key
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", key):
                raise SourceError("%s: bad key %r" % (where, key))
            if key in entries:
                raise SourceError("%s: duplicate key %s" % (where, key))
            speaker = speaker.strip()
            if speaker and speaker != "-" and not speaker.isdigit():
                raise SourceError("%s: bad speaker %r" % (where, speaker))
            current = {"key": key, "text": {}, "where": where,
                       "speaker": None if not speaker else speaker}
            entries[key] = current
            order.append(key)
    return entries


def table_of(filename):
    stem = os.path.splitext(filename)[0]
    if stem == "ChineseWords":
        return VERSION_FILE
    return stem.split("_")[0] + ".plist"


def load_sources():
    tables = {}
    for filename in sorted(os.listdir(SOURCES)):
        if not filename.endswith(".txt"):
            continue
        table = tables.setdefault(table_of(filename), {})
        for key, entry in parse_source(os.path.join(SOURCES, filename)).items():
            if key in table:
                raise SourceError("%s: key %s already defined" % (entry["where"], key))
            table[key] = entry
    return tables


def check_text(entry, lang, limit):
    text = entry["text"].get(lang, "")
    where = "%s (%s %s)" % (entry["where"], entry["key"], lang)
    if not text.strip():
        raise SourceError("%s: empty or missing text" % where)
    if lang == "en" and any(not (" " <= ch <= "~") and ch != "\n" for ch in text):
        bad = sorted({ch for ch in text if not (" " <= ch <= "~") and ch != "\n"})
        raise SourceError("%s: not printable ASCII: %r" % (where, "".join(bad)))
    if lang == "zh":
        ideographs = [ch for ch in text if "\u4e00" <= ch <= "\u9fff"]
        if not ideographs:
            raise SourceError("%s: no Chinese in the Chinese text" % where)
        # GB2312 holds the simplified characters in common use, not the traditional ones.
        traditional = [ch for ch in ideographs if not _in_gb2312(ch)]
        if traditional:
            raise SourceError("%s: not simplified Chinese: %s" % (where, "".join(traditional)))
    if any(ord(ch) < 0x20 and ch != "\n" for ch in text):
        raise SourceError("%s: control character" % where)
    width = max(display_width(part) for part in text.split("\n"))
    if width > limit:
        raise SourceError("%s: %d columns, room for %d" % (where, width, limit))


def _in_gb2312(ch):
    try:
        ch.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False


def width_limit(table, key):
    for prefix, limit in WIDTHS[table]:
        if key.startswith(prefix):
            return limit
    raise SourceError("no width rule for %s in %s" % (key, table))


def check_story(entries):
    """Each line's speaker must stand on stage at its step; names must be staged codes."""
    for first, last in staging.all_slots():
        on_stage = staging.stage_plot(first, last)
        for step in rng(first, last):
            entry = entries.get("plotStep_%d" % step)
            if entry is None:
                continue
            speaker = entry["speaker"]
            if speaker is None:
                raise SourceError("%s: story line without '@speaker' or '@-'" % entry["where"])
            visible = set(on_stage[step].values())
            if speaker != "-" and int(speaker) not in visible:
                raise SourceError("%s: speaker %s is not on stage (on stage: %s)"
                                  % (entry["where"], speaker, sorted(visible) or "nobody"))


def check_tables(tables):
    for table, keys in REQUIRED.items():
        entries = tables.get(table, {})
        missing = [k for k in keys if k not in entries]
        if missing:
            raise SourceError("%s lacks %d keys, first %s" % (table, len(missing), missing[:5]))
        extra = sorted(set(entries) - set(keys), key=natural_key)
        if extra:
            raise SourceError("%s has keys the game never reads: %s" % (table, extra[:5]))
        for key in keys:
            entry = entries[key]
            if "all" in entry["text"]:
                raise SourceError("%s: %s needs 'en:' and 'zh:' texts" % (entry["where"], key))
            for lang in LANGUAGES:
                check_text(entry, lang, width_limit(table, key))
    check_story(tables["plotStep.plist"])
    unknown = set(tables) - set(REQUIRED) - {VERSION_FILE}
    if unknown:
        raise SourceError("sources for unknown tables: %s" % sorted(unknown))
    version = tables.get(VERSION_FILE, {}).get("ver")
    if version is None or not version["text"].get("all", "").strip():
        raise SourceError("%s needs a 'ver' entry with an 'all:' text" % VERSION_FILE)


def plist_dict(pairs):
    lines = [PLIST_HEAD, "<dict>\n"]
    for key, value in pairs:
        lines.append("\t<key>%s</key>\n\t<string>%s</string>\n" % (escape(key), escape(value)))
    lines.append("</dict>\n</plist>\n")
    return "".join(lines)


def version_plist(version):
    return (PLIST_HEAD + "<array>\n\t<dict>\n\t\t<key>ver</key>\n\t\t<string>%s</string>\n"
            "\t</dict>\n</array>\n</plist>\n" % escape(version))


def write(relative, content):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = content.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    try:
        tables = load_sources()
        check_tables(tables)
    except SourceError as error:
        print("tools/text: %s" % error, file=sys.stderr)
        return 1
    count = 0
    for table in sorted(REQUIRED):
        keys = sorted(REQUIRED[table], key=natural_key)
        for lang, folder in LANGUAGES.items():
            pairs = [(k, tables[table][k]["text"][lang]) for k in keys]
            write(os.path.join("plist", folder, table), plist_dict(pairs))
            count += 1
    # The mission list reads its title from the top of plist/ whatever the language.
    mission = tables["mission.plist"]
    write(os.path.join("plist", "mission.plist"),
          plist_dict([(k, mission[k]["text"]["en"]) for k in REQUIRED["mission.plist"]]))
    write(VERSION_FILE, version_plist(tables[VERSION_FILE]["ver"]["text"]["all"]))
    print("tools/text: wrote %d text tables, plist/mission.plist and %s"
          % (count, VERSION_FILE), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
