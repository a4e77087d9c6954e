"""The editor in the real window: F4 on a file of the panel, typing,
marking with Shift and the cursor keys, cut and paste through the desktop
clipboard, F2 and F10; the file on disk holds the change and nothing else
(its line ends, its last line without one). And `ox -e` on its own."""

import os
import shutil
import tempfile
import unittest

import oxe2e

ORIGINAL = b"alpha beta\r\ngamma\r\ndelta"


def screen_shows(s, check, what):
    last = [None]

    def ready():
        d = s.dump()
        last[0] = d
        return d if check(d) and d.waiting else None
    try:
        return oxe2e.poll(what, ready, timeout=20, interval=0.1)
    except oxe2e.E2EError as e:
        raise oxe2e.E2EError("%s; screen:\n%s" % (e, "\n".join(last[0].rows if last[0] else [])))


class EditorTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-edit-"))
        self.path = os.path.join(self.dir, "notes.txt")
        with open(self.path, "wb") as f:
            f.write(ORIGINAL)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def read(self):
        with open(self.path, "rb") as f:
            return f.read()

    def test_f4_type_mark_cut_paste_save_and_leave(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.dir]) as s:
            screen_shows(s, lambda d: d.find("notes.txt") >= 0, "the panels")
            s.key("Home", "Down", "F4")
            d = screen_shows(s, lambda d: d.find("Edit: ") >= 0, "the editor")
            self.assertEqual(d.rows[0].rstrip(), "alpha beta")
            self.assertTrue(d.rows[d.lines - 1].startswith("1Help   2Save"))
            s.type("X")
            screen_shows(s, lambda d: d.rows[0].rstrip() == "Xalpha beta", "the typed X")
            s.key("shift+Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right",
                  "shift+Right")
            d = screen_shows(s, lambda d: d.attr(1, 0) == d.attr(6, 0) != d.attr(7, 0),
                             "alpha and its blank marked")
            self.assertNotEqual(d.attr(0, 0), d.attr(1, 0), "the X is not marked")
            s.key("F4")
            screen_shows(s, lambda d: d.rows[0].rstrip() == "Xbeta", "the cut")
            s.key("Down", "End", "shift+Insert")
            screen_shows(s, lambda d: d.rows[1].rstrip() == "gammaalpha", "the paste")
            s.key("F2")
            d = screen_shows(s, lambda d: "*" not in d.rows[d.lines - 2][34:40], "the save")
            self.assertEqual(self.read(), b"Xbeta\r\ngammaalpha \r\ndelta")
            s.key("F10")
            screen_shows(s, lambda d: d.find("Edit: ") < 0 and d.find("notes.txt") >= 0,
                         "the panels again")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())
        self.assertEqual(self.read(), b"Xbeta\r\ngammaalpha \r\ndelta")

    def test_ox_e_edits_one_file_and_exits(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-e", self.path]) as s:
            d = screen_shows(s, lambda d: d.find("Edit: ") >= 0, "the editor")
            self.assertEqual(d.rows[1].rstrip(), "gamma")
            s.key("ctrl+End")
            s.type("!")
            screen_shows(s, lambda d: d.rows[2].rstrip() == "delta!", "the typing")
            s.key("F10")
            screen_shows(s, lambda d: d.find("There are unsaved changes") >= 0, "the question")
            s.key("d")
            self.assertEqual(s.wait_exit(), 0, s.stderr())
        self.assertEqual(self.read(), ORIGINAL, "discarded: the file is as it was")


if __name__ == "__main__":
    unittest.main()
