"""File operations in the real window: tag two files and copy them with F5
into the other panel; delete a non-empty directory with F8 and the typed
YES; Esc during the copy of a large file leaves no partial file behind.
The large file is a few megabytes whose reads are slowed down inside ox
(OX_SLOW_READS, a preloaded library), so the copy really takes seconds."""

import hashlib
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
    # Read 64 KiB per 20 ms: about ten seconds for the whole file.
    HUGE = 32 << 20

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
        self.huge = os.path.join(self.left, "huge.img")
        with open(self.huge, "wb") as f:
            f.write(os.urandom(self.HUGE))
        self.huge_digest = self.digest(self.huge)

    @staticmethod
    def digest(path):
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_copy_delete_and_cancel(self):
        with oxe2e.Session(os.environ["OX_BINARY"],
                           args=["-l", self.left, "-r", self.right],
                           env={"LD_PRELOAD": os.environ["OX_SLOW_READS"],
                                "OX_E2E_SLOW_FILE": self.huge}) as s:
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
            # The window: verb, source, "to", destination, a partly filled
            # bar and the times once some bytes went.
            d = oxe2e.poll("the progress window",
                           lambda: (lambda d: d if d.find("Copying") >= 0
                                    and d.find("ETA: ") >= 0 else None)(s.dump()),
                           timeout=30, interval=0.1)
            text = "\n".join(d.rows)
            self.assertIn(self.huge, text)
            self.assertIn(os.path.join(self.right, "huge.img"), text)
            self.assertRegex(text, r"\bto\b")
            self.assertRegex(text, r"Time: [\d:]+  BPS: \d+  ETA: [\d:]+")
            self.assertIn("\u2588", text)
            self.assertIn("\u2591", text)
            s.key("Escape")
            screen_shows(s, lambda d: d.find("Copying") < 0, "the copy stopped", timeout=60)
            # Stopped part way: no partial copy, not even under a temporary
            # name, and the source as it was.
            self.assertEqual(sorted(os.listdir(self.right)), ["a.txt", "b.txt"])
            self.assertEqual(self.digest(self.huge), self.huge_digest)
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())


class MoveAcrossFileSystemsTest(unittest.TestCase):
    """F6 of a tree to another file system: the rename fails there, so the
    tree is copied (links as links, times and modes kept) and the source
    removed only afterwards."""

    OTHER = "/dev/shm"

    def setUp(self):
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-move-"))
        if not os.path.isdir(self.OTHER) or \
                os.stat(self.OTHER).st_dev == os.stat(self.dir).st_dev:
            shutil.rmtree(self.dir)
            self.skipTest("no second file system at %s" % self.OTHER)
        self.other = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-move-", dir=self.OTHER))
        tree = os.path.join(self.dir, "tree")
        os.makedirs(os.path.join(tree, "sub"))
        with open(os.path.join(tree, "top.txt"), "w") as f:
            f.write("top")
        with open(os.path.join(tree, "sub", "inner"), "w") as f:
            f.write("inner")
        os.chmod(os.path.join(tree, "sub", "inner"), 0o640)
        os.utime(os.path.join(tree, "top.txt"), (1000000000, 1000000000))
        os.symlink("top.txt", os.path.join(tree, "link"))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.other, ignore_errors=True)

    def test_f6_moves_a_tree_to_another_file_system(self):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", self.dir, "-r", self.other]) as s:
            screen_shows(s, lambda d: "tree" in left_panel(d), "the panels")
            s.key("Home", "Down", "F6")
            screen_shows(s, lambda d: d.find('Move "tree" to') >= 0, "the move dialog")
            s.key("Return")
            screen_shows(s, lambda d: "tree" in right_panel(d) and "tree" not in left_panel(d),
                         "the tree in the other panel")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())
        moved = os.path.join(self.other, "tree")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "tree")))
        self.assertEqual(sorted(os.listdir(moved)), ["link", "sub", "top.txt"])
        with open(os.path.join(moved, "sub", "inner")) as f:
            self.assertEqual(f.read(), "inner")
        self.assertEqual(os.stat(os.path.join(moved, "sub", "inner")).st_mode & 0o777, 0o640)
        self.assertEqual(os.stat(os.path.join(moved, "top.txt")).st_mtime, 1000000000)
        self.assertEqual(os.readlink(os.path.join(moved, "link")), "top.txt")


if __name__ == "__main__":
    unittest.main()
