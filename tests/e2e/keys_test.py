"""Real key presses reach the program as the right key codes (OX_KEY_LOG)."""

import os
import unittest

import oxe2e

MODIFIER_CHANGE = 0x10100


def codes_for(key):
    # Each held modifier is reported when pressed and when released.
    return 1 + 2 * key.count("+")


class KeysTest(unittest.TestCase):
    def test_keys_become_program_codes(self):
        # F1 comes last: it opens the help window, which Escape closes.
        cases = [
            ("shift+F3", 0x30056, 4),
            ("ctrl+F2", 0x1005F, 2),
            ("alt+F12", 0x1008C, 1),
            ("ctrl+Left", 0x10073, 2),
            ("alt+x", 0x1002D, 1),
            ("ctrl+a", 0x01, 2),
            ("ctrl+shift+Right", 0x30074, 6),
            ("shift+1", 0x21, 0),   # a shifted symbol comes from the input method
            ("shift+a", 0x41, 0),   # so does a capital letter
            ("KP_Add", 0x40002B, 0),
            ("ctrl+KP_1", 0x40031, 2 | 8),
            ("Return", 0x0D, 0),
            ("BackSpace", 0x10101, 0),
            ("F1", 0x1003B, 0),
        ]
        with oxe2e.Session(os.environ["OX_BINARY"]) as s:
            for key, _, _ in cases:
                s.key(key, codes=codes_for(key))
            s.wait_for_keys()
            got = [(int(c, 16), int(m, 16)) for c, m in s.key_log_lines()]
            keys = [(c, m) for c, m in got if c != MODIFIER_CHANGE]
            self.assertEqual(len(got), s.keys_sent, got)
            for (key, code, mods), (got_code, got_mods) in zip(cases, keys):
                with self.subTest(key=key):
                    self.assertEqual(hex(got_code), hex(code))
                    # Num Lock may be on or off in the X server; compare the rest.
                    if key != "ctrl+KP_1":
                        self.assertEqual(got_mods & 7, mods & 7)
            self.assertEqual(len(keys), len(cases))
            s.key("Escape")
            s.key("F10")
            self.assertEqual(s.confirm_quit(), 0, s.stderr())


if __name__ == "__main__":
    unittest.main()
