#!/usr/bin/env python3
"""Plays the game from launch as a player would, through the headless binary.

No --scene: loading, the main menu, start, topic 1, its introduction story,
the atlas, a card and its panel, level 1 with its opening story, a win, the
results board, Next and level 2; back to the menu, help and back, the
language switch, and the same path in Chinese. Every screen is checked in the
dump and shot (the shots are kept with SL_SHOT_DIR):

    launch.py BIN DATA_DIR SHOT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import Game, Level, check, find_class, pictures, play_for_gold, read_story, walk  # noqa: E402


def screen_of(state):
    """The class of the running screen's first layer (a pushed one on top)."""
    kids = state["scene"].get("children", [])
    return kids[0]["class"] if kids else ""


def item_with(state, picture):
    for n in walk(state["scene"]):
        if n["class"].startswith("MenuItem") and any(
                c.get("picture") == picture for c in walk(n) if c is not n):
            return n
    return None


def tap_node(game, state, node):
    # The middle of the node: its anchor on screen moved by the rest of its
    # own drawn size (the parents of buttons are unscaled).
    x = node["worldX"] + (0.5 - node["anchorX"]) * node["width"] * node["scaleX"]
    y = node["worldY"] + (0.5 - node["anchorY"]) * node["height"] * node["scaleY"]
    game.send("tap %.1f %.1f" % (x, y))


def wait_for_screen(game, name, seconds=6.0):
    for _ in range(int(seconds / 0.5)):
        state = game.dump()
        if screen_of(state) == name:
            return state
        game.send("wait 0.5")
    game.fail("never reached %s (at %s)" % (name, screen_of(game.dump())))


def press(game, picture, screen):
    """Taps the button showing `picture` (once its screen takes taps) and waits for `screen`."""
    game.send("wait 1.5")  # a screen's buttons take taps once its entry has ended
    state = game.dump()
    item = item_with(state, picture)
    check(item is not None, "no button %s on %s" % (picture, screen_of(state)))
    tap_node(game, state, item)
    return wait_for_screen(game, screen)


def shot(game, shots, name):
    game.send("shot " + os.path.join(shots, name + ".png"))


def to_menu(game):
    """The screens' return buttons (or the back key where there is none)
    until the main menu shows."""
    for _ in range(6):
        state = game.dump()
        if screen_of(state) == "GameMenu":
            return state
        back = item_with(state, "menuButton/return.png")
        if back is not None:
            tap_node(game, state, back)
        else:
            game.send("key back")
        game.send("wait 2.5")
    game.fail("the back key never reached the menu")


def path(game, shots, lang, first_time):
    state = wait_for_screen(game, "GameMenu")
    shot(game, shots, "menu_" + lang)
    press(game, "menuButton/fightbegin.png", "SelectTopic")
    game.send("wait 0.5")
    shot(game, shots, "topics_" + lang)
    game.send("key enter")
    game.send("wait 1.5")
    state = game.dump()
    if first_time:
        plots = find_class(state, "AvgLayer")
        check(plots, "no introduction story for an unplayed topic")
        shot(game, shots, "story_intro_" + lang)
        read_story(game)
    state = wait_for_screen(game, "LevelSelect")
    game.send("wait 1")
    shot(game, shots, "atlas_" + lang)
    state = game.dump()
    cards = find_class(state, "LevelCard")
    check(cards, "an open card on the page")
    tap_node(game, state, cards[0])
    game.send("wait 1")
    state = game.dump()
    check(find_class(state, "LevelInfoLayer"), "a card opens its panel")
    shot(game, shots, "atlas_info_" + lang)
    return state


