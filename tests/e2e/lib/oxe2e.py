"""Driver for end-to-end tests of the real `ox` window.

A Session starts its own Xvfb (on a free display it picks itself), starts
`ox` there with a temporary HOME, OX_SCREEN_DUMP and OX_KEY_LOG, sends keys
with xdotool and reads the screen through the dump that SIGUSR1 makes the
program write. Nothing sleeps to wait for a state: every wait polls with a
timeout and fails with a message saying what it was waiting for. Xvfb, ox
and the temporary directory are cleaned up on every way out of the session.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 20.0


class E2EError(AssertionError):
    pass


def poll(what, check, timeout=DEFAULT_TIMEOUT, interval=0.02):
    """Calls check() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop_process(proc):
    """Terminates proc if it still runs (kills it when it will not end)."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Dump:
    """One parsed screen dump."""

    def __init__(self, text):
        lines = text.split("\n")
        try:
            _, cols, rows = lines[0].split()
            self.columns, self.lines = int(cols), int(rows)
            _, c, l, size = lines[1].split()
            self.cursor = (int(c), int(l))
            self.cursor_size = int(size)
            _, keys, waiting = lines[2].split()
            self.keys, self.waiting = int(keys), waiting == "1"
            if lines[3] != "text":
                raise ValueError("no text section")
            self.rows = lines[4:4 + self.lines]
            if lines[4 + self.lines] != "attr":
                raise ValueError("no attr section")
            self.attrs = lines[5 + self.lines:5 + 2 * self.lines]
        except (ValueError, IndexError) as e:
            raise E2EError("malformed screen dump (%s):\n%s" % (e, text[:2000]))
        self.raw = text

    def attr(self, column, line):
        return int(self.attrs[line][2 * column:2 * column + 2], 16)

    def find(self, needle):
        for i, row in enumerate(self.rows):
            if needle in row:
                return i
        return -1


class Xvfb:
    def __init__(self, width=1280, height=1024):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        try:
            number = b""
            deadline = time.monotonic() + DEFAULT_TIMEOUT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    raise E2EError("Xvfb did not report its display number")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise E2EError("Xvfb exited while starting")
                number += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self.proc)


class Session:
    """`ox` in its own X server. Use as a context manager."""

    def __init__(self, ox_path, args=(), env=None, xvfb_size=(1280, 1024)):
        self.ox_path = ox_path
        self.args = list(args)
        self.extra_env = dict(env or {})
        self.xvfb_size = xvfb_size
        self.xvfb = None
        self.proc = None
        self.tmp = None
        self.window = None
        self.keys_sent = 0

    # -- life cycle --------------------------------------------------------
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        self.tmp = tempfile.mkdtemp(prefix="ox-e2e-")
        self.home = os.path.join(self.tmp, "home")
        os.mkdir(self.home)
        self.dump_path = os.path.join(self.tmp, "screen.dump")
        self.key_log = os.path.join(self.tmp, "keys.log")
        self.xvfb = Xvfb(*self.xvfb_size)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "DISPLAY": self.xvfb.display,
            "LC_ALL": "C.UTF-8",
            "TZ": "UTC",
            "OX_SCREEN_DUMP": self.dump_path,
            "OX_KEY_LOG": self.key_log,
            "NO_AT_BRIDGE": "1",
            "GTK_IM_MODULE": "gtk-im-context-simple",
        }
        self.env.update(self.extra_env)
        self.stdout_path = os.path.join(self.tmp, "stdout")
        self.stderr_path = os.path.join(self.tmp, "stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([self.ox_path] + self.args, env=self.env,
                                         cwd=self.home, stdout=out, stderr=err,
                                         start_new_session=True)
        self.window = poll("the ox window to appear", self._find_window)
        self.xdotool("windowfocus", "--sync", self.window)
        self.wait_for_keys(0)

    def close(self):
        if self.proc:
            stop_process(self.proc)
        if self.xvfb:
            self.xvfb.stop()
            self.xvfb = None
        if self.tmp and not os.environ.get("OX_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    def _find_window(self):
        self._check_alive("starting")
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                            str(self.proc.pid)], env=self.env, capture_output=True,
                           text=True)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def _check_alive(self, doing):
        if self.proc.poll() is not None:
            raise E2EError("ox exited with status %s while %s; stderr:\n%s"
                           % (self.proc.returncode, doing, self.stderr()))

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def stdout(self):
        with open(self.stdout_path, errors="replace") as f:
            return f.read()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for ox to end by itself; returns its exit status."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("ox did not exit within %.0f s" % timeout)

    # -- input -------------------------------------------------------------
    def xdotool(self, *args):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                           capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        if r.returncode != 0:
            raise E2EError("xdotool %s failed: %s" % (" ".join(map(str, args)), r.stderr))
        return r.stdout

    def key(self, *keys, codes=None):
        """Presses keys (xdotool names). `codes` is how many key codes the
        program's GetKey will return for them (default one per key)."""
        self.xdotool("key", "--clearmodifiers", "--delay", "30", *keys)
        self.keys_sent += len(keys) if codes is None else codes

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)
        self.keys_sent += len(text)

    # -- screen ------------------------------------------------------------
    def dump(self):
        """Asks for a fresh dump and returns it parsed."""
        self._check_alive("dumping the screen")
        try:
            os.unlink(self.dump_path)
        except FileNotFoundError:
            pass
        asked = [0.0]

        def read():
            # A request sent while the program was still starting is dropped,
            # so ask again now and then.
            if time.monotonic() - asked[0] > 1.0:
                os.kill(self.proc.pid, signal.SIGUSR1)
                asked[0] = time.monotonic()
            return self._read_dump()
        text = poll("the screen dump", read, timeout=10)
        return Dump(text)

    def _read_dump(self):
        self._check_alive("writing the screen dump")
        try:
            with open(self.dump_path, encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def wait_for_keys(self, count=None, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has taken `count` key codes (default: all
        sent so far) and waits for the next one."""
        count = self.keys_sent if count is None else count
        last = [None]

        def ready():
            d = self.dump()
            last[0] = d
            return d if d.keys >= count and d.waiting else None
        try:
            return poll("the program to take %d keys" % count, ready, timeout, 0.05)
        except E2EError as e:
            d = last[0]
            raise E2EError("%s (last dump: keys %s, waiting %s)"
                           % (e, d and d.keys, d and d.waiting))

    QUIT_QUESTION = "Are you sure you want to exit OX/L ?"

    def wait_for_screen(self, what, check, timeout=DEFAULT_TIMEOUT):
        """Polls fresh dumps until check(dump) is true; returns that dump."""
        return poll(what, lambda: (lambda d: d if check(d) else None)(self.dump()), timeout,
                    0.05)

    def confirm_quit(self):
        """Waits for the quit question (after F10 or the close button),
        answers it with Enter and returns the program's exit status."""
        self.wait_for_screen("the quit question", lambda d: d.find(self.QUIT_QUESTION) >= 0)
        self.key("Return")
        return self.wait_exit()

    def key_log_lines(self):
        try:
            with open(self.key_log) as f:
                return [l.split() for l in f.read().splitlines() if l.strip()]
        except FileNotFoundError:
            return []


class PaintCells:
    """The paint_cells helper (the real console window showing fixed lines)
    on its own Xvfb. Use as a context manager; .window, .cw, .ch, .env."""

    def __init__(self, *lines):
        self.lines = lines
        self.xvfb = None
        self.proc = None

    def __enter__(self):
        try:
            self.xvfb = Xvfb()
            self.env = dict(os.environ, DISPLAY=self.xvfb.display)
            self.proc = subprocess.Popen(
                [os.environ["OX_PAINT_CELLS"]] + list(self.lines), env=self.env,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            fields = self.proc.stdout.readline().split()
            if fields[:1] != ["window"] or len(fields) != 5:
                raise E2EError("paint_cells did not start: " + self.proc.stderr.read())
            self.window, self.cw, self.ch = fields[1], int(fields[3]), int(fields[4])
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.stdin.close()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                stop_process(self.proc)
            self.proc.stdout.close()
            self.proc.stderr.close()
        if self.xvfb:
            self.xvfb.stop()
        return False

    def command(self, line):
        """Sends one command line and returns the helper's answer line."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline()

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       timeout=DEFAULT_TIMEOUT)

    def screenshot(self):
        """(width, height, rows) of the window, or None while it cannot be read."""
        r = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                           env=self.env, capture_output=True, timeout=DEFAULT_TIMEOUT)
        return parse_ppm(r.stdout) if r.returncode == 0 else None


def parse_ppm(data):
    """Parses a binary PPM (P6, maxval 255)."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise E2EError("not an 8-bit PPM image")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]
    if len(pixels) != width * height * 3:
        raise E2EError("truncated PPM image")
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows
