"""Changing archives in the real window with the real archivers: Shift+F7
makes a .tar.gz of two tagged files, Enter shows it, F5 adds a file to it,
F8 deletes a member, F5 extracts one to the other panel, and F4 edits a
member whose change is written back. What the archive holds afterwards is
read with tar."""

import os
import subprocess
import tempfile
import unittest

import oxe2e


def rows(d, left):
    return [row[1:39] if left else row[41:79] for row in d.rows[2:22]]


def row_of(d, name, left=True):
    for i, row in enumerate(rows(d, left)):
        if row.startswith(name):
            return i
    return -1


def members(archive):
    out = subprocess.run(["tar", "-tzf", archive], check=True, capture_output=True, text=True)
    return sorted(out.stdout.split())


class ArchiversTest(unittest.TestCase):
    def test_tar_gz_journey(self):
        fixture = os.path.realpath(tempfile.mkdtemp(prefix="ox-e2e-archivers-"))
        try:
            work = os.path.join(fixture, "work")
            out = os.path.join(fixture, "out")
            os.mkdir(work)
            os.mkdir(out)
            for name, text in (("new.txt", "added\n"), ("one.txt", "first\n"),
                               ("two.txt", "second\n")):
                with open(os.path.join(work, name), "w") as f:
                    f.write(text)
            # The editor appends a line to the file it is given.
            editor = os.path.join(fixture, "ed.sh")
            with open(editor, "w") as f:
                f.write('#!/bin/sh\necho edited >> "$1"\n')
            os.chmod(editor, 0o755)
            home = os.path.join(fixture, "home")
            os.makedirs(os.path.join(home, ".oxl"))
            with open(os.path.join(home, ".oxl", "ox.ini"), "w") as f:
                f.write("[General Options]\nEditor=%s\n" % editor)
            self.run_session(work, out, home)
        finally:
            subprocess.run(["rm", "-rf", fixture])

    def run_session(self, work, out, home):
        archive = os.path.join(work, "archive.tar.gz")
        with oxe2e.Session(os.environ["OX_BINARY"], args=["-l", work, "-r", out],
                           env={"HOME": home}) as s:
            s.wait_for_screen("the files", lambda d: row_of(d, "two.txt") >= 0)
            # Tag one.txt and two.txt; back on ".." so the name is "archive".
            s.key("Home", "Down", "Down", "Insert", "Insert", "Home")
            s.key("shift+F7")
            s.wait_for_screen("the compress dialog", lambda d: d.find("Archive Name:") >= 0)
            # TAR/GZIP is the last type of the second column.
            s.key("Tab", *["Down"] * 11, "Return")
            oxe2e.poll("the archive", lambda: os.path.exists(archive))
            s.wait_for_screen("the panels back",
                              lambda d: row_of(d, "archive.t") >= 0 and d.waiting)
            self.assertEqual(members(archive), ["one.txt", "two.txt"])

            # The right panel to work/, the archive entered on the left.
            s.key("Tab")
            s.type("cd %s" % work)
            s.key("Return")
            s.wait_for_screen("right in work", lambda d: row_of(d, "new.txt", left=False) >= 0)
            s.key("Tab")
            s.wait_for_screen("cursor on the archive", lambda d: row_of(d, "archive.t") >= 0)
            s.key("Home", "Down", "Return")
            s.wait_for_screen("the members", lambda d: row_of(d, "one.txt") >= 0
                              and row_of(d, "new.txt") < 0)
            # F5 from the right panel (cursor on new.txt) adds it.
            s.key("Tab", "Home", "Down", "Down", "F5")
            s.wait_for_screen("the add question", lambda d: d.find("Add") >= 0)
            s.key("Return")
            s.wait_for_screen("new.txt in the archive", lambda d: row_of(d, "new.txt") >= 0)
            self.assertEqual(members(archive), ["new.txt", "one.txt", "two.txt"])

            # F8 on one.txt in the archive (left: .., new.txt, one.txt, two.txt).
            s.key("Tab", "Home", "Down", "Down", "F8")
            s.wait_for_screen("the delete question", lambda d: d.find("Delete") >= 0)
            s.key("Return")
            s.wait_for_screen("one.txt gone", lambda d: row_of(d, "one.txt") < 0
                              and row_of(d, "two.txt") >= 0)
            self.assertEqual(members(archive), ["new.txt", "two.txt"])

            # F4 on new.txt: the editor appends a line, the member is updated.
            s.key("Home", "Down", "F4")
            oxe2e.poll("the edited member", lambda: subprocess.run(
                ["tar", "-xzOf", archive, "new.txt"], capture_output=True,
                text=True).stdout == "added\nedited\n")
            self.assertEqual(members(archive), ["new.txt", "two.txt"])
            s.wait_for_screen("the panels back", lambda d: row_of(d, "two.txt") >= 0)

            # F5 extracts two.txt to the right panel's directory.
            s.key("Tab")
            s.type("cd %s" % out)
            s.key("Return")
            s.wait_for_screen("right in out", lambda d: row_of(d, "new.txt", left=False) < 0)
            s.key("Tab", "Home", "Down", "Down", "F5")
            s.wait_for_screen("the extract dialog", lambda d: d.find("Extract") >= 0)
            s.key("Return")
            oxe2e.poll("two.txt extracted", lambda: os.path.exists(os.path.join(out, "two.txt")))
            with open(os.path.join(out, "two.txt")) as f:
                self.assertEqual(f.read(), "second\n")
            s.key("F10")
            s.confirm_quit()
            s.wait_exit()


if __name__ == "__main__":
    unittest.main()
