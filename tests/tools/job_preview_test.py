#!/usr/bin/python3
"""scripts/job-preview: what it draws for each kind of job, and what it says
about a job it cannot draw."""
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/job-preview")
DPI = 144
MARGIN = round(0.1 * DPI)  # paper around what is printed


class JobPreviewTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def preview(self, job, *options):
        path = os.path.join(self.dir.name, "job.bin")
        with open(path, "wb") as f:
            f.write(job)
        out = os.path.join(self.dir.name, "job.png")
        run = subprocess.run([SCRIPT, path, out, *options], capture_output=True, text=True)
        image = Image.open(out).convert("L") if run.returncode == 0 else None
        return run, image

    def dark_box(self, image, below=255):
        """The box around every pixel darker than `below`: (left, top, right, bottom)."""
        return image.point(lambda v: 255 if v < below else 0).getbbox()

    def test_a_receipt_ends_in_a_dashed_cut_line_across_the_paper(self):
        run, image = self.preview(b"\x1b@AB\r\n\x1dV\x01")
        self.assertEqual(run.returncode, 0, run.stderr)
        # The text on the first line, the cut a line below it: a row of
        # dashes (grey, not black) from edge to edge.
        rows = [y for y in range(image.height) if sum(1 for x in range(image.width) if image.getpixel((x, y)) == 96) > image.width // 3]
        self.assertTrue(rows, "no cut line")
        cut = rows[0]
        self.assertGreater(cut, MARGIN + DPI // 6)
        row = [image.getpixel((x, cut)) == 96 for x in range(image.width)]
        dashes = sum(1 for a, b in zip(row, row[1:]) if b and not a)
        self.assertGreaterEqual(dashes, 3)
        text = self.dark_box(image.crop((0, 0, image.width, cut - 4)), below=96)
        self.assertIsNotNone(text, "no text above the cut")

    def test_bit_image_dots_stand_where_their_bits_say(self):
        # ESC * 0: one column of 8 pins at 72 dpi (9-pin), the top bit the top pin.
        pin = DPI / 72
        for data, top_pin in ((0x80, 0), (0x10, 3), (0x01, 7)):
            run, image = self.preview(b"\x1b@\x1b*\x00\x01\x00" + bytes([data]))
            self.assertEqual(run.returncode, 0, run.stderr)
            left, top, right, bottom = self.dark_box(image, below=128)
            self.assertAlmostEqual(top, MARGIN + top_pin * pin, delta=1.5, msg=hex(data))
            self.assertLessEqual(bottom - top, pin + 2, hex(data))
            self.assertAlmostEqual(left, MARGIN, delta=1.5, msg=hex(data))

    def test_a_raster_image_is_drawn_row_by_row(self):
        # GS v 0: one byte (8 dots) wide, two rows: the left half, then the right half.
        dot = DPI / 180
        run, image = self.preview(b"\x1b@\x1dv0\x00\x01\x00\x02\x00\xf0\x0f")
        self.assertEqual(run.returncode, 0, run.stderr)
        first = self.dark_box(image.crop((0, 0, image.width, MARGIN + round(dot))), below=128)
        self.assertIsNotNone(first)
        self.assertLess(first[2], MARGIN + 4 * dot + 2)  # the first row's dots end halfway
        left, top, right, bottom = self.dark_box(image, below=128)
        self.assertAlmostEqual(right, MARGIN + 8 * dot, delta=2)
        self.assertAlmostEqual(bottom, MARGIN + 2 * dot, delta=2)

    def test_says_in_words_what_is_wrong_with_its_input(self):
        missing = os.path.join(self.dir.name, "none.bin")
        json_file = os.path.join(self.dir.name, "sale.json")
        with open(json_file, "w") as f:
            f.write('{"transaksi": "cetaknota"}')
        empty = os.path.join(self.dir.name, "empty.bin")
        open(empty, "wb").close()
        short = os.path.join(self.dir.name, "short.bin")
        with open(short, "wb") as f:
            f.write(b"\x1b@\x1b*\x21\x05\x00\x01")  # five 24-pin columns announced, one byte there
        cases = [
            ([missing], "cannot read " + missing + ": No such file or directory"),
            ([json_file], "is a print request (JSON), not a printer job: render it first"),
            ([empty], "is empty: there is no printer job to draw"),
            ([short], "byte 2: ESC * (bit image of 5 columns) needs 20 bytes, the job ends after 6"),
            ([empty, "--code-page", "KLINGON"], 'the code page "KLINGON" is not known'),
        ]
        for args, said in cases:
            out = os.path.join(self.dir.name, "out.png")
            run = subprocess.run([SCRIPT, args[0], out, *args[1:]], capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0, args)
            self.assertIn(said, run.stderr, args)
            self.assertNotIn("Traceback", run.stderr, args)
            self.assertFalse(os.path.exists(out), args)

    def test_an_unknown_command_is_named_with_its_place_and_the_rest_is_drawn(self):
        run, image = self.preview(b"\x1b@\x1b\x28AB\r\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("byte 2: ESC 40 (0x28) is not understood", run.stderr)
        self.assertIsNotNone(self.dark_box(image, below=128))


if __name__ == "__main__":
    unittest.main(verbosity=2)
