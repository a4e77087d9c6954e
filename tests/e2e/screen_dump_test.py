"""The screen dump that SIGUSR1 writes: its layout and what it says."""

import os
import unittest

import oxe2e


class ScreenDumpTest(unittest.TestCase):
    def test_dump_layout_on_the_panel_screen(self):
        with oxe2e.Session(os.environ["OX_BINARY"]) as s:
            d = s.wait_for_keys(0)
            lines = d.raw.split("\n")
            self.assertEqual(lines[0], "size 80 25")
            self.assertRegex(lines[1], r"^cursor \d+ \d+ \d+$")
            self.assertEqual(lines[2], "keys 0 1")
            self.assertEqual(lines[3], "text")
            self.assertEqual(lines[29], "attr")
            self.assertEqual(lines[55:], [""], "nothing after the attribute lines")
            for row in d.rows:
                self.assertEqual(len(row), 80, repr(row))
            for row in d.attrs:
                self.assertRegex(row, r"^[0-9a-f]{160}$")
            # Both panel frames, the command line with the cursor after its
            # prompt, and the key bar on the last line.
            self.assertEqual((d.rows[0][0], d.rows[0][39], d.rows[0][40], d.rows[0][79]),
                             ("╔", "╗", "╔", "╗"), d.raw)
            prompt = d.rows[23].rstrip()
            self.assertTrue(prompt.endswith(">"), d.raw)
            self.assertEqual(d.cursor, (len(prompt), 23))
            self.assertTrue(d.rows[24].startswith("1Help"), d.raw)
            self.assertIn("10Quit", d.rows[24])
            # Key numbers and their labels differ in colour; the frame has the
            # panel colour on the whole top line corner to corner.
            self.assertNotEqual(d.attr(0, 24), d.attr(1, 24))
            self.assertEqual(d.attr(0, 0), d.attr(39, 0))
            # The window names the active panel's directory (ox starts in HOME).
            # The title reaches the window through the GTK thread: poll for it.
            title = "OX/L: " + os.path.realpath(s.home)
            oxe2e.poll("the window title",
                       lambda: s.xdotool("getwindowname", s.window).strip() == title)
            # No temporary file is left beside the dump.
            self.assertEqual([n for n in os.listdir(os.path.dirname(s.dump_path))
                              if n.startswith("screen.dump.")], [])

            # The counter follows the keys the program has taken.
            s.key("a", "b", "Escape")
            d = s.wait_for_keys()
            self.assertEqual((d.keys, d.waiting), (3, True))
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())


if __name__ == "__main__":
    unittest.main()
