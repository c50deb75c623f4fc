#!/usr/bin/env python3
"""Puts a page together from its shell, the program's script and its
WebAssembly: the WebAssembly as base64 in a data block ahead of the script (so
that the browser compiles it while it reads the rest, and the script's
parser never sees it), then a small script that starts its compilation, then
the program's script; and the shell itself, from which the page makes a copy
of itself.

    make_page.py SHELL SCRIPT WASM OUT
"""
import base64
import sys

shell, script, wasm, out = sys.argv[1:5]
with open(shell, encoding="utf-8") as f:
    page = f.read()
with open(script, encoding="utf-8") as f:
    code = f.read()
with open(wasm, "rb") as f:
    data = base64.b64encode(f.read()).decode("ascii")
assert "</script" not in code.lower().replace("<\\/script", ""), "the script would end early"
start = """<script id="pc-start">
// The program's WebAssembly, compiled once for every start of the program.
var PCWasm = (function () {
  "use strict";
  const text = document.getElementById("pc-wasm").textContent;
  const s = atob(text);
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return WebAssembly.compile(bytes);
})();
</script>"""
# The shell too, so that the page can make a copy of itself (a package for
# a learning platform, web/page/package.js): the page is exactly the shell
# with these blocks in place of its marker.
shell_data = base64.b64encode(page.encode("utf-8")).decode("ascii")
blocks = ('<script id="pc-wasm" type="application/octet-stream">' + data + "</script>\n" +
          '<script id="pc-shell" type="application/octet-stream">' + shell_data + "</script>\n" +
          start + '\n<script id="pc-code">\n' + code + "\n</script>")
marker = "{{{ SCRIPT }}}"
assert page.count(marker) == 1
with open(out, "w", encoding="utf-8") as f:
    f.write(page.replace(marker, blocks))
