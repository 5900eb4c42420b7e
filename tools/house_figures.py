#!/usr/bin/env python3
"""Counts the figures the clean-ups track, the same way each time.

  public mutable fields  data members declared in a `public:` part of TorvinFunc,
                         EatSnakeScene, the progression screens (LevelSelect,
                         SelectTopic, LevelInfoLayer, PauseAndLevel, LevelCard) and
                         the story and board nodes (AvgLayer, CardFanzhuan, SnakeNode)
                         that are neither static, const, constexpr nor references
  mutable statics        variables in game/ at namespace scope (named or anonymous
                         namespace), static data members of a class and static
                         locals of a function, that are not const/constexpr
  getInstance calls      occurrences of `Director::getInstance()` in game/
  long functions         function bodies in app/, engine/, game/ (.cpp) longer than
                         80 lines, from the line of the opening brace to the closing
                         one at the same column (the tree is clang-formatted, so a
                         body opened at column 0 closes at column 0)

Usage: tools/house_figures.py [ROOT] [--list]
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else ".")
LIST = "--list" in sys.argv


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r'R"\((.*?)\)"', lambda m: '""' + "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def class_body(text, name):
    m = re.search(r"\bclass\s+" + name + r"\b[^;{]*\{", text)
    if not m:
        return ""
    depth, i = 1, m.end()
    while depth and i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[m.end():i - 1]


def top_level_statements(body):
    """Statements at brace depth 0 of a class body, with the access part they sit in."""
    access, depth, cur, out = "private", 0, "", []
    closed = False  # a brace part just closed: an initializer if a `;` follows
    for ch in body:
        if closed and not ch.isspace():
            closed = False
            if ch != ";":
                cur = ""  # an inline body or nested type ends a declaration
        if depth == 0 and ch in ";}":
            if ch == ";" and cur.strip():
                out.append((access, cur.strip()))
            cur = ""
            continue
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                closed = True
                continue
        if depth == 0:
            cur += ch
            m = re.search(r"\b(public|private|protected)\s*:\s*$", cur)
            if m and not cur.rstrip().endswith("::"):
                access, cur = m.group(1), ""
    return out


def is_mutable_field(stmt):
    s = " ".join(stmt.split())
    if not s or s.startswith(("using ", "typedef ", "friend ", "enum ", "struct ", "class ",
                              "template", "static_assert")):
        return False
    if re.match(r"^(static|constexpr|const)\b", s) or "static " in s.split("=")[0]:
        return False
    head = s.split("=")[0].split("{")[0]
    head = re.sub(r"<[^<>]*(<[^<>]*>[^<>]*)*>", "<>", head)  # template arguments
    # A method (or operator) has its parameters left of any `=`; a call on the
    # right (`GameID id = GameID(0)`) is a field's initialiser.
    if re.search(r"\w\s*\(", head) or not re.search(r"\w\s*(\[[^\]]*\])?\s*$", head):
        return False
    if "&" in head.replace("&&", ""):
        return False
    return True


def declarators(stmt):
    """`int a = 1, b` declares two fields."""
    depth, n = 0, 1
    for ch in stmt:
        depth += {"<": 1, "(": 1, "{": 1, ">": -1, ")": -1, "}": -1}.get(ch, 0)
        n += ch == "," and depth == 0
    return n


def public_fields(path, name):
    text = strip_comments((ROOT / path).read_text())
    return [st for acc, st in top_level_statements(class_body(text, name))
            if acc == "public" and is_mutable_field(st)]


def namespace_statics(path):
    """Non-const variables at namespace scope and non-const static data members."""
    text = strip_comments(path.read_text())
    found = []
    # Scope stack: 'ns' for namespace/extern blocks, 'class' for class bodies, 'code' otherwise.
    stack, cur = [], ""
    for ch in text:
        if ch == "{":
            head = " ".join(cur.split())
            if re.search(r"\bnamespace\b[\w\s:]*$", head) or re.search(r'extern\s*""$', head):
                stack.append("ns")
            elif re.search(r"\b(class|struct|union)\b[^()]*$", head) and "=" not in head:
                stack.append("class")
            else:
                if stack and stack[-1] == "code" and re.match(r"static [^;]*=\s*\[[^\]]*\]", head) \
                        and is_variable(head[7:].split("=")[0].strip(), "ns"):
                    found.append(head + " ...  (in a function)")
                stack.append("code")
            cur = ""
            continue
        if ch == "}":
            if stack:
                stack.pop()
            cur = ""
            continue
        if ch == ";":
            where = stack[-1] if stack else "ns"
            if stack and stack[-1] == "code":
                s = " ".join(cur.split())
                s = s.split("{")[-1].split("}")[-1].strip()
                if s.startswith("static ") and is_variable(s[7:], "ns"):
                    found.append(s + "  (in a function)")
            elif all(s != "code" for s in stack):
                s = " ".join(cur.split())
                if where == "class":
                    s = re.sub(r"^(public|private|protected)\s*:\s*", "", s)
                if s and where == "ns" or (where == "class" and s.startswith("static ")):
                    if is_variable(s, where):
                        found.append(s)
            cur = ""
            continue
        cur += ch
    return found


def is_variable(s, where):
    s = re.sub(r"^#.*$", "", s).strip()
    if not s or s.startswith(("using ", "typedef ", "template", "namespace ", "class ", "struct ",
                              "enum ", "friend ", "static_assert", "extern template", "#")):
        return False
    decl = s.split("=")[0].split("{")[0]
    if re.search(r"\bconstexpr\b", decl):
        return False
    if re.search(r"\bconst\b", decl) and ("*" not in decl or re.search(r"\*\s*const\b", decl)):
        return False
    head = s.split("=")[0]
    head = re.sub(r"<[^<>]*(<[^<>]*>[^<>]*)*>", "<>", head)
    if re.search(r"\w\s*\(", head) or head.rstrip().endswith(")"):
        return False  # a function declaration
    if s.startswith("extern ") and "=" not in s:
        return False
    if where == "class" and not s.startswith("static "):
        return False
    return bool(re.search(r"\w", head))


def long_functions(limit=80):
    out = []
    for folder in ("app", "engine", "game"):
        for path in sorted((ROOT / folder).rglob("*.cpp")):
            lines = path.read_text().split("\n")
            start = None
            for i, line in enumerate(lines):
                if start is None:
                    if line.endswith("{") and line[:1] not in ("", " ", "}", "#") and \
                            not re.match(r"(namespace|extern|struct|class|enum|union)\b", line) and \
                            not re.search(r"=\s*\{$", line) and "(" in "".join(
                                lines[max(0, i - 4):i + 1]):
                        start = i
                        sig = line
                        j = i
                        while "(" not in sig and j > 0:
                            j -= 1
                            sig = lines[j] + " " + sig
                        name_line = sig
                elif line.startswith("}"):
                    n = i - start + 1
                    if n > limit:
                        m = re.search(r"([\w:~]+)\s*\(", name_line)
                        out.append((n, f"{path.relative_to(ROOT)}:{start + 1}",
                                    m.group(1) if m else name_line.strip()))
                    start = None
    return sorted(out, reverse=True)


PROGRESSION = (("game/progression/level_select.h", "LevelSelect"),
               ("game/progression/select_topic.h", "SelectTopic"),
               ("game/progression/level_info_layer.h", "LevelInfoLayer"),
               ("game/progression/pause_and_level.h", "PauseAndLevel"),
               ("game/progression/level_card.h", "LevelCard"))
NODES = (("game/story/avg_layer.h", "AvgLayer"),
         ("game/story/card_fanzhuan.h", "CardFanzhuan"),
         ("game/snake/snake_node.h", "SnakeNode"))


def main():
    kit = public_fields("game/kit/torvin_func.h", "TorvinFunc")
    scene = public_fields("game/snake/eat_snake_scene.h", "EatSnakeScene")
    screens = [(name, public_fields(path, name)) for path, name in PROGRESSION]
    nodes = [(name, public_fields(path, name)) for path, name in NODES]
    statics = []
    for p in sorted((ROOT / "game").rglob("*")):
        if p.suffix in (".cpp", ".h"):
            statics += [(str(p.relative_to(ROOT)), s) for s in namespace_statics(p)]
    calls = []
    for p in sorted((ROOT / "game").rglob("*")):
        if p.suffix in (".cpp", ".h"):
            n = strip_comments(p.read_text()).count("Director::getInstance()")
            if n:
                calls.append((str(p.relative_to(ROOT)), n))
    longs = long_functions()
    print(f"public mutable fields of TorvinFunc:    {sum(map(declarators, kit))}")
    print(f"public mutable fields of EatSnakeScene: {sum(map(declarators, scene))}")
    print(f"public mutable fields of the progression screens: "
          f"{sum(sum(map(declarators, rows)) for _, rows in screens)}")
    print(f"public mutable fields of the story and board nodes: "
          f"{sum(sum(map(declarators, rows)) for _, rows in nodes)}")
    print(f"mutable statics in game/:               {len(statics)}")
    print(f"Director::getInstance() calls in game/: {sum(n for _, n in calls)} "
          f"in {len(calls)} files")
    print(f"functions over 80 lines:                {len(longs)}")
    if LIST:
        for title, rows in [("TorvinFunc", kit), ("EatSnakeScene", scene)] + screens + nodes:
            print(f"\n{title} public fields:")
            for r in rows:
                print("  " + " ".join(r.split()))
        print("\nmutable statics:")
        for f, s in statics:
            print(f"  {f}: {s}")
        print("\ngetInstance calls:")
        for f, n in calls:
            print(f"  {f}: {n}")
        print("\nlong functions:")
        for n, where, name in longs:
            print(f"  {n:4d}  {name}  ({where})")


if __name__ == "__main__":
    main()
