#!/usr/bin/python3
"""The website link as a screen reader meets it: the real program on a private Xvfb server,
its accessibility tree read over AT-SPI. The link must be a link named by its text, outside
the Tab order, with a Press action that opens the address as a click does.

Run inside its own D-Bus session: dbus-run-session -- link_atspi.py PROGRAM WEBSITE_HEX
Exit 77 (skipped) without Xvfb."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from desktop_session import (HANG_GUARD, application, descendants, die_with_parent,
                             end_on_sigterm, start_xvfb, wait_for)


def fake_opener(folder):
    """An xdg-open that records its arguments, one line each, in folder/calls."""
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as script:
        script.write('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a" >> "%s/calls"; done\n'
                     % folder)
    os.chmod(opener, 0o700)
    return os.path.join(folder, "calls")


def calls(path):
    return open(path).read().splitlines() if os.path.exists(path) else []


def main():
    program, website = sys.argv[1], bytes.fromhex(sys.argv[2]).decode("utf-8")
    end_on_sigterm()
    if shutil.which("Xvfb") is None:
        print("no Xvfb: skipped")
        return 77
    import pyatspi

    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="zentavo-atspi-")
    opened = fake_opener(work)
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       PATH=work + ":" + os.environ.get("PATH", ""))
    environment.pop("WAYLAND_DISPLAY", None)
    zentavo = subprocess.Popen([program], env=environment, cwd=work,
                               preexec_fn=die_with_parent)
    try:
        def the_link():
            app = application("zentavo")
            if app is None:
                return None
            links = [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_LINK]
            return links[0] if len(links) == 1 else None

        link = wait_for("the link in the accessibility tree", the_link)
        assert link.name == website, "named %r, not %r" % (link.name, website)
        assert not link.getState().contains(pyatspi.STATE_FOCUSABLE), "the link takes the focus"
        actions = link.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        assert names == ["Press"], "actions %r" % names
        assert calls(opened) == [], "opened before it was pressed"

        actions.doAction(0)
        wait_for("the opener", lambda: calls(opened))
        expected = website if "://" in website else "https://" + website
        assert calls(opened) == [expected], "opened %r" % calls(opened)
        print("link %r pressed over AT-SPI opened %r" % (link.name, expected))
        return 0
    finally:
        zentavo.send_signal(signal.SIGTERM)
        try:
            zentavo.wait(HANG_GUARD)
        except subprocess.TimeoutExpired:
            zentavo.kill()
            zentavo.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
