#!/usr/bin/python3
# The launcher as a screen reader meets it: a private Xvfb with openbox, a
# private session bus, the desktop's accessibility bus (at-spi-bus-launcher
# and its registry) with the screen reader flag set, and the built
# launcher on a medium in a temporary folder. The tree is read through
# pyatspi, as Orca reads it: the application, its frame, the three painted
# buttons with their actions, keys and places on the screen; the Install
# action starts Setup; a message box is an alert with its text and OK
# button, announced as a new window, its OK button with the focus, and
# said gone once; the keyboard focus on Install at the start, moved by Tab
# (lit and selected); the names in the user's language; every key offered
# to the registry's listeners first (a consumed one not acted on, a
# stopped registry no stall); and the launcher goes on working when the
# bus goes away, or when the flag is off (it is then not in the tree),
# and when the bus the root window names does not take the connection or
# sends bytes that are no authentication.
#
#   WINDOW_TITLE=TITLE accessibility_test.py LAUNCHER RECORDER [TEST]
#
# TITLE is the window's title as res/launcher.rc gives it (CTest passes it).
# The accessibility library keeps its first bus for the process: run one
# test per process (CTest does).
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LAUNCHER = RECORDER = None
TITLE = os.environ["WINDOW_TITLE"]

# The painted buttons' hotspots in client pixels (left, top, width, height)
# as the dialog lays out its placeholders at 96 DPI, and their keys.
BUTTONS = [
    ("Install", (303, 117, 159, 39), "i;;Return"),
    ("Browse", (303, 176, 159, 39), "b;;"),
    ("Exit", (305, 232, 162, 39), ";;Escape"),
]


def wait_until(done, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = done()
        if value:
            return value
        time.sleep(0.05)
    return done()


class Desktop:
    """Xvfb, openbox, a session bus and, unless told not to, the
    accessibility bus with the screen reader flag set to `enabled`."""

    def __init__(self, enabled=True):
        self.root = tempfile.mkdtemp(prefix="e2e-a11y-")
        self.procs = []
        runtime = os.path.join(self.root, "run")
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.root,
            "XDG_RUNTIME_DIR": runtime,
            # The accessibility settings live in memory: nothing is written.
            "GSETTINGS_BACKEND": "memory",
        }
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write,))
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.start(["openbox", "--sm-disable"])
        # The desktop's close command goes through the window manager: wait
        # until it manages windows.
        if not wait_until(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                text=True).stdout):
            raise RuntimeError("openbox did not start")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                "--address=unix:path=" + os.path.join(self.root, "session-bus")],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        if enabled is not None:
            self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
            # Asked before it owns its name, the session bus would start
            # another one.
            if not wait_until(lambda: self.has_owner("org.a11y.Bus")):
                raise RuntimeError("the accessibility bus launcher does not start")
            self.set_flag(enabled)
        # This process reads the tree as the screen reader would.
        os.environ.update(self.env)

    def start(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def set_flag(self, value):
        def try_set():
            return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                   "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                                   "string:org.a11y.Status", "string:ScreenReaderEnabled",
                                   "variant:boolean:" + ("true" if value else "false")],
                                  env=self.env, capture_output=True).returncode == 0
        if not wait_until(try_set):
            raise RuntimeError("the accessibility bus launcher does not answer")

    def has_owner(self, name):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                             env=self.env, capture_output=True, text=True).stdout
        return "boolean true" in out

    def ours(self, names):
        """The processes of this desktop (their environment names its
        folder) whose program is one of `names`."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read()
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if self.root.encode() in environ and os.path.basename(argv[0]).decode() in names:
                found.append((int(pid), b" ".join(argv).decode(errors="replace")))
        return found

    def kill_a11y_bus(self):
        """Ends the accessibility bus: its launcher, its daemon and the registry."""
        for pid, command in self.ours({"at-spi-bus-launcher", "dbus-daemon", "at-spi2-registryd"}):
            if not command.startswith("dbus-daemon") or "accessibility.conf" in command:
                os.kill(pid, signal.SIGKILL)

    def close(self):
        for p in reversed(self.procs):
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                p.kill()
            p.wait()
        # What the buses started on their own.
        for pid, _ in self.ours({"at-spi-bus-launcher", "dbus-daemon", "at-spi2-registryd", "Setup"}):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.root, ignore_errors=True)


class Medium:
    """The medium in a temporary folder: autorun.inf at its root, the
    launcher in kits/disk1, and optionally Setup (the recorder)."""

    def __init__(self, desktop, with_setup):
        self.desktop = desktop
        self.root = os.path.join(desktop.root, "medium")
        os.makedirs(os.path.join(self.root, "kits", "disk1"))
        with open(os.path.join(self.root, "autorun.inf"), "w") as f:
            f.write("[autorun]\n")
        self.launcher_path = os.path.join(self.root, "kits", "disk1", "launcher")
        shutil.copy(LAUNCHER, self.launcher_path)
        if with_setup:
            shutil.copy(RECORDER, os.path.join(self.root, "Setup"))
        self.record = os.path.join(desktop.root, "record")
        self.launcher = None

    def start(self, **env_vars):
        env = dict(self.desktop.env, E2E_RECORD=self.record, **env_vars)
        self.launcher = subprocess.Popen([self.launcher_path], env=env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.PIPE)
        self.desktop.procs.append(self.launcher)

    def started(self):
        return os.path.exists(self.record) and open(self.record).read()


def application(name="launcher"):
    """The application of that name on the accessibility bus, or None."""
    Atspi.init()  # once the test's desktop is in the environment
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def pump_until(done, timeout=30.0):
    """As wait_until, handling what comes for this process meanwhile (the
    registry's calls of a keystroke listener, events)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        value = done()
        if value or time.monotonic() >= end:
            return value
        time.sleep(0.005)


def keys(desktop, *names):
    """Presses and releases each key through XTest (xdotool), while this
    process goes on answering the registry."""
    typing = subprocess.Popen(["xdotool", "key", "--delay", "50"] + list(names), env=desktop.env)
    pump_until(lambda: typing.poll() is not None, timeout=20)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def window_origin(desktop, title):
    """The top-left corner of the window of that title, as the X server
    has it (wherever the window manager put it)."""
    out = subprocess.run(["xwininfo", "-name", title], env=desktop.env, capture_output=True, text=True).stdout
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])


