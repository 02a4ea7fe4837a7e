#!/usr/bin/python3
# The launcher as a blind user meets it: Orca, the screen reader, on the
# accessibility tests' private desktop, with the keyboard driven through
# XTest. What Orca says is checked: the window and its focused button when it
# appears, the focus moved by the keyboard, each message box (its caption,
# text and OK button), the launcher's box after an Orca command used in
# another program's window, Orca's own keys left to Orca, and the names in
# the user's language.
#
#   orca_test.py LAUNCHER RECORDER KORVA_WINDOW [TEST]
#
# One test per process, as the accessibility tests run (CTest does).
import os
import re
import select
import subprocess
import sys
import unittest

# The modules beside this one are imported from the source tree, which the
# tests leave as they found it.
sys.dont_write_bytecode = True
import accessibility_test  # noqa: E402
from accessibility_test import TITLE, Desktop, Medium  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402

KORVA_WINDOW = None

# The window's titles, as the resources give them (CTest passes them on).
FRAME = TITLE + " frame."
FRAME_DE = os.environ["WINDOW_TITLE_DE"] + " frame."
NOT_FOUND = 'Installation file or upgrade file not found at "D:\\"'
CLOCK = re.compile(r"\d\d?:\d\d(:\d\d)?( [AP]M)?")

# A GTK message box beside the launcher, as another program shows one.
GTK_BOX = """
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
box = Gtk.MessageDialog(text="Go on?", buttons=Gtk.ButtonsType.OK, title="Another program")
box.run()
"""


def button(name):
    """What Orca says of a push button of that name: its name and role, then
    what it adds of the button (its keys, its description)."""
    return re.compile(re.escape(name) + r" push button\b.*", re.S)


class OrcaTest(unittest.TestCase):
    def launch(self, with_setup=True, **env):
        """The desktop, Orca on it, and the launcher, once Orca has said its
        window and the focused button."""
        self.desktop = Desktop(True)
        self.addCleanup(self.desktop.close)
        self.reader = ScreenReader(self.desktop)
        self.medium = Medium(self.desktop, with_setup)
        self.medium.start(**env)
        return self.reader, self.medium

    def key(self, *keys):
        """Types the keys (xdotool's names) into the focused window."""
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(keys), env=self.desktop.env, check=True,
                       capture_output=True, timeout=20)

    def expect(self, *texts, after=None):
        """Orca says each of `texts` in this order (from the last mark on),
        `after` the step named; then the mark moves on. Each step starts
        where the one before it left the launcher, so the first one missed
        ends the test."""
        self.assertTrue(self.reader.wait_for(*texts), "%sOrca said %r, not %r%s" % (
            "after %s: " % after if after else "", self.reader.said(), texts,
            "" if self.reader.running() else " (Orca has ended)"))
        self.reader.mark()

    def running(self):
        return self.medium.launcher.poll() is None

    def test_the_window_says_its_focused_button_and_the_keyboard_moves_the_focus(self):
        reader, medium = self.launch()
        self.expect(FRAME, button("Install"))
        for keys, name in (("Tab", "Browse"), ("Tab", "Exit"), ("Tab", "Install"), ("shift+Tab", "Exit"),
                           ("shift+Tab", "Browse"), ("Down", "Exit"), ("Up", "Browse")):
            self.key(keys)
            self.expect(button(name), after=keys)
        self.assertTrue(self.running())
        self.assertFalse(medium.started())

    def test_each_message_box_says_its_caption_text_and_ok_button(self):
        # The launcher's PATH has no file manager opener: Browse says so.
        reader, medium = self.launch(with_setup=False, PATH="/nonexistent")
        self.expect(FRAME, button("Install"))
        for keys, text in (("i", NOT_FOUND), ("b", "Explorer not found."),
                           ("i", "KORVA is currently running.\nPlease exit the program before installing.")):
            if text.startswith("KORVA"):
                # A hidden KORVA window: Install refuses while it is there.
                korva = subprocess.Popen([KORVA_WINDOW, "withdrawn"], env=self.desktop.env,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.desktop.procs.append(korva)
                self.assertTrue(select.select([korva.stdout], [], [], 20)[0], "no KORVA window")
                self.assertEqual(korva.stdout.readline(), b"ready\n")
            self.key(keys)
            self.expect("alert launcher.", text, button("OK"), after=keys)
            self.key("Return")
            self.expect(FRAME, after="OK on the box saying " + text)
            self.assertTrue(self.running())

    def test_after_an_orca_command_in_another_window_the_launchers_box_is_spoken(self):
        reader, medium = self.launch(with_setup=False)
        self.expect(FRAME, button("Install"))
        other = subprocess.Popen([sys.executable, "-c", GTK_BOX], env=self.desktop.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.desktop.procs.append(other)
        self.expect("Go on?", button("OK"))
        # Orca's "where am I" in that window: a key Orca keeps for itself.
        self.key("KP_Enter")
        self.expect(button("OK"))
        # That window goes without a key, and the launcher has the focus
        # again: Orca must not take the box the launcher's next key opens
        # for an effect of its own key.
        other.kill()
        other.wait(timeout=10)
        subprocess.run(["xdotool", "search", "--name", TITLE, "windowactivate", "--sync"],
                       env=self.desktop.env, capture_output=True, timeout=20)
        self.key("i")
        self.expect("alert launcher.", NOT_FOUND, button("OK"))

    def test_orcas_own_keys_do_not_run_the_launchers_commands(self):
        # Without Setup, Install shows a box, and without a file manager
        # so does Browse: run by mistake, either is heard.
        reader, medium = self.launch(with_setup=False, PATH="/nonexistent")
        self.expect(FRAME, button("Install"))
        # Orca's keys, each with Orca's answer, which shows that Orca had
        # the key: the keypad's Enter (which the launcher would take for
        # Enter, Install) is its "where am I"; Insert, its modifier, with B
        # (which the launcher would take for Browse) and then T, the time.
        for keys, answer in ((["KP_Enter"], button("Install")), (["Insert+b", "Insert+t"], CLOCK)):
            self.key(*keys)
            self.expect(answer, after=" ".join(keys))
        # The launcher's own key still works. In its box, "where am I" says
        # the OK button and leaves the box open: Enter closes it. The box is
        # the only one.
        self.key("i")
        self.expect("alert launcher.", NOT_FOUND, button("OK"), after="i")
        self.key("KP_Enter")
        self.expect(button("OK"), after="KP_Enter in the box")
        self.key("Return")
        self.expect(FRAME, button("Install"), after="Return in the box")
        self.assertEqual(reader.utterances().count("alert launcher."), 1, reader.utterances())
        self.assertTrue(self.running())

    def test_under_german_the_window_its_buttons_and_its_box_are_german(self):
        reader, medium = self.launch(with_setup=False, LANG="de_DE.UTF-8")
        self.expect(FRAME_DE, button("Installieren"))
        self.key("Tab")
        self.expect(button("Durchsuchen"))
        self.key("Tab")
        self.expect(button("Beenden"))
        self.key("i")
        self.expect("alert launcher.", 'Installationsdatei oder Aktualisierungsdatei nicht gefunden in "D:\\"',
                    button("OK"))


if __name__ == "__main__":
    accessibility_test.LAUNCHER, accessibility_test.RECORDER, KORVA_WINDOW = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
