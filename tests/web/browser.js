// What the browser tests share: Chromium started once per test file, a page
// opened with its print dialog counted and its errors collected, the screen
// read back through window.pcScreen, and waits on its rows.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { before, after } = require("node:test");
const { chromium } = require("playwright-core");

const buildDir =
  path.resolve(process.env.WEB_BUILD_DIR || path.join(__dirname, "../../build-web"));
const pageUrl = (name) => "file://" + path.join(buildDir, name + ".html");
const WAIT_MS = 30000;

// Starts Chromium before the file's tests and closes it after them; the
// returned function gives the browser. extraArgs go to Chromium's command
// line (a fake microphone, say).
function useBrowser(extraArgs = []) {
  let browser;
  before(async () => {
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      // No sandbox as root (CI), and no reliance on a small /dev/shm in containers.
      args: ["--no-sandbox", "--disable-dev-shm-usage",
             "--autoplay-policy=no-user-gesture-required", ...extraArgs],
    });
  });
  after(async () => {
    if (browser) await browser.close();
  });
  return () => browser;
}

// The page from disk, or from the address given: in a new browser context
// (with options added to its settings), or in the context given; init runs
// in the page before its own scripts.
async function openPage(browser, name, address = pageUrl(name),
                        { context = null, options = {}, init = null } = {}) {
  const ctx = context || await browser.newContext({ viewport: { width: 1100, height: 760 },
                                                    acceptDownloads: true, ...options });
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // The print dialog would wait for a person: the page's calls are counted.
  await page.addInitScript(() => {
    window.printDialogs = 0;
    window.print = () => { window.printDialogs += 1; };
  });
  if (init) await page.addInitScript(init);
  await page.goto(address);
  return { page, context: ctx, errors };
}

const rows = (page) => page.evaluate(() => window.pcScreen.rows());

// Waits until a row (1 to 25) holds the text, trailing spaces aside, or any
// row contains it (row 0); fails with the screen.
async function waitFor(page, text, row = 0) {
  try {
    await page.waitForFunction(
      ([t, r]) => {
        if (!window.pcScreen) return false;
        const all = window.pcScreen.rows();
        return r ? all[r - 1].trimEnd() === t : all.some((line) => line.includes(t));
      },
      [text, row], { timeout: WAIT_MS, polling: 50 });
  } catch (err) {
    throw new Error(`"${text}" never showed${row ? " on row " + row : ""}:\n` +
                    (await rows(page).catch(() => ["(no screen)"])).join("\n"));
  }
}

// Waits until some row starts with the text; fails with the screen.
async function waitForRowStart(page, text) {
  try {
    await page.waitForFunction((t) => window.pcScreen.rows().some((line) => line.startsWith(t)),
                               text, { timeout: WAIT_MS, polling: 50 });
  } catch (err) {
    throw new Error(`no row started with "${text}":\n` +
                    (await rows(page).catch(() => ["(no screen)"])).join("\n"));
  }
}

async function waitUntilGone(page, text) {
  await page.waitForFunction((t) => !window.pcScreen.rows().some((l) => l.includes(t)), text,
                             { timeout: WAIT_MS, polling: 50 });
}

// Downloads a file of the page's file list (the list of the frame `within`
// when the page runs in a frame); gives its text.
async function downloaded(page, name, within = page) {
  const item = within.locator("#file-list li", { hasText: name });
  await item.waitFor({ timeout: WAIT_MS });
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: WAIT_MS }),
    item.getByRole("button", { name: "Télécharger" }).click(),
  ]);
  if (download.suggestedFilename() !== name)
    throw new Error(`downloaded as ${download.suggestedFilename()}, not ${name}`);
  return fs.readFileSync(await download.path(), "utf8");
}

// A text pasted with the mouse: "Coller un texte…", the text (and the file's
// name when given), "Ouvrir".
async function paste(page, text, name) {
  await page.getByRole("button", { name: "Coller un texte…" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.waitFor({ timeout: WAIT_MS });
  await dialog.getByRole("textbox", { name: /^Texte/ }).fill(text);
  if (name !== undefined) await dialog.getByRole("textbox", { name: "Nom du fichier" }).fill(name);
  await dialog.getByRole("button", { name: "Ouvrir" }).click();
}

// Serves a folder on 127.0.0.1 at a free port, nothing outside it, each
// file with the Content-Type its extension has in types; every path asked
// for is given to seen. Resolves to the server and the site's address.
function serveFolder(folder, types, seen = () => {}) {
  const server = http.createServer((request, response) => {
    let wanted = new URL(request.url, "http://x").pathname;
    try { wanted = decodeURIComponent(wanted); } catch (err) { /* a "%" of the name itself */ }
    wanted = path.normalize(wanted);
    seen(wanted);
    const file = path.join(folder, wanted);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// A WAV file of a tone (16-bit mono PCM), seconds long; by default at a rate
// the pages must convert.
function toneWav(seconds, rate = 22050, hz = 440, amplitude = 8000) {
  const n = Math.round(seconds * rate);
  const b = Buffer.alloc(44 + n * 2);
  b.write("RIFF", 0);
  b.writeUInt32LE(36 + n * 2, 4);
  b.write("WAVEfmt ", 8);
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * 2, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write("data", 36);
  b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++)
    b.writeInt16LE(Math.round(amplitude * Math.sin(2 * Math.PI * hz * i / rate)), 44 + 2 * i);
  return b;
}

module.exports = { useBrowser, openPage, rows, waitFor, waitForRowStart, waitUntilGone, downloaded,
                   paste, serveFolder, toneWav, WAIT_MS, buildDir };
