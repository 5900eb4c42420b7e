#!/usr/bin/env bash
# The folders of engine/ and game/ point one way: the tree passes the include-graph
# check, and back-includes planted into a copy of it are caught.
set -euo pipefail
SRC="$2"
python3 "$SRC/tools/include_graph.py" "$SRC"
python3 "$SRC/tools/include_graph.py" --self-test "$SRC"
