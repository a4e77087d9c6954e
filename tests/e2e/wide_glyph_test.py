"""A double-width (CJK) character stays in its own cell: the cells after it
are drawn at exactly the same pixels as on a line without it."""

import unittest

import oxe2e

BLUE = (0, 0, 0x7F)  # palette entry 1 as 8 bits per channel


def cell(rows, cw, ch, column, line):
    return [tuple(rows[y][column * cw:(column + 1) * cw]) for y in range(line * ch, (line + 1) * ch)]


def has_ink(pixels):
    return any(p != BLUE for row in pixels for p in row)


class WideGlyphTest(unittest.TestCase):
    def test_cells_after_a_wide_glyph_keep_their_columns(self):
        # Line 0 has the wide character in cell 2; line 1 an ordinary one.
        with oxe2e.PaintCells("AB\u4e2dCDEFGH|", "ABxCDEFGH|") as p:
            cw, ch = p.cw, p.ch
            self.assertGreater(cw, 0)

            def painted():
                shot = p.screenshot()
                if not shot or shot[1] < 2 * ch or shot[0] < 11 * cw:
                    return None
                rows = shot[2]
                # Drawn once the last cell of line 1 shows its glyph.
                return rows if has_ink(cell(rows, cw, ch, 9, 1)) else None
            rows = oxe2e.poll("the window to show both lines", painted)
            # Background attribute 0x1F is palette entry 1: (0, 0, 0x7FFF).
            self.assertFalse(has_ink(cell(rows, cw, ch, 30, 5)), "blank cell not plain blue")
            self.assertTrue(has_ink(cell(rows, cw, ch, 2, 0)), "wide glyph not drawn")
            for column in range(3, 11):
                with self.subTest(column=column):
                    self.assertEqual(cell(rows, cw, ch, column, 0), cell(rows, cw, ch, column, 1))
            # Nothing of the wide glyph spills into its neighbours.
            self.assertEqual(cell(rows, cw, ch, 1, 0), cell(rows, cw, ch, 1, 1))


if __name__ == "__main__":
    unittest.main()
