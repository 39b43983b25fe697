#!/usr/bin/env python3
"""Wake-ups of the calculator when nobody uses it, against a bare Qt Widgets window.

    ./build.sh idle                build both in build/ci and run this with its defaults
    bench/idle.py [--runs N] [--seconds S] [--build DIR] [--cases CASE...]

Under an X server of its own (as bench/startup.py), each program is started in a fresh
scratch working directory, in turns, N times for each of four cases. Once its window is
mapped the pointer is put where the case says, and after a second of settling the context
switches of all its threads (voluntary and involuntary, from /proc) are counted over S
seconds. A thread that sleeps and is woken counts one switch, so the count per second is
the program's wake-ups per second. The cases, in this order:

  outside   no window manager; the pointer near the screen's far corner, outside the window
  inside    no window manager; the pointer resting in the window, on a blank spot far from
            the calculator's link (the same point of the bare window)
  on link   no window manager; the pointer resting on the calculator's link (the same point
            of the bare window); the calculator's link must have turned purple
  focus     openbox runs, so the window is active and a field has the focus: its blinking
            text cursor wakes both programs alike; the pointer outside the window

It prints the median and every run of each, and the goals.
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

CASES = ("outside", "inside", "on link", "focus")
WARP_POINTER = 41
TRANSLATE_COORDINATES = 40
GET_IMAGE = 73
Z_PIXMAP = 2
SCREEN = (1280, 1024)
OUTSIDE = (SCREEN[0] - 40, SCREEN[1] - 40)
# The middle of the link's text in the calculator's client area, as docs/window.png shows it,
# and a strip of its letters where the hover colour must show.
ON_LINK = (86, 348)
LINK_LETTERS = (40, 342, 93, 13)
# A blank spot of the client area, right of Cost Price %, far from the link.
AWAY_FROM_LINK = (600, 300)


def x_request(watcher, data):
    """Sends one request that has a reply and returns the reply; events that arrive meanwhile
    stay queued for the watcher."""
    watcher.sock.sendall(data)
    pending, watcher.buffer = watcher.buffer, b""
    events = b""
    while True:
        while len(pending) < 32:
            pending += watcher.sock.recv(65536)
        if pending[0] == 0:
            raise RuntimeError(f"X error {pending[1]} for request {data[0]}")
        if pending[0] != 1:
            events, pending = events + pending[:32], pending[32:]
            continue
        total = 32 + 4 * struct.unpack_from("<I", pending, 4)[0]
        while len(pending) < total:
            pending += watcher.sock.recv(65536)
        watcher.buffer = events + pending[total:]
        return pending[:total]


def warp_pointer(watcher, x, y):
    """Moves the pointer to (x, y) of the root window (WarpPointer, no source window)."""
    watcher.sock.sendall(struct.pack("<BxHIIhhHHhh", WARP_POINTER, 6, 0, watcher.root,
                                     0, 0, 0, 0, x, y))


def root_position(watcher, window):
    """Where the top left corner of `window` lies on the root window."""
    reply = x_request(watcher, struct.pack("<BxHIIhh", TRANSLATE_COORDINATES, 4, window,
                                           watcher.root, 0, 0))
    return struct.unpack_from("<hh", reply, 12)


def shows_hover_colour(watcher, x, y, width, height):
    """Whether the root window shows a purple pixel (the link's hover colour, blended into
    the background at the letters' edges) in the rectangle."""
    reply = x_request(watcher, struct.pack("<BBHIhhHHI", GET_IMAGE, Z_PIXMAP, 5, watcher.root,
                                           x, y, width, height, 0xFFFFFFFF))
    pixels = reply[32:32 + 4 * width * height]
    for i in range(0, len(pixels), 4):
        blue, green, red = pixels[i], pixels[i + 1], pixels[i + 2]
        if red > green + 60 and blue > green + 60:
            return True
    return False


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


def place_pointer(watcher, case, name):
    """Puts the pointer where `case` wants it, once the window has mapped."""
    if case not in ("inside", "on link"):
        warp_pointer(watcher, *OUTSIDE)
        time.sleep(1)
        return
    left, top = root_position(watcher, watcher.mapped)
    if case == "inside":
        warp_pointer(watcher, left + AWAY_FROM_LINK[0], top + AWAY_FROM_LINK[1])
        time.sleep(1)
        return
    warp_pointer(watcher, left + ON_LINK[0], top + ON_LINK[1])
    time.sleep(1)
    if name == "zentavo" and not shows_hover_colour(
            watcher, left + LINK_LETTERS[0], top + LINK_LETTERS[1], *LINK_LETTERS[2:]):
        raise RuntimeError("the pointer rests where the link should be, but it is not purple")


def run_once(program, name, environment, watcher, case, seconds):
    """Context switches per second of one idle run of `program`."""
    scratch = tempfile.mkdtemp(prefix="zentavo-idle-")
    try:
        watcher.drain()
        child = subprocess.Popen([program], cwd=scratch, env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if watcher.wait_for_map(time.monotonic() + 30) is None:
                raise RuntimeError(f"{program} mapped no window within 30 s")
            place_pointer(watcher, case, name)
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


def goal(case, bare):
    """The calculator's goal in `case` (wake-ups a second, at most), given the bare window's."""
    if case in ("outside", "inside"):
        return 1.0, "at most 1"
    if case == "on link":
        # The link's pointer check: 12.5 ticks a second of an 80 ms timer, nothing more.
        return 13.0, "at most 13"
    return bare + 1, "the bare window's + 1"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="measured runs of each program")
    parser.add_argument("--seconds", type=float, default=30, help="length of one count")
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "ci"),
                        help="the build directory holding app/zentavo and bench/bare_window")
    parser.add_argument("--cases", nargs="+", choices=CASES, default=CASES,
                        help="the cases to measure (default: all four, in their order)")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    programs = built_programs(build)
    cases = [case for case in CASES if case in options.cases]

    server, display = start_x_server()
    window_manager = None
    bus = None
    rates = {(case, name): [] for case in cases for name in programs}
    try:
        bus, bus_address = start_session_bus()
        environment = dict(os.environ, DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb",
                           DBUS_SESSION_BUS_ADDRESS=bus_address)
        environment.pop("QT_QPA_PLATFORMTHEME", None)
        watcher = MapWatcher(display)
        for case in cases:
            if case == "focus":
                window_manager = subprocess.Popen(["openbox"], env=environment,
                                                  stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL)
                time.sleep(1)
            for _ in range(options.runs):
                for name, path in programs.items():
                    rates[(case, name)].append(
                        run_once(path, name, environment, watcher, case, options.seconds))
    finally:
        for process in (window_manager, bus, server):
            if process is not None:
                process.terminate()
                process.wait()

    print(f"{options.runs} runs each of {options.seconds:g} s; context switches a second,"
          " median (every run)")
    for case in cases:
        medians = {name: statistics.median(rates[(case, name)]) for name in programs}
        limit, words = goal(case, medians["bare"])
        print(f"{case}:")
        for name in programs:
            values = " ".join(f"{rate:.1f}" for rate in rates[(case, name)])
            print(f"  {name:10}{medians[name]:8.1f}   ({values})")
        verdict = "met" if medians["zentavo"] <= limit else "missed"
        print(f"  {'goal':10}{limit:8.1f}   (zentavo, {words}: {verdict})")


if __name__ == "__main__":
    main()
