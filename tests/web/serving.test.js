// scripts/web.sh serves the site only: the two pages, the start page and its
// examples, on the loopback address unless HOST says otherwise; never the
// build folder's own files (its cache, its compile commands).
//
// Run by tests/web/run.sh after the pages are built.
"use strict";
const assert = require("node:assert/strict");
const http = require("node:http");
const net = require("node:net");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { test } = require("node:test");
const { buildDir } = require("./browser.js");

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// The status of a request for the path exactly as written.
function rawStatus(port, requestPath) {
  return new Promise((resolve, reject) => {
    http.get({ host: "127.0.0.1", port, path: requestPath }, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on("error", reject);
  });
}

test("web.sh serves only the pages and their examples, on 127.0.0.1", async () => {
  const port = await freePort();
  const script = path.join(__dirname, "../../scripts/web.sh");
  const server = spawn(script, ["serve"], {
    env: { ...process.env, PORT: String(port), WEB_BUILD_DIR: buildDir, HOST: "", PYTHONUNBUFFERED: "1" },
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  let said = "";
  server.stdout.on("data", (d) => (said += d));
  server.stderr.on("data", (d) => (said += d));
  try {
    const base = `http://127.0.0.1:${port}/`;
    const deadline = Date.now() + 120000;
    for (;;) {
      try {
        await fetch(base);
        break;
      } catch (err) {
        if (server.exitCode !== null || Date.now() > deadline)
          throw new Error("web.sh did not serve:\n" + said);
        await new Promise((r) => setTimeout(r, 200));
      }
    }
    assert.match(said, new RegExp(`Serving HTTP on 127\\.0\\.0\\.1 port ${port}`));
    for (const name of ["", "index.html", "lisorama.html", "soniverb.html",
                        "exemples/le-marche.txt", "exemples/marche.txt"]) {
      const r = await fetch(base + name);
      assert.equal(r.status, 200, name);
    }
    for (const name of ["CMakeCache.txt", "compile_commands.json", "Makefile",
                        "site/lisorama.html", "CMakeFiles/"]) {
      const r = await fetch(base + name);
      assert.equal(r.status, 404, name);
    }
    // Paths that climb out of the site, sent as they are (fetch would
    // resolve their dots before asking).
    for (const name of ["/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/exemples/../../CMakeCache.txt",
                        "/..%2fCMakeCache.txt", "/%2e%2e%2fCMakeCache.txt"])
      assert.equal(await rawStatus(port, name), 404, name);
    assert.equal(await rawStatus(port, "/exemples/../lisorama.html"), 200);
  } finally {
    try { process.kill(-server.pid, "SIGTERM"); } catch (err) { /* already ended */ }
  }
});
