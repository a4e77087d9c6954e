"""Directory compare in the real window: Ctrl+K opens the dialog, Enter
tags the files that differ in both panels (the newer one, and those on one
side only), and the status lines count them."""

import os
import subprocess
import tempfile
import unittest

import oxe2e


def put(path, text, mtime):
    with open(path, "w") as f:
        f.write(text)
    os.utime(path, (mtime, mtime))


def left_row(d, name):
    for line in range(2, 22):
        if d.rows[line][1:1 + len(name)] == name:
            return line
    return -1


class CompareTest(unittest.TestCase):
    def test_ctrl_k_tags_the_differences_in_both_panels(self):
        root = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-compare-"))
        try:
            left = os.path.join(root, "left")
            right = os.path.join(root, "right")
            os.mkdir(left)
            os.mkdir(right)
            os.mkdir(os.path.join(left, "subdir"))
            put(os.path.join(left, "same.txt"), "s", 1000)
            put(os.path.join(right, "same.txt"), "s", 1000)
            put(os.path.join(left, "newer.txt"), "new", 2000)
            put(os.path.join(right, "newer.txt"), "old", 1000)
            put(os.path.join(left, "mine.txt"), "m", 1000)
            put(os.path.join(right, "yours.txt"), "yy", 1000)
            self.run_session(left, right)
        finally:
            subprocess.run(["rm", "-rf", root])

    def run_session(self, left, right):
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", left, "-r", right]) as s:
            s.wait_for_screen("both panels", lambda d: d.find(left) >= 0 and d.find(right) >= 0
                              and d.find("10Quit") >= 0)
            s.key("ctrl+k")
            s.wait_for_screen("the compare dialog",
                              lambda d: d.find(" Directory Compare ") >= 0
                              and d.find("Tag Unmatched") >= 0)
            s.key("Return")
            d = s.wait_for_screen(
                "tags on both sides",
                lambda d: d.find("4 bytes in 2 selected files") >= 0
                and d.find("2 bytes in 1 selected file") >= 0)
            self.assertLess(d.find(" Directory Compare "), 0)
            newer, same = left_row(d, "newer.txt"), left_row(d, "same.txt")
            self.assertGreater(newer, 0, "\n".join(d.rows))
            self.assertGreater(same, 0, "\n".join(d.rows))
            self.assertNotEqual(d.attr(1, newer), d.attr(1, same))
            s.key("F10")
            s.confirm_quit()


if __name__ == "__main__":
    unittest.main()
