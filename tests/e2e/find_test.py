"""File find in the real window: Alt+F7, a name mask and a text, the results
list filling, and GoTo putting the panel's cursor on the file found; the
replace in the results with its question and totals, and Delete."""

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


def search(s, mask, text):
    """Alt+F7 from the panels, the mask and the text, Find."""
    screen_shows(s, lambda d: d.find("top.txt") >= 0, "the panels")
    s.key("alt+F7")
    screen_shows(s, lambda d: d.find(" File Find ") >= 0, "the find dialog")
    s.key("BackSpace")
    s.type(mask)
    s.key("alt+r")  # not from the root: from the panel's directory
    s.key("alt+t")
    s.type(text)
    s.key("Return")


class FindTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-find-"))
        os.makedirs(os.path.join(self.dir, "src", "deep"))
        for name, text in (("src/deep/one.txt", "a needle here\n"),
                           ("src/two.txt", "nothing\n"),
                           ("src/three.log", "a needle too\n"),
                           ("top.txt", "no\n")):
            with open(os.path.join(self.dir, name), "w") as f:
                f.write(text)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_find_by_mask_and_text_then_go_to_the_file(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.dir]) as s:
            search(s, "*.txt", "needle")
            found = os.path.join(self.dir, "src", "deep", "one.txt")
            d = screen_shows(s, lambda d: d.find(found) >= 0 and d.find("Searching...") < 0,
                             "the result")
            self.assertLess(d.find("two.txt"), 0)
            self.assertLess(d.find("three.log"), 0)
            self.assertLess(d.find(os.path.join(self.dir, "top.txt")), 0)
            # Find put the focus on the list: Enter is GoTo.
            s.key("Return")
            d = screen_shows(s, lambda d: d.find(" File Find ") < 0 and d.find("one.txt") >= 0,
                             "the panel in the result's directory")
            self.assertTrue(any(os.path.join(self.dir, "src", "deep") in row for row in d.rows[:1]),
                            d.rows[0])
            row = next(i for i, r in enumerate(d.rows) if r.startswith("\u2551one.txt"))
            column = 1
            self.assertNotEqual(d.attr(column, row), d.attr(column, row + 1),
                                "the cursor is on one.txt")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())

    def test_replace_in_the_results_then_delete_one(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.dir]) as s:
            search(s, "*", "needle")
            one = os.path.join(self.dir, "src", "deep", "one.txt")
            three = os.path.join(self.dir, "src", "three.log")
            screen_shows(s, lambda d: d.find(one) >= 0 and d.find(three) >= 0
                         and d.find("Searching...") < 0, "both results")
            s.key("ctrl+r")
            screen_shows(s, lambda d: d.find("Replace with:") >= 0, "the replace dialog")
            s.type("pin")
            s.key("Return")
            d = screen_shows(s, lambda d: d.find("Are you sure you want to replace") >= 0,
                             "the question")
            self.assertGreaterEqual(d.find("in 2 files"), 0)
            s.key("Return")
            screen_shows(s, lambda d: d.find("Replaced 2 occurances in 2 files") >= 0, "the totals")
            s.key("Return")
            with open(one) as f:
                self.assertEqual(f.read(), "a pin here\n")
            with open(three) as f:
                self.assertEqual(f.read(), "a pin too\n")
            self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "src"))),
                             ["deep", "three.log", "two.txt"])
            screen_shows(s, lambda d: d.find(" File Find ") >= 0, "the list again")
            s.key("F8")
            d = screen_shows(s, lambda d: d.find("Do you wish to delete") >= 0, "the question")
            s.key("Return")
            # The highlighted result goes, the other stays, on disk and in the list.
            gone = oxe2e.poll("a file deleted", lambda: [p for p in (one, three)
                                                          if not os.path.exists(p)], timeout=10)
            self.assertEqual(len(gone), 1)
            kept = three if gone[0] == one else one
            screen_shows(s, lambda d: d.find(" File Find ") >= 0 and d.find(gone[0]) < 0
                         and d.find(kept) >= 0, "the list without it")
            s.key("Escape")
            screen_shows(s, lambda d: d.find(" File Find ") < 0, "the panels again")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())


if __name__ == "__main__":
    unittest.main()
