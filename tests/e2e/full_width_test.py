"""Full width in the real window: Ctrl+Shift+F1 draws one panel across the
screen, and Tab and cursor keys neither bring the other panel back into it
nor act on it, until full width is switched off."""

import os
import subprocess
import tempfile
import unittest

import oxe2e


def screen_shows(s, check, what):
    last = [None]

    def ready():
        d = s.dump()
        last[0] = d
        return d if d.waiting and check(d) else None
    try:
        return oxe2e.poll(what, ready, timeout=20, interval=0.1)
    except oxe2e.E2EError as e:
        raise oxe2e.E2EError("%s; screen:\n%s" % (e, "\n".join(last[0].rows if last[0] else [])))


def one_frame(d):
    top = d.rows[0]
    return top[0] == "╔" and top[79] == "╗" and "╗" not in top[1:79] and "╔" not in top[1:79]


class FullWidthTest(unittest.TestCase):
    def test_full_width_panel_alone(self):
        left = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-left-"))
        right = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-right-"))
        try:
            for name in ("one", "two", "three"):
                os.mkdir(os.path.join(left, name))
            for name in ("rightonly_a", "rightonly_b"):
                with open(os.path.join(right, name), "w") as f:
                    f.write("r")
            with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", left, "-r", right]) as s:
                screen_shows(s, lambda d: d.find(right) >= 0 and d.find("10Quit") >= 0,
                             "both panels")
                s.key("ctrl+shift+F1")
                d = screen_shows(s, one_frame, "the left panel across the screen")
                self.assertEqual(d.find("rightonly"), -1, "\n".join(d.rows))
                # Tab and the cursor keys stay in the full panel; nothing of
                # the right panel (its cursor row, its status line) appears.
                s.key("Tab", "Down", "Down", "Tab", "Down")
                d = screen_shows(s, lambda d: d.rows[21][1:79].strip().startswith("two"),
                                 "the cursor on the fourth entry of the left panel")
                self.assertTrue(one_frame(d), "\n".join(d.rows))
                self.assertEqual(d.find("rightonly"), -1, "\n".join(d.rows))
                self.assertEqual(s.xdotool("getwindowname", s.window).strip(), "OX/L: " + left)
                # Switched off: both panels again, the right one untouched.
                s.key("ctrl+shift+F1")
                d = screen_shows(s, lambda d: d.rows[0][40] == "╔", "two panels again")
                self.assertEqual(d.rows[2][41:52], "..         ")
                s.key("Tab")
                screen_shows(s, lambda d: d.rows[21][41:79].strip().startswith(".."),
                             "the right panel active on its first entry")
                s.key("F10")
                self.assertEqual(s.confirm_quit(), 0, s.stderr())
        finally:
            subprocess.run(["rm", "-rf", left, right])


if __name__ == "__main__":
    unittest.main()
