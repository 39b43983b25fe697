#!/usr/bin/env python3
"""Wake-ups of the calculator when nobody uses it, against a bare Qt Widgets window.

    ./build.sh idle                build both in build/ci and run this with its defaults
    bench/idle.py [--runs N] [--seconds S] [--build DIR] [--wm]

Under an X server of its own (as bench/startup.py), each program is started in a fresh
scratch working directory, in turns, N times. Once its window is mapped the pointer is put
near the screen's far corner, outside the window, and after a second of settling the
context switches of all its threads (voluntary and involuntary, from /proc) are counted
over S seconds. A thread that sleeps and is woken counts one switch, so the count per
second is the program's wake-ups per second. It prints the median of each and the goal.
With --wm the window manager gives a field the focus, and its blinking text cursor wakes
both programs alike.
"""

import argparse
import os
import signal
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

from startup import MapWatcher, built_programs, start_session_bus, start_x_server

# The link's pointer check runs on a timer of 80 ms, 12.5 ticks a second; nothing else
# should wake the program when it is left alone.
GOAL = 13.0
WARP_POINTER = 41
SCREEN = (1280, 1024)


def warp_pointer(watcher, x, y):
    """Moves the pointer to (x, y) of the root window (WarpPointer, no source window)."""
    watcher.sock.sendall(struct.pack("<BxHIIhhHHhh", WARP_POINTER, 6, 0, watcher.root,
                                     0, 0, 0, 0, x, y))


def context_switches(pid):
    """Voluntary plus involuntary context switches so far of all threads of `pid`."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended in between
    return total


def run_once(program, environment, watcher, seconds):
    """Context switches per second of one idle run of `program`."""
    scratch = tempfile.mkdtemp(prefix="zentavo-idle-")
    try:
        watcher.drain()
        child = subprocess.Popen([program], cwd=scratch, env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if watcher.wait_for_map(time.monotonic() + 30) is None:
                raise RuntimeError(f"{program} mapped no window within 30 s")
            warp_pointer(watcher, SCREEN[0] - 40, SCREEN[1] - 40)
            time.sleep(1)
            before = context_switches(child.pid)
            start = time.monotonic()
            time.sleep(seconds)
            after = context_switches(child.pid)
            return (after - before) / (time.monotonic() - start)
        finally:
            child.send_signal(signal.SIGTERM)
            child.wait()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="measured runs of each program")
    parser.add_argument("--seconds", type=float, default=10, help="length of one count")
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "ci"),
                        help="the build directory holding app/zentavo and bench/bare_window")
    parser.add_argument("--wm", action="store_true", help="run openbox on the server as well")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    programs = built_programs(build)

    server, display = start_x_server()
    window_manager = None
    bus = None
    rates = {name: [] for name in programs}
    try:
        bus, bus_address = start_session_bus()
        environment = dict(os.environ, DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb",
                           DBUS_SESSION_BUS_ADDRESS=bus_address)
        environment.pop("QT_QPA_PLATFORMTHEME", None)
        watcher = MapWatcher(display)
        if options.wm:
            window_manager = subprocess.Popen(["openbox"], env=environment,
                                              stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL)
            time.sleep(1)
        for _ in range(options.runs):
            for name, path in programs.items():
                rates[name].append(run_once(path, environment, watcher, options.seconds))
    finally:
        for process in (window_manager, bus, server):
            if process is not None:
                process.terminate()
                process.wait()

    print(f"{options.runs} runs each of {options.seconds:g} s, pointer outside the window;"
          " context switches a second")
    for name in programs:
        values = " ".join(f"{rate:.1f}" for rate in rates[name])
        print(f"{name:10}{statistics.median(rates[name]):10.1f}   ({values})")
    print(f"{'goal':10}{GOAL:10.1f}   (zentavo, at most)")


if __name__ == "__main__":
    main()
