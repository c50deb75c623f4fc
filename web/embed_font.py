#!/usr/bin/env python3
"""Cuts a font down to the characters of the PC's screen (code page 437) with
pyftsubset and writes it into a script the page carries:
PCFonts["<name>"] = "<base64>".

    embed_font.py PYFTSUBSET FONT NAME OUT
"""
import base64
import os
import subprocess
import sys
import tempfile

# Code page 437's glyphs: the pictures of 0x01-0x1F and 0x7F, the rest as
# Python's codec has them.
LOW = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
assert len(LOW) == 31


def screen_characters():
    chars = set(LOW) | {"⌂"}
    chars |= set(bytes(range(0x20, 0x7F)).decode("cp437"))
    chars |= set(bytes(range(0x80, 0x100)).decode("cp437"))
    # The typographic quotes and ellipsis the page's texts use.
    chars |= set("’‘“”…«»")
    return sorted(ord(c) for c in chars)


def main():
    pyftsubset, font, name, out = sys.argv[1:5]
    unicodes = ",".join("U+%04X" % u for u in screen_characters())
    with tempfile.TemporaryDirectory() as folder:
        cut = os.path.join(folder, "cut.font")
        subprocess.run([pyftsubset, font, "--unicodes=" + unicodes, "--output-file=" + cut,
                        "--no-hinting", "--desubroutinize", "--drop-tables+=GSUB,GPOS,GDEF,kern,FFTM",
                        "--name-IDs=*", "--notdef-outline"], check=True)
        with open(cut, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
    with open(out, "w", encoding="ascii") as f:
        f.write('var PCFonts = typeof PCFonts === "object" ? PCFonts : {};\n')
        f.write('PCFonts["%s"] = "%s";\n' % (name, data))


main()
