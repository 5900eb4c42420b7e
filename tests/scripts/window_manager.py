#!/usr/bin/python3
"""Under a real window manager (openbox, on its own Xvfb screen) the window keeps its place:
five round trips to fullscreen and back and a restart leave the client area where it was.

Usage: window_manager.py BINARY WORKDIR. Exits 77 (skipped) with the reason when Xvfb,
openbox or xdotool are missing, or openbox does not start.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77


def skip(why):
    print("window_manager: skipped: " + why)
    sys.exit(SKIP)


# Generous: the probes return as soon as the server or window manager is up,
# and on a loaded machine openbox alone can take many seconds to start.
def wait_for(what, probe, timeout=30.0):
    end = time.time() + timeout
    while time.time() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit("window_manager: timed out waiting for " + what)


def main():
    binary, work = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            skip("%s is not installed (./dev test installs it)" % tool)
    # Xvfb picks a free display itself and names it, so two runs at once cannot
    # take the same one.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    procs = [xvfb]
    with os.fdopen(read_end) as named:
        display = named.readline().strip()
    if not display:
        xvfb.kill()
        skip("Xvfb named no display")
    env = dict(os.environ, DISPLAY=":" + display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        wait_for("Xvfb", lambda: subprocess.run(["xprop", "-root", "-len", "0"], env=env,
                                                capture_output=True).returncode == 0)
        # Openbox is up once it owns the root window's check property. It has
        # failed to come up now and then on a busy machine: try again, and when
        # it never does, that is the machine's fault, not the game's.
        wm_log = os.path.join(work, "openbox.txt")
        for attempt in range(3):
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(wm_log, "a"))
            procs.append(wm)
            try:
                wait_for("openbox", lambda: "window id" in subprocess.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                    text=True).stdout, 20)
                break
            except SystemExit:
                wm.kill()
                wm.wait()
        else:
            with open(wm_log) as f:
                skip("openbox did not start in three tries: " + f.read()[-300:].strip())

        data = os.path.join(work, "data")
        os.makedirs(data, exist_ok=True)
        log = open(os.path.join(work, "game.txt"), "w")

        def launch():
            game = subprocess.Popen([binary, "--data-dir", data, "--scene", "menu"], env=env,
                                    stdout=log, stderr=log)
            procs.append(game)
            wid = wait_for("the game's window", lambda: window_of(game.pid, env), 20)
            time.sleep(1.0)  # mapped, decorated and placed
            return game, wid

        def place(game):
            wid = window_of(game.pid, env)
            if wid is None:
                return None
            out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env,
                                 capture_output=True, text=True).stdout
            values = dict(line.split("=", 1) for line in out.split() if "=" in line)
            # None while the window is not (yet, or no longer) there to be read.
            return (int(values["X"]), int(values["Y"])) if "X" in values else None

        def settle(game):
            # The place once it has held for 0.6 s (the manager, and the game's own
            # correction, move the window in steps).
            last, same = None, 0
            for _ in range(80):
                time.sleep(0.1)
                now = place(game)
                same = same + 1 if now == last and now is not None else 0
                last = now
                if same >= 6:
                    break
            return last

        game, wid = launch()
        start = settle(game)
        for trip in range(1, 6):
            subprocess.run(["xdotool", "key", "--window", wid, "F11"], env=env)
            time.sleep(0.6)
            subprocess.run(["xdotool", "key", "--window", wid, "F11"], env=env)
            time.sleep(0.6)
            now = settle(game)
            if now != start:
                raise SystemExit("window_manager: after round trip %d the window is at %s, it was at %s"
                                 % (trip, now, start))
        game.send_signal(signal.SIGTERM)
        game.wait(10)
        game, wid = launch()
        again = settle(game)
        if again != start:
            raise SystemExit("window_manager: after a restart the window is at %s, it was at %s"
                             % (again, start))
        game.send_signal(signal.SIGTERM)
        game.wait(10)
        print("window_manager: ok, the client area stayed at %s" % (start,))
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


def window_of(pid, env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


if __name__ == "__main__":
    main()
