"""What the end-to-end scripts share: waiting with a guard against hangs, a private Xvfb
server, and walking an accessibility tree."""

import os
import subprocess
import time

HANG_GUARD = 30  # seconds; every wait here normally ends far sooner

def wait_for(what, condition):
    end = time.monotonic() + HANG_GUARD
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("gave up waiting for " + what)


def start_xvfb():
    ready, told = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(told), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(told,), stderr=subprocess.DEVNULL)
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
