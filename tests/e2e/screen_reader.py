# Orca, the desktop's screen reader, on a test desktop (accessibility_test's
# Desktop), and what it says. Orca speaks through a private speech-dispatcher
# whose one voice writes each utterance to a file instead of a sound card;
# its settings live in the desktop's temporary folder. What it said is read
# from its debug log, which records every utterance when Orca makes it: the
# speech server's file misses what the next utterance interrupts before the
# voice got to it, and that depends on the machine's load.
import codecs
import os
import re
import sys
import time

# Orca's own start (/usr/bin/orca) less two things: it refuses to run, or
# with --replace kills, while any other Orca of the same user runs anywhere
# on the machine (tests in parallel, or the developer's own screen reader),
# and it opens the debug log block-buffered. This start runs the same Orca
# with its settings in PREFS and the log written a line at a time, under the
# interpreter's name, so that no other Orca takes it for one of its own.
ORCA = """\
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
settings = orca.getSettingsManager()
settings.activate(sys.argv[2], {})
sys.path.insert(0, settings.getPrefsDir())
sys.exit(orca.main())
"""

SPEECHD_CONF = """\
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
LanguageDefaultModule "en" "capture"
LanguageDefaultModule "de" "capture"
AudioOutputMethod "libao"
"""

# The generic module hands each utterance to this command, quoted by the
# module itself.
CAPTURE_CONF = """\
GenericExecuteSynth "echo '$DATA' >> {spoken}"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "de" "de" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "de" "MALE1" "de"
"""

# "HH:MM:SS.ffffff - SPEECH OUTPUT: 'text'" and the voice after the quote,
# at the end of the line; a line feed in the text goes on in the next line
# of the log, indented by as much as the time stamp takes.
CONTINUED = "\n" + " " * 18
UTTERANCE = re.compile(r"SPEECH OUTPUT: '([^\n]*(?:%s[^\n]*)*?)'(?: voice=\w+)?(?: ?\{[^\n]*\})?\n" % CONTINUED)


def wait_until(done, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = done()
        if value:
            return value
        time.sleep(0.05)
    return done()


class ScreenReader:
    """Orca started on `desktop` (stopped with it: Desktop.close ends every
    process it started, process group and all)."""

    def __init__(self, desktop, timeout=60):
        self.desktop = desktop
        root = desktop.root
        prefs = os.path.join(root, "orca")
        os.mkdir(prefs)
        speechd = os.path.join(root, "speechd")
        os.makedirs(os.path.join(speechd, "modules"))
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(speechd, "modules", "capture.conf"), "w") as f:
            f.write(CAPTURE_CONF.format(spoken=os.path.join(root, "spoken")))
        socket = os.path.join(root, "speechd.sock")
        # Without a timeout of 0 it would end between the tests' utterances.
        desktop.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd,
                       "--socket-path", socket, "--log-dir", root])
        if not wait_until(lambda: os.path.exists(socket), timeout):
            raise RuntimeError("speech-dispatcher did not start")
        # Orca's speech goes to that server; none is started on its behalf.
        desktop.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.log = os.path.join(root, "orca-debug.out")
        self.start = 0
        # The log as read so far: the utterances found in it, and what is
        # left of it after the last one (the rest of the log is appended).
        self.heard = []
        self.unread = ""
        self.read_bytes = 0
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.orca = desktop.start([sys.executable, "-c", ORCA, self.log, prefs])
        # Its first words come once it listens to the bus and the keys.
        if not self.wait_for("Screen reader on.", timeout=timeout):
            raise RuntimeError("Orca did not start: %s" % self.tail())
        self.mark()

    def utterances(self):
        """Everything Orca has said, in order."""
        try:
            with open(self.log, "rb") as f:
                f.seek(self.read_bytes)
                data = f.read()
        except FileNotFoundError:
            return []
        self.read_bytes += len(data)
        self.unread += self.decoder.decode(data)
        end = 0
        for m in UTTERANCE.finditer(self.unread):
            self.heard.append(m.group(1).replace(CONTINUED, "\n"))
            end = m.end()
        self.unread = self.unread[end:]
        return list(self.heard)

    def mark(self):
        """From now on, said() and wait_for() look only at what comes next."""
        self.start = len(self.utterances())

    def said(self):
        """What Orca said since the last mark."""
        return self.utterances()[self.start:]

    def wait_for(self, *texts, timeout=30):
        """Waits until Orca has said each of `texts` since the last mark, in
        this order: each one a whole utterance, or a pattern (re) that
        matches the whole of one."""
        def matches(text, utterance):
            return text.fullmatch(utterance) if isinstance(text, re.Pattern) else text == utterance

        def heard():
            rest = self.said()
            for text in texts:
                i = next((n for n, u in enumerate(rest) if matches(text, u)), None)
                if i is None:
                    return False
                rest = rest[i + 1:]
            return True
        return wait_until(heard, timeout)

    def running(self):
        return self.orca.poll() is None

    def tail(self):
        try:
            with open(self.log, errors="replace") as f:
                return "".join(f.readlines()[-20:])
        except FileNotFoundError:
            return "(no debug log)"
