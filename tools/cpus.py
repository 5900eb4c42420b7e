"""How many jobs a tool may run at once: the CPUs of its affinity mask.

Scripts in tools/ import it as it is (their folder is first on sys.path); those
in other folders put tools/ on sys.path by their own path, so each runs from any
working directory.
"""
import os


def usable_cpus():
    """CPUs this process may run on (its affinity mask), not the machine's count."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 2
