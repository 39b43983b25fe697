#!/usr/bin/python3
"""What a screen reader says about the real program: Orca, with speech off and its debug
output on, beside the program on a private Xvfb server, inside the D-Bus session this script
runs in. The results of Calculate, the reasons for refusals, a field reached by Tab (its value
once), after a refusal left by a click the field the click reached, and Calculate pressed while
a field holds a refused text must be spoken, and the window must be a frame with nothing
unnamed in it. What
Orca said when Tab reached a field is printed.

Run inside its own D-Bus session: dbus-run-session -- orca_speech.py PROGRAM
Exit 77 (skipped) without Xvfb, xdotool or Orca, or beside another Orca of this user."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

from desktop_session import (HANG_GUARD, application, descendants, die_with_parent,
                             end_on_sigterm, start_xvfb, wait_for)


class Speech:
    """The lines Orca would have spoken, from its debug output as it comes. Orca writes that
    output through a buffer unless it goes to a terminal, so it goes to a pseudo-terminal
    that a thread drains."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.path = os.ttyname(slave)
        self.slave = slave
        self.text = ""
        self.lock = threading.Lock()
        threading.Thread(target=self._drain, daemon=True).start()
        self.seen = 0

    def _drain(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.text += chunk.decode("utf-8", "replace")

    def log(self):
        with self.lock:
            return self.text

    def all(self):
        return re.findall(r"SPEECH OUTPUT: '(.*?)'", self.log())

    def since_last(self):
        said = self.all()[self.seen:]
        return said

    def mark(self):
        self.seen = len(self.all())

    def wait_for(self, what, words):
        return wait_for("Orca to say %r (said %r)" % (words, what),
                        lambda: [s for s in self.since_last() if words in s])


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(HANG_GUARD)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    program = sys.argv[1]
    # Still stop Orca when the test is ended, or the Orca left running answers the next run's
    # Orca in its place.
    end_on_sigterm()
    for tool in ("Xvfb", "xdotool", "orca"):
        if shutil.which(tool) is None:
            print("no %s: skipped" % tool)
            return 77
    # Orca refuses to start beside another Orca of the same user, found as Orca finds it.
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            stdout=subprocess.PIPE, text=True).stdout.split() \
        if shutil.which("pgrep") else []
    if others:
        print("another Orca of this user runs (pid %s): skipped" % ", ".join(others))
        return 77
    import pyatspi

    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="zentavo-orca-")
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=work,
                       XDG_CONFIG_HOME=work, XDG_DATA_HOME=work)
    environment.pop("WAYLAND_DISPLAY", None)
    speech = Speech()
    # An Orca left running keeps every later Orca of the user from starting: killed outright.
    orca = subprocess.Popen(["orca", "--disable", "speech", "--disable", "braille",
                             "--user-prefs", work, "--debug-file", speech.path],
                            env=environment, cwd=work,
                            preexec_fn=lambda: die_with_parent(signal.SIGKILL),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    zentavo = None
    try:
        wait_for("Orca to start",
                 lambda: "Startup complete" in speech.log() or orca.poll() is not None)
        if orca.poll() is not None:
            raise AssertionError("Orca ended at start with status %d" % orca.returncode)
        zentavo = subprocess.Popen([program], env=environment, cwd=work,
                                   preexec_fn=die_with_parent)

        def named(role, name):
            app = application("zentavo")
            if app is None:
                return None
            found = [n for n in descendants(app) if n.getRole() == role and n.name == name]
            return found[0] if found else None

        calculate = wait_for("the Calculate button", lambda: named(pyatspi.ROLE_PUSH_BUTTON,
                                                                   "Calculate"))
        app = application("zentavo")
        frames = [n for n in app if n is not None]
        assert [f.getRole() for f in frames] == [pyatspi.ROLE_FRAME], \
            "top level %r" % [f.getRoleName() for f in frames]
        unnamed = [n.getRoleName() for n in descendants(frames[0])
                   if not n.name and n.getRole() != pyatspi.ROLE_NOTIFICATION]
        assert unnamed == [], "unnamed objects in the window: %r" % unnamed

        # Typed as a user types: 150, Tab to Profit, Tab to Selling Price, 200.
        def keys(*args):
            subprocess.run(["xdotool"] + list(args), env=environment, check=True)

        # No window manager gives it the focus, so the test does.
        keys("search", "--sync", "--onlyvisible", "--name", "^Zentavo$", "windowfocus")
        wait_for("the window to have the focus", lambda: named(pyatspi.ROLE_TEXT, "Cost Price")
                 .getState().contains(pyatspi.STATE_FOCUSED))
        # The field that has the focus is named when the window opens, before anything is
        # typed (a key pressed first would take Orca there silently).
        speech.wait_for("the window to open", "Cost Price")
        keys("type", "150")
        # Everything said for the field Tab reached comes before what the next Tab brings.
        speech.mark()
        keys("key", "Tab")
        speech.wait_for("Tab to Profit", "Profit")
        keys("key", "Tab")
        speech.wait_for("Tab to Selling Price", "Selling Price")
        said = speech.since_last()
        reached = said[:[i for i, s in enumerate(said) if "Selling Price" in s][0]]
        assert sum(s.count("0.00") for s in reached) == 1, \
            "Profit's value not spoken once on Tab: %r" % reached
        keys("type", "200")

        speech.mark()
        calculate.queryAction().doAction(0)
        speech.wait_for("the results", "Cost Price 150.00, Profit 50.00, Selling Price 200.00, "
                        "Mark Up% 33.33, Margin % 25.00, Cost Price % 75.00")

        speech.mark()
        calculate.queryAction().doAction(0)
        speech.wait_for("a refused Calculate", "enter two values that an orange line joins")

        # Left by Tab, and then by a click: the reason, then the field
        # reached, which has the focus for what is typed next.
        def refusal_then(said, refusal, reached):
            refused = [i for i, s in enumerate(said) if refusal in s]
            came = [i for i, s in enumerate(said) if s.startswith(reached)]
            assert refused and came and refused[0] < came[0], \
                "after a refusal, then %s: %r" % (reached, said)

        speech.mark()
        keys("type", "abc")
        keys("key", "Tab")
        speech.wait_for("a refused entry", "not a number this field can hold")
        # The field itself, not the refusal that names it.
        speech.wait_for("Tab to Mark Up%", "Mark Up% text")
        refusal_then(speech.since_last(),
                     "Selling Price: abc is not a number this field can hold", "Mark Up%")
        wait_for("the focus in Mark Up%", lambda: named(pyatspi.ROLE_TEXT, "Mark Up%")
                 .getState().contains(pyatspi.STATE_FOCUSED))
        print("Orca said, on a Tab that left a refusing field: %r" % speech.since_last())

        speech.mark()
        keys("type", "abc")
        margin = named(pyatspi.ROLE_TEXT, "Margin %")
        x, y, w, h = margin.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        keys("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        speech.wait_for("the field the click reached", "Margin % text")
        said = speech.since_last()
        refusal_then(said, "Mark Up%: abc is not a number this field can hold; now at Margin %",
                     "Margin %")
        wait_for("the focus in Margin %", lambda: margin.getState()
                 .contains(pyatspi.STATE_FOCUSED))
        print("Orca said, on a click that left a refusing field: %r" % said)

        # Calculate while fields hold refused text: nothing calculated, back to the first.
        selling = named(pyatspi.ROLE_TEXT, "Selling Price")
        assert selling.description == "abc is not a number this field can hold", \
            "the refused field's description: %r" % selling.description
        speech.mark()
        calculate.queryAction().doAction(0)
        speech.wait_for("Calculate after a refusal",
                        "Selling Price: abc is not a number this field can hold: "
                        "nothing calculated")
        wait_for("the focus back in Selling Price", lambda: selling.getState()
                 .contains(pyatspi.STATE_FOCUSED))
        print("Orca said, on Calculate with a refused field: %r" % speech.since_last())
        print("Orca said, on Tab: %r" % reached)
        for line in speech.all():
            if "notification" in line:
                print("Orca said: %r" % line)
        return 0
    finally:
        if zentavo is not None:
            stop(zentavo)
        stop(orca)
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
