#!/usr/bin/env python3
"""Checks that the folders of engine/ and game/ point one way.

Each floor may include its own folder and the floors below it, never one above:
a back-include would close a loop between two folders. The engine names nothing
of the game, and a source file lives beside the header it implements (x.cpp
includes its own x.h from its own folder).

Usage: tools/include_graph.py [ROOT]           check the tree, list what is wrong
       tools/include_graph.py --self-test ROOT  plant back-includes and expect them caught
"""
import pathlib
import re
import sys

# Lowest first.
FLOORS = {
    "engine": ["base", "platform", "render", "store", "assets", "audio", "core", "nodes",
               "actions", "window"],
    "game": ["services", "shell", "kit", "story", "snake", "progression", "menus", "autoplay",
             "flow"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_tree(root):
    files = {}
    for area in FLOORS:
        for path in (root / area).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                files[str(path.relative_to(root))] = path.read_text(errors="replace")
    return files


def floor_of(path):
    parts = path.split("/")
    if len(parts) < 3 or parts[0] not in FLOORS:
        return None
    area, folder = parts[0], parts[1]
    floors = FLOORS[area]
    return (area, folder, floors.index(folder) if folder in floors else None)


def check(files):
    problems = []
    for path, text in sorted(files.items()):
        area, folder, rank = floor_of(path)
        if rank is None:
            problems.append(f"{path}: the folder {area}/{folder} has no floor in {area}'s order")
            continue
        stem = pathlib.PurePath(path).stem
        for included in INCLUDE.findall(text):
            target = floor_of(included)
            if target is None:
                continue
            t_area, t_folder, t_rank = target
            if area == "engine" and t_area == "game":
                problems.append(f"{path}: the engine includes the game: {included}")
            elif t_area == area and t_rank is not None and t_rank > rank:
                problems.append(f"{path}: {area}/{folder} includes {included}, "
                                f"a floor above it ({t_folder})")
            if path.endswith(".cpp") and pathlib.PurePath(included).name == stem + ".h" and \
                    t_area == area and t_folder != folder:
                problems.append(f"{path}: implements {included}, which lives in another folder")
    return problems


def self_test(root):
    files = read_tree(root)
    planted = {
        "engine/core/node.cpp": '#include "engine/window/sdl_window.h"\n',
        "engine/render/texture.cpp": '#include "game/shell/res_img.h"\n',
        "game/kit/kit_rules.cpp": '#include "game/snake/eat_snake_scene.h"\n',
        "game/shell/planted.cpp": '#include "game/kit/torvin_func.h"\n',
        "engine/nodes/sprite_frame.cpp": '#include "engine/assets/sprite_frame.h"\n',
    }
    failed = False
    for path, line in planted.items():
        trial = dict(files)
        trial[path] = line + trial.get(path, "")
        found = [p for p in check(trial) if p.startswith(path + ":")]
        if not found:
            print(f"self-test: a planted {line.strip()} in {path} went unnoticed")
            failed = True
    if check(files):
        print("self-test: the tree itself has problems (run without --self-test)")
        failed = True
    return 1 if failed else 0


def main(argv):
    if argv[:1] == ["--self-test"]:
        return self_test(pathlib.Path(argv[1] if len(argv) > 1 else "."))
    root = pathlib.Path(argv[0] if argv else ".")
    problems = check(read_tree(root))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
