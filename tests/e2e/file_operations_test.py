"""File operations in the real window: tag two files and copy them with F5
into the other panel; delete a non-empty directory with F8 and the typed
YES; Esc during the copy of a large file leaves no partial file behind."""

import os
import shutil
import tempfile
import unittest

import oxe2e


def screen_shows(s, check, what, timeout=30):
    last = [None]

    def ready():
        d = s.dump()
        last[0] = d
        return d if check(d) and d.waiting else None
    try:
        return oxe2e.poll(what, ready, timeout=timeout, interval=0.1)
    except oxe2e.E2EError as e:
        raise oxe2e.E2EError("%s; screen:\n%s" % (e, "\n".join(last[0].rows if last[0] else [])))


def right_panel(d):
    return "\n".join(row[40:] for row in d.rows[1:22])


def left_panel(d):
    return "\n".join(row[:40] for row in d.rows[1:22])


class FileOperationsTest(unittest.TestCase):
    HUGE = 16 << 30  # sparse: costs nothing until it is copied

    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-files-"))
        self.left = os.path.join(self.dir, "left")
        self.right = os.path.join(self.dir, "right")
        os.mkdir(self.left)
        os.mkdir(self.right)
        for name, text in (("a.txt", "first"), ("b.txt", "second")):
            with open(os.path.join(self.left, name), "w") as f:
                f.write(text)
        os.mkdir(os.path.join(self.left, "sub"))
        with open(os.path.join(self.left, "sub", "inner"), "w") as f:
            f.write("inner")
        with open(os.path.join(self.left, "huge.img"), "wb") as f:
            f.truncate(self.HUGE)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_copy_delete_and_cancel(self):
        with oxe2e.Session(os.environ["OX_BINARY"],
                           args=["-l", self.left, "-r", self.right]) as s:
            screen_shows(s, lambda d: "huge.img" in left_panel(d), "the panels")
            # ".." sub a.txt b.txt huge.img: tag the two text files.
            s.key("Home", "Down", "Down", "Insert", "Insert", "F5")
            d = screen_shows(s, lambda d: d.find("Copy 2 files to") >= 0, "the copy dialog")
            self.assertGreaterEqual(d.find(self.right), 0)
            s.key("Return")
            screen_shows(s, lambda d: "a.txt" in right_panel(d) and "b.txt" in right_panel(d),
                         "the copies in the other panel")
            for name, text in (("a.txt", "first"), ("b.txt", "second")):
                with open(os.path.join(self.right, name)) as f:
                    self.assertEqual(f.read(), text)

            # F8 on the non-empty directory: OK, then the typed YES.
            s.key("Home", "Down", "F8")
            screen_shows(s, lambda d: d.find("Do you wish to delete") >= 0, "the delete dialog")
            s.key("Return")
            screen_shows(s, lambda d: d.find('Type "YES"') >= 0, "the tree question")
            s.type("YES")
            s.key("Return")
            screen_shows(s, lambda d: "sub" not in left_panel(d), "the directory gone")
            self.assertFalse(os.path.exists(os.path.join(self.left, "sub")))

            # Esc while the big file is being copied.
            s.key("End", "F5")
            screen_shows(s, lambda d: d.find('Copy "huge.img" to') >= 0, "the copy dialog")
            s.key("Return")
            d = oxe2e.poll("the progress window",
                           lambda: (lambda d: d if d.find("Copying") >= 0 else None)(s.dump()),
                           timeout=30, interval=0.1)
            self.assertGreaterEqual(d.find("huge.img"), 0)
            s.key("Escape")
            screen_shows(s, lambda d: d.find("Copying") < 0, "the copy stopped", timeout=60)
            self.assertEqual(sorted(os.listdir(self.right)), ["a.txt", "b.txt"])
            self.assertEqual(os.path.getsize(os.path.join(self.left, "huge.img")), self.HUGE)
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())


if __name__ == "__main__":
    unittest.main()
