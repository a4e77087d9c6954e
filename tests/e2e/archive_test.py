"""Archives in the real window: Enter on a .tar.gz shows its members, a
sub-directory is entered, and ".." leads back out to the directory holding
the archive with the cursor on the archive's file; -x names that
directory when the program ends inside the archive."""

import os
import subprocess
import tempfile
import unittest

import oxe2e


def screen_shows(s, check, what):
    return s.wait_for_screen(what, check, timeout=20)


def left_rows(d):
    return [row[1:39] for row in d.rows[2:22]]


def row_of(d, name):
    for i, row in enumerate(left_rows(d)):
        if row.startswith(name):
            return i
    return -1


def cursor_on(d, name):
    """The cursor bar is on the row of `name`: its colour differs from ".."'s."""
    r = row_of(d, name)
    return r >= 0 and d.attr(2, r + 2) != d.attr(2, row_of(d, "..") + 2)


class ArchiveTest(unittest.TestCase):
    def test_enter_and_leave_a_tar_gz(self):
        fixture = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-archive-"))
        try:
            tree = os.path.join(fixture, "tree")
            os.makedirs(os.path.join(tree, "docs"))
            with open(os.path.join(tree, "readme.txt"), "w") as f:
                f.write("hello\n")
            with open(os.path.join(tree, "docs", "notes.md"), "w") as f:
                f.write("n" * 3000)
            work = os.path.join(fixture, "work")
            os.mkdir(work)
            subprocess.run(["tar", "-czf", os.path.join(work, "pack.tar.gz"), "-C", tree, "."],
                           check=True)
            with open(os.path.join(work, "other.txt"), "w") as f:
                f.write("x")
            script = os.path.join(fixture, "cd.sh")
            self.run_session(work, script)
        finally:
            subprocess.run(["rm", "-rf", fixture])

    def run_session(self, work, script):
        with oxe2e.Session(os.environ["OX_BINARY"],
                           args=["-l", work, "-r", work, "-x", script]) as s:
            screen_shows(s, lambda d: row_of(d, "pack.tar.gz") >= 0, "the archive listed")
            s.key("End")  # the last name: after other.txt
            screen_shows(s, lambda d: cursor_on(d, "pack.tar.gz"), "cursor on the archive")
            s.key("Return")
            d = screen_shows(s, lambda d: row_of(d, "docs") >= 0 and row_of(d, "readme.txt") >= 0,
                             "the archive's members")
            self.assertLess(row_of(d, "other.txt"), 0)
            # Into a directory of the archive.
            s.key("Home", "Down", "Return")
            screen_shows(s, lambda d: row_of(d, "notes.md") >= 0 and row_of(d, "readme.txt") < 0,
                         "docs entered")
            # ".." back to the archive's top, the cursor on docs.
            s.key("Home", "Return")
            screen_shows(s, lambda d: row_of(d, "readme.txt") >= 0 and cursor_on(d, "docs"),
                         "back at the archive's top")
            # ".." out of the archive, the cursor on its file.
            s.key("Home", "Return")
            screen_shows(s, lambda d: row_of(d, "other.txt") >= 0 and cursor_on(d, "pack.tar.gz"),
                         "back in the directory holding the archive")
            # Inside again, then quit: the script names the holding directory.
            s.key("Return")
            screen_shows(s, lambda d: row_of(d, "readme.txt") >= 0, "inside again")
            s.key("F10")
            s.confirm_quit()
            s.wait_exit()
        with open(script, "rb") as f:
            text = f.read().decode()
        self.assertIn(work, text)
        self.assertNotIn("pack.tar.gz", text)


if __name__ == "__main__":
    unittest.main()