def sockets(pid):
    """How many sockets the process holds open. A descriptor it closes
    between the listing and the look at it (the bridge letting go of a bus,
    which is what the tests wait for) is not counted."""
    fds = "/proc/%d/fd" % pid
    count = 0
    for f in os.listdir(fds):
        try:
            count += os.readlink(os.path.join(fds, f)).startswith("socket:")
        except FileNotFoundError:
            pass
    return count


def running(medium):
    return medium.launcher.poll() is None


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        Atspi.set_timeout(5000, 10000)

    def launch(self, enabled=True, with_setup=True, listen=(), env=None):
        """The desktop and the launcher on it (with `env` added to its
        environment); the events named in `listen` are kept from before the
        launcher starts, in self.events and, with their first detail, in
        self.details."""
        desktop = Desktop(enabled)
        self.addCleanup(desktop.close)
        self.events = []
        self.details = []  # (type, role, name, detail1)
        if listen:
            Atspi.init()

            def heard(e):
                try:
                    role, name = e.source.get_role(), e.source.get_name()
                except GLib.Error:  # gone by now
                    role = name = None
                self.events.append((e.type, role, name))
                self.details.append((e.type, role, name, e.detail1))
            self.listener = Atspi.EventListener.new(heard)
            for kind in listen:
                self.listener.register(kind)
        medium = Medium(desktop, with_setup)
        medium.start(**(env or {}))
        return desktop, medium

    def heard(self, event):
        """Whether the event came (handling what is pending)."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return event in self.events

    def frame_of(self, app):
        frames = wait_until(lambda: [c for c in children(app) if c.get_role() == Atspi.Role.FRAME])
        self.assertEqual(len(frames), 1)
        return frames[0]

    def test_the_tree_holds_the_frame_and_the_three_painted_buttons(self):
        desktop, medium = self.launch(listen=["window:activate"])
        app = wait_until(application)
        self.assertIsNotNone(app, "the launcher is not on the accessibility bus")
        # The window was up before the bridge: it is announced all the same.
        self.assertTrue(wait_until(lambda: self.heard(("window:activate", Atspi.Role.FRAME,
                                                       TITLE))), self.events)
        self.assertEqual(app.get_role(), Atspi.Role.APPLICATION)
        frame = self.frame_of(app)
        self.assertEqual(frame.get_name(), TITLE)
        self.assertTrue(frame.get_state_set().contains(Atspi.StateType.SHOWING))
        left, top = window_origin(desktop, TITLE)
        buttons = children(frame)
        self.assertEqual([b.get_name() for b in buttons], [name for name, _, _ in BUTTONS])
        for button, (name, (x, y, w, h), keys) in zip(buttons, BUTTONS):
            with self.subTest(button=name):
                self.assertEqual(button.get_role(), Atspi.Role.PUSH_BUTTON)
                self.assertEqual(button.get_parent().get_name(), TITLE)
                self.assertEqual(button.get_n_actions(), 1)
                self.assertEqual(button.get_action_name(0), "click")
                self.assertEqual(button.get_key_binding(0), keys)
                # The client area starts inside the one-pixel border.
                e = button.get_extents(Atspi.CoordType.SCREEN)
                self.assertEqual((e.x, e.y, e.width, e.height), (left + 1 + x, top + 1 + y, w, h))
                at = frame.get_accessible_at_point(e.x + 5, e.y + 5, Atspi.CoordType.SCREEN)
                self.assertEqual(at.get_name(), name)
        self.assertTrue(buttons[0].get_state_set().contains(Atspi.StateType.IS_DEFAULT))
        self.assertTrue(running(medium))

    def test_the_install_action_starts_setup(self):
        desktop, medium = self.launch()
        app = wait_until(application)
        install = children(self.frame_of(app))[0]
        self.assertTrue(install.do_action(0))
        self.assertTrue(wait_until(medium.started), "Setup did not start")
        self.assertIn("start Setup", medium.started())
        # Install ends the launcher once Setup runs.
        self.assertEqual(medium.launcher.wait(timeout=10), 0)

    def test_a_message_box_is_an_alert_announced_with_its_text(self):
        desktop, medium = self.launch(with_setup=False, listen=["window:create"])
        app = wait_until(application)
        install = children(self.frame_of(app))[0]
        self.assertTrue(install.do_action(0))
        self.assertTrue(wait_until(lambda: self.heard(("window:create", Atspi.Role.ALERT, "launcher"))),
                        self.events)
        box = wait_until(lambda: [c for c in children(app) if c.get_role() == Atspi.Role.ALERT])[0]
        self.assertEqual(box.get_name(), "launcher")
        parts = {(c.get_role(), c.get_name()) for c in children(box)}
        self.assertIn((Atspi.Role.LABEL, 'Installation file or upgrade file not found at "D:\\"'), parts)
        self.assertIn((Atspi.Role.PUSH_BUTTON, "OK"), parts)
        ok = next(c for c in children(box) if c.get_name() == "OK")
        self.assertTrue(ok.do_action(0))
        self.assertTrue(wait_until(lambda: not [c for c in children(app) if c.get_role() == Atspi.Role.ALERT]))
        self.assertTrue(running(medium))

    def test_the_launcher_works_on_when_the_bus_goes_away(self):
        desktop, medium = self.launch()
        self.assertIsNotNone(wait_until(application))
        self.assertEqual(sockets(medium.launcher.pid), 2)  # X and the accessibility bus
        desktop.kill_a11y_bus()
        # The bridge lets go of the bus it lost.
        self.assertTrue(wait_until(lambda: sockets(medium.launcher.pid) == 1))
        self.assertTrue(running(medium))
        # It still hears the desktop: its close command ends it.
        subprocess.run(["wmctrl", "-c", TITLE], env=desktop.env, capture_output=True, timeout=20)
        self.assertEqual(medium.launcher.wait(timeout=10), 0)
        self.assertEqual(medium.launcher.stderr.read(), b"")

    def test_the_launcher_works_on_when_the_bus_goes_away_during_an_action(self):
        # Install's action opens the not-found box, whose modal loop runs
        # inside the action while the bus goes.
        desktop, medium = self.launch(with_setup=False)
        app = wait_until(application)
        self.assertTrue(children(self.frame_of(app))[0].do_action(0))
        self.assertTrue(wait_until(lambda: [c for c in children(app) if c.get_role() == Atspi.Role.ALERT]))
        desktop.kill_a11y_bus()
        self.assertTrue(wait_until(lambda: sockets(medium.launcher.pid) == 1))
        subprocess.run(["wmctrl", "-c", "launcher"], env=desktop.env, capture_output=True, timeout=20)
        self.assertTrue(wait_until(lambda: subprocess.run(["xwininfo", "-name", "launcher"], env=desktop.env,
                                                          capture_output=True).returncode != 0))
        self.assertTrue(running(medium))
        subprocess.run(["wmctrl", "-c", TITLE], env=desktop.env, capture_output=True, timeout=20)
        self.assertEqual(medium.launcher.wait(timeout=10), 0)
        self.assertEqual(medium.launcher.stderr.read(), b"")

    def test_a_bus_that_does_not_accept_or_floods_the_launcher_leaves_it_working(self):
        # Peers that any X client can name through the root's AT_SPI_BUS: a
        # listener whose queue is full (one connection waits, backlog 0),
        # and one that accepts and sends without end, never a line's end.
        for peer, end in (("queue full", ["key", "Escape"]), ("flood", None)):
            with self.subTest(peer):
                desktop = Desktop(True)
                try:
                    path = os.path.join(desktop.root, "hostile-bus")
                    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    listener.bind(path)
                    listener.listen(0)
                    if peer == "queue full":
                        waiting = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                        waiting.connect(path)
                        self.addCleanup(waiting.close)
                    # The accessibility bus launcher names its bus there
                    # once; ours is put in its place.
                    self.assertTrue(wait_until(lambda: "unix:" in subprocess.run(
                        ["xprop", "-root", "AT_SPI_BUS"], env=desktop.env, capture_output=True,
                        text=True).stdout))
                    subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                                    "unix:path=" + path], env=desktop.env, check=True)
                    medium = Medium(desktop, with_setup=True)
                    medium.start()
                    if peer == "flood":
                        listener.settimeout(20)
                        flooding, _ = listener.accept()
                        flooding.settimeout(5)
                        # The launcher drops the connection: the peer's sends fail.
                        dropped = False
                        end_by = time.monotonic() + 20
                        while not dropped and time.monotonic() < end_by:
                            try:
                                flooding.sendall(b"A" * 65536)
                            except (BrokenPipeError, ConnectionResetError):
                                dropped = True
                            except socket.timeout:
                                pass
                        flooding.close()
                        self.assertTrue(dropped, "the launcher kept reading")
                    else:
                        # The bridge starts once the first frame is out and the
                        # session bus has answered: it is trying by then.
                        subprocess.run(["xdotool", "search", "--sync", "--name", "KORVA Installation"],
                                       env=desktop.env, capture_output=True, timeout=20)
                        time.sleep(2)
                    # It gives up the bus and goes on: its only socket is X.
                    self.assertTrue(wait_until(lambda: sockets(medium.launcher.pid) == 1))
                    self.assertTrue(running(medium))
                    if end:
                        subprocess.run(["xdotool", "search", "--sync", "--name", "KORVA Installation",
                                        "windowactivate", "--sync"] + end, env=desktop.env, capture_output=True,
                                       timeout=20)
                    else:
                        subprocess.run(["wmctrl", "-c", "KORVA Installation"], env=desktop.env,
                                       capture_output=True, timeout=20)
                    self.assertEqual(medium.launcher.wait(timeout=10), 0)
                    self.assertEqual(medium.launcher.stderr.read(), b"")
                    listener.close()
                finally:
                    desktop.close()

    def test_with_the_flag_off_the_launcher_stays_off_the_bus(self):
        for flag, label in ((False, "flag off"), (None, "no accessibility bus")):
            with self.subTest(label):
                desktop = Desktop(flag)
                try:
                    medium = Medium(desktop, with_setup=True)
                    medium.start()
                    subprocess.run(["xdotool", "search", "--sync", "--name", TITLE],
                                   env=desktop.env, capture_output=True, timeout=20)
                    # It asks the session bus once after its first frame; from
                    # then on its only socket is the X connection.
                    time.sleep(0.5)
                    self.assertTrue(wait_until(lambda: sockets(medium.launcher.pid) == 1))
                    if flag is not None:
                        self.assertIsNone(application())
                    self.assertTrue(running(medium))
                finally:
                    desktop.close()

    def test_on_activation_install_has_the_focus_and_tab_moves_it_lit(self):
        desktop, medium = self.launch(listen=["object:state-changed:focused", "object:state-changed:selected"])
        app = wait_until(application)
        buttons = children(self.frame_of(app))
        focused = ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Install", 1)
        self.assertTrue(pump_until(lambda: focused in self.details), self.details)
        self.assertTrue(buttons[0].get_state_set().contains(Atspi.StateType.FOCUSED))
        self.assertTrue(buttons[0].get_state_set().contains(Atspi.StateType.FOCUSABLE))
        # Nothing is lit before the keyboard moves the focus.
        self.assertFalse(any(b.get_state_set().contains(Atspi.StateType.SELECTED) for b in buttons))
        keys(desktop, "Tab")
        for event in (("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Install", 0),
                      ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Browse", 1),
                      ("object:state-changed:selected", Atspi.Role.PUSH_BUTTON, "Browse", 1)):
            self.assertTrue(pump_until(lambda: event in self.details), (event, self.details))
        states = buttons[1].get_state_set()
        self.assertTrue(states.contains(Atspi.StateType.FOCUSED) and states.contains(Atspi.StateType.SELECTED))
        self.assertFalse(buttons[0].get_state_set().contains(Atspi.StateType.FOCUSED))
        # The pointer lights the button it moves over: the last input wins.
        left, top = window_origin(desktop, "KORVA Installation")
        subprocess.run(["xdotool", "mousemove", str(left + 1 + 380), str(top + 1 + 250)], env=desktop.env)
        for event in (("object:state-changed:selected", Atspi.Role.PUSH_BUTTON, "Browse", 0),
                      ("object:state-changed:selected", Atspi.Role.PUSH_BUTTON, "Exit", 1)):
            self.assertTrue(pump_until(lambda: event in self.details), (event, self.details))
        self.assertTrue(buttons[1].get_state_set().contains(Atspi.StateType.FOCUSED))
        # Space presses the focused button: Exit, after one more Tab.
        keys(desktop, "Tab")
        exit_focused = ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Exit", 1)
        self.assertTrue(pump_until(lambda: exit_focused in self.details), self.details)
        keys(desktop, "space")
        self.assertEqual(medium.launcher.wait(timeout=10), 0)

    def test_a_message_box_announces_its_ok_button_and_goes_once(self):
        desktop, medium = self.launch(with_setup=False, listen=[
            "object:state-changed:focused", "object:state-changed:active", "window:destroy",
            "object:children-changed:remove", "window:deactivate"])
        app = wait_until(application)
        self.frame_of(app)
        self.assertTrue(pump_until(lambda: ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Install", 1)
                                   in self.details), self.details)
        keys(desktop, "i")
        box = wait_until(lambda: [c for c in children(app) if c.get_role() == Atspi.Role.ALERT])[0]
        ok = ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "OK", 1)
        self.assertTrue(pump_until(lambda: ok in self.details), self.details)
        ok_button = next(c for c in children(box) if c.get_name() == "OK")
        self.assertTrue(ok_button.get_state_set().contains(Atspi.StateType.FOCUSED))
        # The frame lost the activation and said so, and its focus with it.
        for event in (("object:state-changed:active", Atspi.Role.FRAME, "KORVA Installation", 0),
                      ("window:deactivate", Atspi.Role.FRAME, "KORVA Installation", 0),
                      ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Install", 0)):
            self.assertIn(event, self.details)
        frame = self.frame_of(app)
        self.assertFalse(frame.get_state_set().contains(Atspi.StateType.ACTIVE))
        keys(desktop, "Return")
        self.assertTrue(wait_until(lambda: not [c for c in children(app) if c.get_role() == Atspi.Role.ALERT]))
        # Back in the frame: active again, Install focused again.
        back = ("object:state-changed:active", Atspi.Role.FRAME, "KORVA Installation", 1)
        self.assertTrue(pump_until(lambda: back in self.details), self.details)
        self.assertTrue(pump_until(lambda: self.details.count(
            ("object:state-changed:focused", Atspi.Role.PUSH_BUTTON, "Install", 1)) == 2), self.details)
        pump_until(lambda: False, timeout=1)
        # The box went once: one destroy and one removal (the box is gone,
        # so the listener may not read its name or role any more).
        self.assertEqual(len([e for e in self.details if e[0] == "window:destroy"]), 1, self.details)
        self.assertEqual(len([e for e in self.details if e[0] == "object:children-changed:remove"]), 1,
                         self.details)
        self.assertTrue(running(medium))

    def listen_to_keys(self, consume):
        """A keystroke listener as a screen reader registers it (synchronous,
        may consume): it keeps what it hears in self.keys and consumes the
        keys named in `consume`."""
        self.keys = []

        def heard(e):
            self.keys.append((e.type, e.event_string, e.hw_code))
            return e.event_string in consume
        self.key_listener = Atspi.DeviceListener.new(heard)
        kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
        Atspi.register_keystroke_listener(self.key_listener, None, 0, kinds,
                                          Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME)

    def test_keys_reach_the_registry_first_and_a_consumed_key_is_not_acted_on(self):
        desktop, medium = self.launch()
        self.frame_of(wait_until(application))
        self.listen_to_keys({"Return", "KP_Enter"})
        keys(desktop, "Return", "KP_Enter")
        pressed, released = Atspi.EventType.KEY_PRESSED_EVENT, Atspi.EventType.KEY_RELEASED_EVENT
        self.assertTrue(pump_until(lambda: len(self.keys) >= 4), self.keys)
        self.assertEqual([(t, s) for t, s, _ in self.keys],
                         [(pressed, "Return"), (released, "Return"), (pressed, "KP_Enter"), (released, "KP_Enter")])
        # The X key codes, which a screen reader's bindings match.
        self.assertNotEqual(self.keys[0][2], self.keys[2][2])
        pump_until(lambda: False, timeout=1)
        self.assertFalse(medium.started(), "a key the listener consumed ran Install")
        self.assertTrue(running(medium))
        # A key it does not consume is the launcher's as before.
        keys(desktop, "i")
        self.assertTrue(pump_until(medium.started), "Setup did not start")
        self.assertIn((pressed, "i"), [(t, s) for t, s, _ in self.keys])
        self.assertEqual(medium.launcher.wait(timeout=10), 0)

    def test_a_stopped_registry_does_not_stall_the_keys(self):
        desktop, medium = self.launch(with_setup=False)
        self.frame_of(wait_until(application))
        registry = [pid for pid, _ in desktop.ours({"at-spi2-registryd"})]
        self.assertTrue(registry)
        for pid in registry:
            os.kill(pid, signal.SIGSTOP)
        try:
            # Each key waits at most a moment for the registry; the box comes
            # and goes, and Escape ends the launcher, without it.
            start = time.monotonic()
            keys(desktop, "i")
            self.assertTrue(wait_until(lambda: subprocess.run(
                ["xwininfo", "-name", "launcher"], env=desktop.env, capture_output=True).returncode == 0,
                timeout=5))
            keys(desktop, "Return", "Escape")
            self.assertEqual(medium.launcher.wait(timeout=5), 0)
            self.assertLess(time.monotonic() - start, 8)
        finally:
            for pid in registry:
                os.kill(pid, signal.SIGCONT)

    def test_the_buttons_are_named_in_the_users_language(self):
        desktop, medium = self.launch(env={"LANG": "de_DE.UTF-8"})
        app = wait_until(application)
        frame = self.frame_of(app)
        self.assertEqual(frame.get_name(), "KORVA-Installation")
        buttons = children(frame)
        self.assertEqual([b.get_name() for b in buttons], ["Installieren", "Durchsuchen", "Beenden"])
        self.assertEqual(buttons[0].get_description(), "Startet die Installation von diesem Datenträger.")
        self.assertEqual(buttons[2].get_description(), "Schließt dieses Fenster.")
        self.assertEqual(buttons[0].get_action_description(0), "Drücken")
        self.assertEqual([b.get_key_binding(0) for b in buttons], [keys for _, _, keys in BUTTONS])
        self.assertTrue(running(medium))


if __name__ == "__main__":
    LAUNCHER, RECORDER = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
