"""The screen dump that SIGUSR1 writes: its layout and what it says."""

import os
import re
import unittest

import oxe2e


class ScreenDumpTest(unittest.TestCase):
    def test_dump_layout_and_start_screen(self):
        with oxe2e.Session(os.environ["OX_BINARY"]) as s:
            d = s.wait_for_keys(0)
            lines = d.raw.split("\n")
            self.assertEqual(lines[0], "size 80 25")
            self.assertRegex(lines[1], r"^cursor \d+ \d+ \d+$")
            self.assertEqual(lines[2], "keys 0 1")
            self.assertEqual(lines[3], "text")
            self.assertEqual(lines[29], "attr")
            for row in d.rows:
                self.assertEqual(len(row), 80, repr(row))
            for row in d.attrs:
                self.assertRegex(row, r"^[0-9A-Fa-f]{160}$")
            title = d.find("Oxnav/L V2.50-dev")
            self.assertGreaterEqual(title, 0, d.raw)
            self.assertGreater(d.find("F10"), title)
            column = d.rows[title].index("O")
            self.assertEqual(d.attr(column, title), d.attr(0, 0))

            # The counter follows the keys the program has taken.
            s.key("a", "b", "Escape")
            d = s.wait_for_keys()
            self.assertEqual((d.keys, d.waiting), (3, True))
            s.key("F10")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
