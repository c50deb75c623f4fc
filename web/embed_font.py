#!/usr/bin/env python3
"""Writes a font file into a script the page carries: Module.pcFont = "<base64>"."""
import base64
import sys

font, out = sys.argv[1], sys.argv[2]
with open(font, "rb") as f:
    data = base64.b64encode(f.read()).decode("ascii")
with open(out, "w", encoding="ascii") as f:
    f.write('Module["pcFont"] = "%s";\n' % data)
