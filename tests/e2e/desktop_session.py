"""What the end-to-end scripts share: waiting with a guard against hangs, a private Xvfb
server, and walking an accessibility tree."""

import ctypes
import os
import signal
import subprocess
import sys
import time

HANG_GUARD = 30  # seconds; every wait here normally ends far sooner
SCRIPT = os.getpid()

def wait_for(what, condition):
    end = time.monotonic() + HANG_GUARD
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("gave up waiting for " + what)


def die_with_parent(sig=signal.SIGTERM):
    """In the child: sent `sig` when this script ends, however it ends (SIGKILL included), so
    that no server or program it started outlives the test."""
    PR_SET_PDEATHSIG = 1
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, sig)
    if os.getppid() != SCRIPT:  # already gone
        os._exit(127)


def end_on_sigterm():
    """CTest ends a test that runs too long with SIGTERM: unwind, so that every finally
    clause stops what it started."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))


def start_xvfb():
    ready, told = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(told), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(told,), stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    os.close(told)
    number = b""
    while not number.endswith(b"\n"):
        byte = os.read(ready, 1)
        if not byte:
            break
        number += byte
    os.close(ready)
    return server, ":" + number.decode().strip()


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def application(name):
    """The running application of that name on the accessibility bus, or None. Asked afresh
    each time: a name or tree read early (before the application had its name, or before the
    window was complete) may still sit in the cache."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None:
            app.clear_cache()
            if app.name.lower() == name:
                return app
    return None
