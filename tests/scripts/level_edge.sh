#!/usr/bin/env bash
# Earns some gold, crashes into the board edge: nothing is banked and a tap replays the level.
exec bash "$2/tests/scripts/level_data/run.sh" edge "$@"
