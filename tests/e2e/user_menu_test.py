"""The user menu and associations in the real window: F2 shows the menu of
the panel's directory, a hot key runs its entry and the command's effect
lands on disk; Enter on a file with an association runs its command."""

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


def file_holds(path, text):
    def ready():
        try:
            with open(path) as f:
                return f.read() == text
        except OSError:
            return False
    return ready


class UserMenuTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-menu-"))
        self.conf = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-conf-"))
        with open(os.path.join(self.dir, "alpha.txt"), "w") as f:
            f.write("alpha\n")
        with open(os.path.join(self.dir, "ox.mnu"), "w") as f:
            f.write("W: Write a note\n"
                    "    echo from the menu > note.out\n"
                    "U: Upper-case the file\n"
                    "    tr a-z A-Z < !f > upper.out\n")
        self.ini = os.path.join(self.conf, "ox.ini")
        with open(self.ini, "w") as f:
            f.write("[Associations]\n*.txt: cp ! opened.out\n")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.conf, ignore_errors=True)

    def session(self):
        return oxe2e.Session(os.environ["OX_BINARY"],
                             args=[self.ini, "-l", self.dir, "-r", self.dir],
                             env={"SHELL": "/bin/sh"})

    def test_f2_entry_and_enter_on_an_associated_file(self):
        with self.session() as s:
            shows(s, lambda d: d.find("alpha.txt") >= 0 and d.waiting, "the panels")
            s.key("F2")
            d = shows(s, lambda d: d.find("User  Menu") >= 0, "the user menu")
            self.assertGreaterEqual(d.find("W Write a note"), 0, "\n".join(d.rows))
            s.key("w")
            oxe2e.poll("the note", file_holds(os.path.join(self.dir, "note.out"),
                                              "from the menu\n"))
            shows(s, lambda d: d.waiting and d.find("User  Menu") < 0, "the menu gone")
            # The cursor onto alpha.txt (after ".."), then the entry for that file.
            s.key("Home")
            s.key("Down")
            shows(s, lambda d: d.waiting, "the cursor moved")
            s.key("F2")
            shows(s, lambda d: d.find("User  Menu") >= 0, "the user menu again")
            s.key("u")
            oxe2e.poll("the upper-cased copy",
                       file_holds(os.path.join(self.dir, "upper.out"), "ALPHA\n"))
            shows(s, lambda d: d.waiting and d.find("User  Menu") < 0, "the menu gone")
            s.key("Return")
            oxe2e.poll("the association's copy",
                       file_holds(os.path.join(self.dir, "opened.out"), "alpha\n"))


if __name__ == "__main__":
    unittest.main()
