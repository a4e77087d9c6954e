"""Commands typed on the command line in the real window: coloured output in
the cells, ls, a full-screen program (less) with keys and nothing left
behind, cd moving the panel, Ctrl+O showing the output, a detached command
leaving the screen alone, Ctrl+C stopping an endless yes."""

import os
import shutil
import tempfile
import unittest

import oxe2e


def shows(s, check, what, timeout=20):
    last = [None]

    def ready():
        d = s.dump()
        last[0] = d
        return d if check(d) else None
    try:
        return oxe2e.poll(what, ready, timeout=timeout, interval=0.1)
    except oxe2e.E2EError as e:
        raise oxe2e.E2EError("%s; screen:\n%s" % (e, "\n".join(last[0].rows if last[0] else [])))


def idle(d):
    return d.waiting


def cell_of(d, needle):
    for line, row in enumerate(d.rows):
        column = row.find(needle)
        if column >= 0:
            return column, line
    raise AssertionError("%r not on the screen" % needle)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-cmd-"))
        os.mkdir(os.path.join(self.dir, "sub dir"))
        for name in ("alpha.txt", "beta.txt"):
            open(os.path.join(self.dir, name), "w").close()
        with open(os.path.join(self.dir, "long.txt"), "w") as f:
            for i in range(1, 301):
                f.write("row %d of the file\n" % i)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def session(self):
        return oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.dir],
                             env={"SHELL": "/bin/sh"})

    def run_line(self, s, text):
        s.type(text)
        s.key("Return")

    def test_coloured_output_and_ls_on_the_output_screen(self):
        with self.session() as s:
            shows(s, lambda d: d.find("alpha.txt") >= 0 and idle(d), "the panels")
            self.run_line(s, "printf 'a\\033[31mRED\\033[42mGREEN\\033[0m\\n'; ls")
            shows(s, lambda d: idle(d) and d.find("alpha.txt") >= 0 and d.find("RED") < 0,
                  "the panels back")
            s.key("ctrl+o")
            d = shows(s, lambda d: d.find("aREDGREEN") >= 0 and d.find("beta.txt") >= 0,
                      "the output screen")
            column, line = cell_of(d, "aREDGREEN")
            default = d.attr(column, line)
            self.assertEqual(d.attr(column + 1, line), (default & 0xF0) | 0x04)  # red on default
            self.assertEqual(d.attr(column + 4, line), 0x24)                    # red on green
            s.key("ctrl+o")
            shows(s, lambda d: idle(d) and d.find("alpha.txt") >= 0, "the panels again")

    def test_less_runs_full_screen_and_leaves_nothing(self):
        with self.session() as s:
            shows(s, lambda d: d.find("alpha.txt") >= 0 and idle(d), "the panels")
            self.run_line(s, "less long.txt")
            shows(s, lambda d: d.rows[0].startswith("row 1 of"), "less on the file")
            s.key("Down", codes=0)
            shows(s, lambda d: d.rows[0].startswith("row 2 of"), "one line down")
            s.key("Next", codes=0)
            shows(s, lambda d: not d.rows[0].startswith("row 2 of") and
                  d.find("row 40 of") >= 0, "a page down")
            s.key("q", codes=0)
            shows(s, lambda d: idle(d) and d.find("alpha.txt") >= 0, "the panels back")
            s.key("ctrl+o")
            d = shows(s, lambda d: d.find("less long.txt") >= 0, "the output screen")
            self.assertLess(d.find("row 1 of"), 0, "\n".join(d.rows))
            # The scroll-back holds nothing of the alternate screen.
            s.key("Prior")
            d = shows(s, lambda d: idle(d), "the scroll-back viewer")
            s.key("Home")
            d = shows(s, lambda d: idle(d), "its top")
            self.assertLess(d.find("row 1 of"), 0)
            s.key("Escape")

    def test_cd_moves_the_active_panel(self):
        with self.session() as s:
            shows(s, lambda d: d.find("alpha.txt") >= 0 and idle(d), "the panels")
            self.run_line(s, "cd sub\\ dir")
            target = os.path.join(self.dir, "sub dir")
            shows(s, lambda d: idle(d) and d.rows[d.lines - 2].startswith(target + ">"),
                      "the prompt in the subdirectory")
            self.run_line(s, "cd ..")
            shows(s, lambda d: idle(d) and d.rows[d.lines - 2].startswith(self.dir + ">"),
                  "the prompt back")

    def test_detached_command_leaves_the_screen_alone(self):
        with self.session() as s:
            before = shows(s, lambda d: d.find("alpha.txt") >= 0 and idle(d), "the panels")
            self.run_line(s, "sh -c 'echo vis\"\"ible; touch marker' &")
            oxe2e.poll("the marker", lambda: os.path.exists(os.path.join(self.dir, "marker")))
            s.key("ctrl+o")
            d = shows(s, lambda d: idle(d), "the output screen")
            self.assertLess(d.find("visible"), 0, "\n".join(d.rows))
            del before

    def test_ctrl_c_stops_an_endless_yes(self):
        with self.session() as s:
            shows(s, lambda d: d.find("alpha.txt") >= 0 and idle(d), "the panels")
            self.run_line(s, "yes")
            shows(s, lambda d: all(r.rstrip() == "y" for r in d.rows[:5]), "yes running")
            s.key("ctrl+c", codes=0)
            shows(s, lambda d: idle(d) and d.find("alpha.txt") >= 0, "the panels back", timeout=10)


if __name__ == "__main__":
    unittest.main()
