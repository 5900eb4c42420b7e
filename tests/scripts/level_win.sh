#!/usr/bin/env bash
# Wins topic 1 level 1 by collecting 20 gold, checks the banking and the win board, then Next.
exec bash "$2/tests/scripts/level_data/run.sh" win "$@"
