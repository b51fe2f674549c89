# The real program read through the desktop's accessibility bus, as a screen reader reads it:
# the helpers every accessibility test shares. A test runs under xvfb-run and
# dbus-run-session (tormela_add_x11_test(... ACCESSIBILITY) does both):
#
#     sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
#     import atspi
#
#     with atspi.bus():
#         with atspi.Program() as tormela:
#             window = tormela.window("Построение тормел Личностей")
#             build = atspi.find(window, atspi.ROLE_PUSH_BUTTON, "Построить нумерологическую тормелу")
#             atspi.press(build)
#
# Importing it, or opening the bus, where there is no X server, no session bus or no AT-SPI
# ends the test with status 77: skipped, and why.
import os
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
TIMEOUT = 20.0
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIPPED)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


try:
    import pyatspi
except ImportError:
    skip("needs python3-pyatspi")

ROLE_ALERT = pyatspi.ROLE_ALERT
ROLE_FILLER = pyatspi.ROLE_FILLER
ROLE_LABEL = pyatspi.ROLE_LABEL
ROLE_PUSH_BUTTON = pyatspi.ROLE_PUSH_BUTTON
ROLE_TABLE = pyatspi.ROLE_TABLE
ROLE_TABLE_CELL = pyatspi.ROLE_TABLE_CELL
ROLE_TEXT = pyatspi.ROLE_TEXT


class bus:
    """The accessibility bus on the session bus, for the time of a with block."""

    def __enter__(self):
        if not os.environ.get("DISPLAY"):
            skip("needs an X server: run under xvfb-run")
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            skip("needs a session bus: run under dbus-run-session")
        if not os.access(LAUNCHER, os.X_OK):
            skip("needs at-spi2-core (%s)" % LAUNCHER)
        self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"])
        return self

    def __exit__(self, *exception):
        self.launcher.terminate()
        self.launcher.wait()
        return False


def wait_for(what, find, timeout=TIMEOUT):
    """What find() gives once it gives something true; fails after the timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object going away while the tree is read
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def children(accessible):
    return [child for child in accessible if child is not None]


def descendants(accessible, role=None):
    """Every node below, in tree order, or those of the role."""
    found = []
    for child in children(accessible):
        if role is None or child.getRole() == role:
            found.append(child)
        found.extend(descendants(child, role))
    return found


def by_name(accessibles, name):
    for accessible in accessibles:
        if accessible.name == name:
            return accessible
    return None


def find(accessible, role, name=None):
    """The first node below of the role (any role for None) and of the name, when given;
    None when there is none."""
    nodes = descendants(accessible, role)
    if name is None:
        return nodes[0] if nodes else None
    return by_name(nodes, name)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def press(button):
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def click_on(accessible, across=0.5, down=0.5):
    """A click at a point of the node's extents (fractions of its width and height): without
    a window manager keyboard focus goes where the last click went."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + int(width * across)),
                    str(y + int(height * down)), "click", "1"], check=True)
    time.sleep(0.2)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)


def alert(app, title):
    """The open message box of that title, shown."""
    for window in children(app):
        if window.getRole() == ROLE_ALERT and window.name == title and showing(window):
            return window
    return None


def shown_buttons(box):
    return sorted(b.name for b in descendants(box, ROLE_PUSH_BUTTON) if showing(b))


def shown_texts(box):
    return [label.name for label in descendants(box, ROLE_LABEL) if showing(label) and label.name]


class Program:
    """The program named by TORMELA_PROGRAM, started in a private home (or the one given) on the
    accessibility bus, and ended when the with block is left."""

    def __init__(self, home=None):
        self.program = os.environ.get("TORMELA_PROGRAM", "")
        if not os.access(self.program, os.X_OK):
            fail("TORMELA_PROGRAM names the program to read")
        self._own_home = None if home else tempfile.TemporaryDirectory()
        self.home = home or self._own_home.name

    def __enter__(self):
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        environment = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                           XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                           QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("XDG_DATA_HOME", "XDG_PICTURES_DIR"):
            environment.pop(name, None)
        self.process = subprocess.Popen([self.program], env=environment)
        self.app = wait_for("the program on the accessibility bus", self._application)
        return self

    def _application(self):
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app.get_process_id() == self.process.pid:
                return app
        return None

    def window(self, title, starts=False):
        """Its window of that title (or whose title starts so), once shown."""
        def shown():
            for window in children(self.app):
                if window.name == title or (starts and window.name.startswith(title)):
                    return window
            return None
        return wait_for("the window " + title, shown)

    def alert(self, title):
        return alert(self.app, title)

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=TIMEOUT):
        """Its exit status; fails when it does not end within the timeout."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            fail("the program did not end")

    def __exit__(self, *exception):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self._own_home:
            self._own_home.cleanup()
        return False