def pause_and_upgrade(game, shots):
    """The level's pause button, one skill bought with gold, then continue."""
    state = game.dump()
    pause = item_with(state, "menuButton/pause_button_n.png")
    check(pause is not None, "a pause button in the level")
    tap_node(game, state, pause)
    state = wait_for_screen(game, "PauseAndLevel", 4)
    game.send("wait 0.5")
    shot(game, shots, "pause_eng")
    state = game.dump()
    ups = [n for n in walk(state["scene"]) if n["class"] == "MenuItemImage"
           and any(c.get("picture") == "skillLevel/btn_jp_1_0.png" for c in n["children"])]
    check(len(ups) == 4, "four skill buttons, not %d" % len(ups))
    gold = state["store"].get("Res1_Game1")
    # The second row from the top is a gold skill.
    ups.sort(key=lambda n: -n["worldY"])
    tap_node(game, state, ups[1])
    game.send("wait 0.5")
    state = game.dump()
    pending = {k: v for k, v in state["store"].items() if k.endswith("_temp")}
    check(list(pending.values()) == [10001], "one skill pending at level 1: %r" % pending)
    check(state["store"].get("Res1_Game1") == gold - 60, "the first level costs 60 gold")
    resume = item_with(state, "menuButton/continuelastgameen.png")
    check(resume is not None, "a continue button")
    tap_node(game, state, resume)
    game.send("wait 1.5")
    check(screen_of(game.dump()) == "EatSnakeScene", "continue returns to the level")


def launch(game, shots):
    game.send("set Res1_Game1 int 500")
    game.send("wait 0.5")
    shot(game, shots, "loading")
    state = path(game, shots, "eng", True)
    # Start the chosen level from the panel's own start.
    game.send("key enter")
    game.send("wait 2")
    state = game.dump()
    check(find_class(state, "EatSnakeScene"), "the panel's start opens the level")
    check(find_class(state, "AvgLayer"), "level 1 opens with its story")
    shot(game, shots, "story_level_eng")
    read_story(game)
    pause_and_upgrade(game, shots)
    state = play_for_gold(game, 20, 90, None)
    game.send("wait 2")
    state = game.dump()
    check("OverLayer/t_win_eng.png" in pictures(state), "level 1 won")
    shot(game, shots, "results_eng")
    nxt = item_with(state, "OverLayer/next.png")
    check(nxt is not None, "a Next button")
    tap_node(game, state, nxt)
    game.send("wait 2")
    state = game.dump()
    check(state["store"].get("play_level_num") == 2, "Next plays level 2")
    read_story(game)
    level = Level(game.dump())
    check(level.layer is not None and not level.over, "level 2 runs")
    shot(game, shots, "level2_eng")
    # A reward level's prize screen, as a drawn reward would show it.
    game.send("scene bonus")
    game.send("wait 1.5")
    check(screen_of(game.dump()) == "BonusLevelLoading", "the bonus screen")
    shot(game, shots, "bonus_eng")
    game.send("wait 4")
    check(find_class(game.dump(), "EatSnakeScene"), "the bonus screen moves on to a level")

    to_menu(game)
    press(game, "menuButton/aboutA.png", "GameHelp")
    game.send("wait 1")
    shot(game, shots, "help_eng")
    game.send("tap 240 300")
    state = wait_for_screen(game, "GameMenu")
    game.send("wait 1")
    state = game.dump()
    lang = item_with(state, "menuButton/lan_Eng.png")
    check(lang is not None, "a language switch")
    tap_node(game, state, lang)
    game.send("wait 0.5")
    state = game.dump()
    check(state["store"].get("isEng") is False, "the switch stores Chinese")
    check("gameTitle/titleIMG_Chn.png" in pictures(state), "the title turns Chinese at once")

    state = path(game, shots, "chn", False)
    game.send("key enter")
    game.send("wait 2")
    state = game.dump()
    check(find_class(state, "EatSnakeScene"), "the Chinese path reaches a level")
    read_story(game)
    shot(game, shots, "level_chn")
    to_menu(game)
    press(game, "menuButton/aboutA.png", "GameHelp")
    game.send("wait 1")
    shot(game, shots, "help_chn")


def main():
    binary, data_dir, shots = sys.argv[1:4]
    log = os.path.join(shots, "launch_log.txt")
    game = Game(binary, data_dir, log)
    try:
        launch(game, shots)
    except SystemExit:
        game.proc.kill()
        sys.stderr.write(open(log).read()[-3000:])
        raise
    game.quit()
    print("launch: ok")


if __name__ == "__main__":
    main()
