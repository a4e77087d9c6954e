"""Mouse text selection in the real window: a drag over two lines selects a
rectangle of cells, its release puts the text on the CLIPBOARD, and reading
the CLIPBOARD back gives it with a line feed after each line."""

import unittest

import oxe2e


class MouseSelectionTest(unittest.TestCase):
    def test_drag_copies_the_rectangle_to_the_clipboard(self):
        with oxe2e.PaintCells("Hello world", "second line", "third") as p:
            cw, ch = p.cw, p.ch
            # From the middle of cell (2, 0) to the middle of cell (6, 1).
            p.xdotool("mousemove", "--window", p.window, 2 * cw + cw // 2, ch // 2)
            p.xdotool("mousedown", 1)
            p.xdotool("mousemove", "--window", p.window, 4 * cw + cw // 2, ch + ch // 2)
            p.xdotool("mousemove", "--window", p.window, 6 * cw + cw // 2, ch + ch // 2)
            p.xdotool("mouseup", 1)

            def pasted():
                line = p.command("paste")
                self.assertTrue(line.startswith("clipboard "), line)
                return line[len("clipboard "):].rstrip("\n") or None
            self.assertEqual(oxe2e.poll("the selection on the clipboard", pasted),
                             "llo w\\ncond \\n")


if __name__ == "__main__":
    unittest.main()
