// How long each page takes to show its first menu in Chromium, from disk and
// from a local web server, and how large it is (plain and gzip -9). A
// measurement, not a test: `node tests/web/load_time.js [RUNS]` after
// `scripts/web.sh build` (WEB_BUILD_DIR names another build folder).
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");
const { chromium } = require("playwright-core");

const buildDir = path.resolve(process.env.WEB_BUILD_DIR || path.join(__dirname, "../../build-web"));
const runs = Number(process.argv[2] || 5);
const FIRST = { lisorama: "taper W", soniverb: "2.  Démonstration" };

const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];

(async () => {
  const server = http.createServer((request, response) => {
    const file = path.join(buildDir, path.basename(new URL(request.url, "http://x").pathname));
    if (!fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-dev-shm-usage"],
  });
  for (const name of Object.keys(FIRST)) {
    const file = path.join(buildDir, name + ".html");
    const bytes = fs.readFileSync(file);
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    const times = { disk: [], server: [] };
    for (let i = 0; i < runs; i++) {
      for (const [where, url] of [["disk", "file://" + file], ["server", base + name + ".html"]]) {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(url, { waitUntil: "commit" });
        await page.waitForFunction(
          (t) => window.pcScreen && window.pcScreen.rows().some((l) => l.includes(t)), FIRST[name],
          { polling: 10, timeout: 60000 });
        times[where].push(await page.evaluate(() => performance.now()));
        await context.close();
      }
    }
    console.log(`${name}.html: ${(bytes.length / 1e6).toFixed(2)} MB, gzip -9 ${(gz / 1e6).toFixed(2)} MB; ` +
                `first menu from disk ${Math.round(median(times.disk))} ms, ` +
                `from a local server ${Math.round(median(times.server))} ms (median of ${runs})`);
  }
  await browser.close();
  server.close();
})();
