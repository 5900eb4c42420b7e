#!/usr/bin/env bash
# Leaves a level untouched until the time bar runs out: nothing is banked.
exec bash "$2/tests/scripts/level_data/run.sh" timeout "$@"
