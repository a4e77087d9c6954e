"""The panel screen in the real window: navigation, sorting, styles,
tagging, the Files menu with the mouse, quick search, the line switch
(the window grows), Save Setup and quitting through the question."""

import os
import re
import subprocess
import unittest

import oxe2e


def screen_shows(s, check, what):
    """Polls screen dumps until check(dump) holds; returns that dump."""
    last = [None]

    def ready():
        d = s.dump()
        last[0] = d
        return d if check(d) else None
    try:
        return oxe2e.poll(what, ready, timeout=20, interval=0.1)
    except oxe2e.E2EError as e:
        raise oxe2e.E2EError("%s; screen:\n%s" % (e, "\n".join(last[0].rows if last[0] else [])))


def geometry(s):
    out = s.xdotool("getwindowgeometry", s.window)
    w, h = re.search(r"Geometry: (\d+)x(\d+)", out).groups()
    return int(w), int(h)


def click(s, column, line, columns, lines, button=1):
    w, h = geometry(s)
    x = int((column + 0.5) * w / columns)
    y = int((line + 0.5) * h / lines)
    s.xdotool("mousemove", "--window", s.window, x, y, "click", button)


class MainLoopTest(unittest.TestCase):
    def test_panel_screen(self):
        fixture = os.path.realpath(__import__("tempfile").mkdtemp(prefix="ox-e2e-tree-"))
        try:
            for d in ("alpha", "beta", "gamma"):
                os.mkdir(os.path.join(fixture, d))
                with open(os.path.join(fixture, d, "inner.txt"), "w") as f:
                    f.write("x")
            with open(os.path.join(fixture, "a_small.txt"), "w") as f:
                f.write("x")
            with open(os.path.join(fixture, "z_big.dat"), "w") as f:
                f.write("y" * 5000)
            self.run_session(fixture)
        finally:
            subprocess.run(["rm", "-rf", fixture])

    def run_session(self, fixture):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", fixture, "-r", fixture]) as s:
            d = screen_shows(s, lambda d: (d.find(fixture) >= 0) and (d.find("10Quit") >= 0),
                             "both panels and the key bar")
            self.assertEqual((d.columns, d.lines), (80, 25))
            w25, h25 = geometry(s)

            def left_rows(d):
                return [row[1:39] for row in d.rows[2:22]]

            def row_of(d, name):
                for i, row in enumerate(left_rows(d)):
                    if row.startswith(name):
                        return i
                return -1

            # Enter a directory and come back: the cursor stays on it.
            s.key("Home", "Down", "Down", "Return")
            screen_shows(s, lambda d: (d.find(fixture + "/beta") >= 0), "beta entered")
            s.key("Home", "Return")
            d = screen_shows(s, lambda d: row_of(d, "inner.txt") < 0 and row_of(d, "beta") >= 0,
                             "back in the fixture")
            # Sort by size: the big file before the small one.
            s.key("ctrl+F6")
            screen_shows(s, lambda d: 0 <= row_of(d, "z_big.dat") < row_of(d, "a_small.txt"),
                         "sorted by size")
            # Brief style: three name columns in the left panel.
            s.key("alt+shift+F1")
            screen_shows(s, lambda d: d.rows[1][:40].count("Name") == 3, "brief style")
            # Tag with Insert, then invert with Grey *: the status line counts.
            s.key("Home", "Down", "Insert")
            screen_shows(s, lambda d: "in 1 selected file " in d.rows[21][:40], "alpha tagged")
            s.key("KP_Multiply")
            # Inverting tags the two files; the tagged directory stays.
            screen_shows(s, lambda d: "5001 bytes in 3 selected files" in d.rows[21][:40],
                         "selection inverted")
            # Quick search with Alt+letter.
            s.key("alt+g")
            # The cursor bar moves to gamma: its row differs in colour from beta's.
            screen_shows(s, lambda d: row_of(d, "gamma") >= 0 and
                         d.attr(2, row_of(d, "gamma") + 2) != d.attr(2, row_of(d, "beta") + 2) and
                         d.attr(2, row_of(d, "beta") + 2) == d.attr(2, row_of(d, "..") + 2),
                         "quick search on gamma")
            s.key("Escape")
            # The Files menu with the mouse: open it, choose Quit, decline.
            click(s, 12, 0, 80, 25, button=3)  # right button on the bar line
            screen_shows(s, lambda d: (d.find("Quit               F10") >= 0), "the Files menu")
            click(s, 14, 21, 80, 25)
            screen_shows(s, lambda d: (d.find("Are you sure you want to exit OX/L ?") >= 0),
                         "the quit question")
            s.key("Escape")
            screen_shows(s, lambda d: d.find("Are you sure") < 0, "the question gone")
            # Fifty lines: the window grows.
            s.key("alt+F9")
            d = screen_shows(s, lambda d: d.lines == 50 and (d.find("1Help") >= 0), "50 lines")
            self.assertEqual(d.columns, 80)
            self.assertTrue(d.rows[49].startswith("1Help"))
            w50, h50 = oxe2e.poll("the window to grow",
                                  lambda: (lambda g: g if g[1] > h25 else None)(geometry(s)))
            self.assertEqual(w50, w25)
            self.assertAlmostEqual(h50 / h25, 2.0, delta=0.1)
            # Save Setup writes ox.ini.
            s.key("shift+F9")
            ini = os.path.join(s.home, ".oxl", "ox.ini")
            oxe2e.poll("ox.ini to be written", lambda: os.path.exists(ini))
            with open(ini, errors="replace") as f:
                text = f.read()
            # The panel state as it is now: brief style, sorted by size.
            self.assertIn("LeftStyle=brief\n", text)
            self.assertIn("LeftSort=size\n", text)
            # F10 asks; Enter confirms.
            s.key("F10")
            screen_shows(s, lambda d: (d.find("Are you sure you want to exit OX/L ?") >= 0),
                         "the quit question")
            s.key("Return")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
