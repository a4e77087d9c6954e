"""Quitting: F10 and the window's close button both end the program with
status 0; -x writes the change-directory script on the way out."""

import os
import subprocess
import tempfile
import unittest

import oxe2e


class CloseTest(unittest.TestCase):
    def test_close_button_quits_with_status_zero(self):
        with oxe2e.Session(os.environ["OX_BINARY"]) as s:
            r = subprocess.run([os.environ["OX_CLOSE_WINDOW"], s.window], env=s.env,
                               capture_output=True, text=True, timeout=20)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(s.confirm_quit(), 0, s.stderr())
            # Seen as F10 (then the Enter that answered the question).
            self.assertEqual([c for c, _ in s.key_log_lines()], ["10044", "d"])

    def test_f10_quits_and_writes_the_cd_script(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "cd.cmd")
            start = os.path.join(tmp, "start dir")
            os.mkdir(start)
            with oxe2e.Session(os.environ["OX_BINARY"], args=["-x", script, "-L", start]) as s:
                s.key("F10")
                self.assertEqual(s.confirm_quit(), 0, s.stderr())
            with open(script, "rb") as f:
                self.assertEqual(f.read(), b':\r\ncd "' + start.encode() + b'"\r\n')

    def test_without_display_one_line_error(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        r = subprocess.run([os.environ["OX_BINARY"]], env=env, capture_output=True, text=True,
                           timeout=20)
        self.assertNotEqual(r.returncode, 0)
        self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
        self.assertIn("DISPLAY", r.stderr)

    def test_command_line_errors_print_and_exit_one(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        for args, text in ((["-Q"], "Usage:\tox [ini_file]"), (["-v"], "No file specified\n")):
            with self.subTest(args=args):
                r = subprocess.run([os.environ["OX_BINARY"]] + args, env=env,
                                   capture_output=True, text=True, timeout=20)
                self.assertEqual(r.returncode, 1)
                self.assertTrue(r.stdout.startswith(text), r.stdout)


if __name__ == "__main__":
    unittest.main()
