"""The viewer in the real window: F3 on a file of the panel, paging, the end,
a search, the hex dump, and back to the panels; and `ox -v` on its own."""

import os
import shutil
import tempfile
import unittest

import oxe2e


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


class ViewerTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-view-"))
        self.path = os.path.join(self.dir, "log.txt")
        with open(self.path, "w") as f:
            for i in range(1, 201):
                f.write("line %d\n" % i)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_f3_pages_searches_hex_and_back(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.dir]) as s:
            screen_shows(s, lambda d: d.find("log.txt") >= 0, "the panels")
            s.key("Home", "Down", "F3")
            d = screen_shows(s, lambda d: d.find("View: " + self.path) >= 0, "the viewer")
            self.assertEqual(d.rows[0].rstrip(), "line 1")
            self.assertTrue(d.rows[d.lines - 1].startswith("1Help"))
            s.key("Next")
            d = screen_shows(s, lambda d: d.rows[0].rstrip() == "line 24", "a page down")
            s.key("End")
            d = screen_shows(s, lambda d: d.rows[0].rstrip() == "line 178", "the end")
            self.assertEqual(d.rows[22].rstrip(), "line 200")
            s.key("Home", "F7")
            screen_shows(s, lambda d: d.find("Search for:") >= 0, "the search dialog")
            s.type("line 150")
            s.key("Return")
            d = screen_shows(s, lambda d: d.rows[0].rstrip() == "line 150", "the hit on top")
            text = d.attr(0, 1)
            self.assertEqual(d.attr(0, 0), (text >> 4) | ((text & 15) << 4), "hit highlighted")
            s.key("F4")
            d = screen_shows(s, lambda d: d.rows[0].startswith("00000"), "the hex dump")
            self.assertIn("\u2502", d.rows[0])
            self.assertIn("4ASCII", d.rows[d.lines - 1])
            s.key("Escape")
            d = screen_shows(s, lambda d: d.find("View: ") < 0 and d.find("log.txt") >= 0,
                             "the panels again")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())

    def test_ox_v_views_one_file_and_exits(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-v", self.path]) as s:
            d = screen_shows(s, lambda d: d.find("View: " + self.path) >= 0, "the viewer")
            self.assertEqual(d.rows[0].rstrip(), "line 1")
            s.key("Escape")
            self.assertEqual(s.wait_exit(), 0, s.stderr())


if __name__ == "__main__":
    unittest.main()
