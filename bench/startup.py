#!/usr/bin/env python3
"""Start-up of the calculator against a bare Qt Widgets window with the same mix of controls.

    ./build.sh startup             build both in build/ci and run this with its defaults
    bench/startup.py [--runs N] [--settle S] [--build DIR] [--wm]

Under an X server of its own (Xvfb, display chosen with -displayfd), the two programs are
started in turns, each in a fresh scratch working directory, N times each after one unmeasured
warm-up of each. For every run it takes the time from just before exec to the first MapNotify
of a top-level window (a small X client listening on the root window, so measuring costs an
event read, not a poll) and the processor time that the program's threads had used by then
(from /proc, which is steadier than the wall clock on a busy machine), waits S seconds so that
the first paint is part of the figure, ends the program with SIGTERM and reads its peak
resident memory from wait4. It prints the medians and the ratios calculator / bare.
"""

import argparse
import os
import select
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY = 19
CW_EVENT_MASK = 0x800
SUBSTRUCTURE_NOTIFY = 0x80000


class MapWatcher:
    """A minimal X11 client: subscribes to the root window's substructure and reports maps."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{display}")
        # Little-endian, protocol 11.0, no authorisation: Xvfb admits local clients.
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        extra = self._read(4 * struct.unpack_from("<H", head, 6)[0])
        vendor_length, = struct.unpack_from("<H", extra, 16)
        formats = extra[21]
        screens = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root, = struct.unpack_from("<I", extra, screens)
        self.sock.sendall(struct.pack("<BxHIII", 2, 4, self.root, CW_EVENT_MASK,
                                      SUBSTRUCTURE_NOTIFY))
        self.buffer = b""
        self.mapped = None

    def _read(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            data += chunk
        return data

    def drain(self):
        """Forgets events already queued (from the previous program)."""
        while select.select([self.sock], [], [], 0)[0]:
            self.buffer += self.sock.recv(65536)
        self.buffer = self.buffer[len(self.buffer) // 32 * 32:]

    def wait_for_map(self, deadline):
        """The monotonic time at which a top-level window was mapped, or None at the deadline.
        The window is then `self.mapped`."""
        while True:
            while len(self.buffer) >= 32:
                event, self.buffer = self.buffer[:32], self.buffer[32:]
                if event[0] & 0x7F == MAP_NOTIFY and event[12] == 0:
                    self.mapped, = struct.unpack_from("<I", event, 8)
                    return time.monotonic()
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.sock], [], [], remaining)[0]:
                return None
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            self.buffer += chunk


def built_programs(build):
    """The calculator and the bare window of a build directory, by name; ends the script
    when one is not built."""
    programs = {
        "zentavo": os.path.join(build, "app", "zentavo"),
        "bare": os.path.join(build, "bench", "bare_window"),
    }
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"not built: {path}")
    return programs


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, int(number)


def cpu_seconds(pid):
    """Processor time used so far by all threads of `pid`."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended in between
    return total / 1e9


def start_session_bus():
    """A D-Bus session bus of our own, as a desktop session has, so that neither program
    autolaunches one that would outlive the run; (process, address)."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def run_once(program, environment, watcher, settle):
    """(seconds to map, processor seconds to map, peak resident KiB) of one start."""
    scratch = tempfile.mkdtemp(prefix="zentavo-startup-")
    try:
        watcher.drain()
        start = time.monotonic()
        child = subprocess.Popen([program], cwd=scratch, env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = watcher.wait_for_map(start + 30)
        cpu = None
        if mapped is not None:
            cpu = cpu_seconds(child.pid)
            time.sleep(settle)
        child.send_signal(signal.SIGTERM)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if mapped is None:
            raise RuntimeError(f"{program} mapped no window within 30 s")
        return mapped - start, cpu, usage.ru_maxrss
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=30, help="measured runs of each program")
    parser.add_argument("--settle", type=float, default=0.3,
                        help="seconds each program runs on after its window maps")
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "ci"),
                        help="the build directory holding app/zentavo and bench/bare_window")
    parser.add_argument("--wm", action="store_true", help="run openbox on the server as well")
    options = parser.parse_args()

    # Absolute, since each program starts in a scratch directory of its own.
    build = os.path.abspath(options.build)
    programs = built_programs(build)

    server, display = start_x_server()
    window_manager = None
    bus = None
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
        times = {name: [] for name in programs}
        cpu = {name: [] for name in programs}
        memory = {name: [] for name in programs}
        for name, path in programs.items():
            run_once(path, environment, watcher, options.settle)
        for _ in range(options.runs):
            for name, path in programs.items():
                seconds, cpu_used, kib = run_once(path, environment, watcher, options.settle)
                times[name].append(seconds)
                cpu[name].append(cpu_used)
                memory[name].append(kib)
    finally:
        for process in (window_manager, bus, server):
            if process is not None:
                process.terminate()
                process.wait()

    columns = [("map (ms)", times, 1000, ".1f"), ("CPU to map (ms)", cpu, 1000, ".1f"),
               ("peak RSS (KiB)", memory, 1, ".0f")]
    medians = [{name: statistics.median(values[name]) for name in programs}
               for _, values, _, _ in columns]
    print(f"{options.runs} runs each, interleaved; medians")
    print(f"{'':10}" + "".join(f"{title:>17}" for title, _, _, _ in columns))
    for name in programs:
        print(f"{name:10}" + "".join(f"{median[name] * scale:17{form}}"
                                     for median, (_, _, scale, form) in zip(medians, columns)))
    print(f"{'ratio':10}" + "".join(f"{median['zentavo'] / median['bare']:17.3f}"
                                    for median in medians))


if __name__ == "__main__":
    main()
