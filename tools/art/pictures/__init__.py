"""Drawing modules; importing the package registers every picture of the game.

Every module in this folder is imported in name order, so a new module only
has to be dropped in here to take part in the build.
"""

import importlib
import os
import pkgutil

_HERE = os.path.dirname(os.path.abspath(__file__))

for _info in sorted(pkgutil.iter_modules([_HERE]), key=lambda m: m.name):
    if not _info.name.startswith("_"):
        importlib.import_module(__name__ + "." + _info.name)
