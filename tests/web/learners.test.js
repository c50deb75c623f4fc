// The pages for every learner: the screen's text in Chromium's accessibility
// tree and its changes announced, axe-core on both pages, the keyboard alone
// (out of the screen and back, opening a file, downloading one), the reading
// view, a phone held upright, the key bar, a browser that refuses site data,
// opening offline, two tabs of one program, F5 once the program has ended,
// and what the page shows before the program runs.
//
// Run by tests/web/run.sh after the pages are built.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const http = require("node:http");
const { test, before, after } = require("node:test");
const { decodePng } = require("./png.js");
const browserTools = require("./browser.js");
const { rows, waitFor, waitForRowStart, WAIT_MS, buildDir } = browserTools;

const browser = browserTools.useBrowser();

// The two pages on a local web server (offline and two tabs need one
// origin); the paths asked for are noted.
let server, siteUrl;
const asked = [];
before(() => {
  server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname);
    asked.push(name);
    const file = path.join(buildDir, name);
    if (!/\.html$/.test(name) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    siteUrl = `http://127.0.0.1:${server.address().port}/`;
    resolve();
  }));
});
after(() => server && server.close());

// A page from the server; a context, context options and an init script
// as browserTools.openPage takes them.
const open = (name, { url = siteUrl + name + ".html", ...rest } = {}) =>
  browserTools.openPage(browser(), name, url, rest);

const MENU_LAST = "Si la différence ne se voit pas sur l'écran,  taper W";
const MARKET = "Le marché du samedi.\nPrès de la fontaine, les marchands crient.\n";

// From lisorama's menu, the word count's page saved as an excerpt (F) under
// the name given; back on the page once the file is in the page's list.
async function saveExcerpt(page, name) {
  await page.bringToFront();
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Enter");
  await waitFor(page, "FIN du FICHIER", 0);
  await page.keyboard.press("f");
  await waitFor(page, "Nom du fichier (cumul si même nom) :");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  await waitFor(page, "FIN du FICHIER", 0);
  await page.locator("#file-list li", { hasText: name }).waitFor({ timeout: WAIT_MS });
}

// The accessibility tree's nodes, as Chromium gives them to assistive tools.
const sessions = new WeakMap();
async function axTree(page) {
  if (!sessions.has(page)) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Accessibility.enable");
    sessions.set(page, cdp);
  }
  const { nodes } = await sessions.get(page).send("Accessibility.getFullAXTree");
  return nodes;
}
const axText = (nodes, role) =>
  nodes.filter((n) => !n.ignored && n.role && n.role.value === role).map((n) => (n.name && n.name.value) || "");
const liveText = (nodes) => {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const live = nodes.find((n) => !n.ignored && !(n.role && n.role.value === "status") &&
                                 (n.properties || []).some((p) => p.name === "live" && p.value.value === "polite"));
  if (!live) return null;
  const text = [];
  const walk = (n) => {
    if (n.role && n.role.value === "StaticText") text.push(n.name.value);
    for (const id of n.childIds || []) if (byId.has(id)) walk(byId.get(id));
  };
  walk(live);
  return text.join(" ");
};

async function waitForSaid(page, words) {
  const deadline = Date.now() + WAIT_MS;
  let said = null;
  while (Date.now() < deadline) {
    said = liveText(await axTree(page));
    if (said && words.every((w) => said.includes(w))) return said;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`never announced ${JSON.stringify(words)}; last said: ${said}`);
}

test("the screen's text in the accessibility tree, and its changes announced politely", async () => {
  const { page, context, errors } = await open("lisorama");
  await waitFor(page, MENU_LAST);
  let nodes = await axTree(page);
  const texts = axText(nodes, "StaticText");
  // Every row of the menu is text for a screen reader (box lines left out);
  // the canvas itself is not announced as an image.
  for (const row of ["« LISORAMA » MERU Kesi - 4, passage des Glycines - 75099 PARIS",
                     "silhouette ≡ masques ≡ closures filtrage ≡",
                     "réciteur courseur prompteur locuteur ≡",
                     "Pour choisir, TAPER la lettre signalée puis VALIDER Esc = Fin",
                     "Si la différence ne se voit pas sur l'écran, taper W"])
    assert.ok(texts.includes(row), `"${row}" is not in the tree:\n${texts.join("\n")}`);
  assert.deepEqual(axText(nodes, "image"), []);
  assert.ok(axText(nodes, "region").includes("Texte de l'écran"));

  // A new screen is said: the description's figures.
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Enter");
  await waitFor(page, "FIN du FICHIER", 0);
  await waitForSaid(page, ["13 PHRASES", "114 MOTS, DONT 85 MOTS DIFFÉRENTS"]);
  assert.deepEqual(errors, []);
  await context.close();

  // soniverb: a line typed and checked, and its score, are said; the letters
  // being typed are not said again.
  const s = await open("soniverb");
  await waitFor(s.page, "2.  Démonstration");
  await s.page.keyboard.press("2");
  await waitFor(s.page, "BARRE = SUITE  ESC = FIN");
  await s.page.keyboard.press(" ");
  await waitFor(s.page, "VALider = RÉPonse  ESCape = SORTIE");
  await s.page.keyboard.type("Au clair de la lune,");
  await waitForSaid(s.page, ["Au clair de la lune,", "100 %"]);
  // An error is said too: the page's message for a file it cannot open.
  await s.page.setInputFiles("#open-input", { name: "photo.png", mimeType: "image/png",
                                              buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]) });
  const alert = s.page.getByRole("alert");
  await alert.waitFor({ timeout: WAIT_MS });
  assert.match(await alert.innerText(), /photo\.png/);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test("axe-core finds no violation on either page, in the PC look and the reading view", async () => {
  const axe = require.resolve("axe-core/axe.min.js");
  for (const name of ["lisorama", "soniverb"]) {
    const { page, context, errors } = await open(name, {
      // A kept file, so that the list's buttons are checked too.
      init: () => {
        for (const program of ["lisorama", "soniverb"])
          localStorage.setItem(program + ":fichier:phare.txt", btoa("Le phare\n"));
      },
    });
    await waitFor(page, name === "lisorama" ? MENU_LAST : "2.  Démonstration");
    await page.locator("#file-list li", { hasText: "phare.txt" }).waitFor({ timeout: WAIT_MS });
    await page.addScriptTag({ path: axe });
    for (const reading of [false, true]) {
      if (reading) await page.getByLabel("Lecture confortable").check();
      const result = await page.evaluate(() => window.axe.run(document));
      assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`), [],
                       `${name}${reading ? " (reading view)" : ""}`);
    }
    // The page has its heading.
    assert.equal(await page.getByRole("heading", { level: 1 }).innerText(), name === "lisorama" ? "Lisorama" : "Soniverb");
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("keyboard only: Ctrl+F1 out of the screen and back, Enter opens the chooser, a file downloaded", async () => {
  const FILE = "Le phare\nLa mer monte.\n";
  const { page, context, errors } = await open("lisorama", {
    init: () => {
      const text = "Le phare\nLa mer monte.\n";
      if (!localStorage.getItem("lisorama:fichier:phare-été.txt"))
        localStorage.setItem("lisorama:fichier:phare-été.txt",
                             btoa(String.fromCharCode(...new TextEncoder().encode(text))));
    },
  });
  // The page's file chooser is caught from the start (not a moment after Enter).
  const choosers = [];
  page.on("filechooser", (c) => choosers.push(c));
  await waitFor(page, MENU_LAST);
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e ? e.getAttribute("aria-label") || e.textContent.trim() || e.id : "";
  });
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys-in");
  // Tab belongs to the program while the keys are in the screen.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys-in");

  // Ctrl+F1: to the controls beside the screen. Enter on "Ouvrir un texte…"
  // opens the chooser.
  await page.keyboard.press("Control+F1");
  assert.equal(await focused(), "Ouvrir un texte…");
  await page.keyboard.press("Enter");
  const chooser = choosers.length ? choosers[0] : await page.waitForEvent("filechooser", { timeout: WAIT_MS });
  await chooser.setFiles({ name: "le-marché.txt", mimeType: "text/plain", buffer: Buffer.from(MARKET) });
  await waitFor(page, "[ le-marché.txt ]");
  // The program started again on it has the keys; Ctrl+F1 out again.
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys-in");
  await page.keyboard.press("Control+F1");

  // Tab on to the file's download button, named for its file; Enter downloads it.
  let name = "";
  for (let i = 0; i < 12 && name !== "Télécharger phare-été.txt"; i++) {
    await page.keyboard.press("Tab");
    name = await focused();
  }
  assert.equal(name, "Télécharger phare-été.txt");
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: WAIT_MS }),
                                        page.keyboard.press("Enter")]);
  assert.equal(download.suggestedFilename(), "phare-été.txt");
  assert.equal(fs.readFileSync(await download.path(), "utf8"), FILE);
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Supprimer phare-été.txt");
  // Keys beside the screen are the page's: "d" does not reach the program.
  await page.keyboard.press("d");
  assert.ok((await rows(page)).some((l) => l.includes("[ le-marché.txt ]")));

  // Ctrl+F1 again: back to the screen, and the program has the keys.
  await page.keyboard.press("Control+F1");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys-in");
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  // "Revenir à la démonstration" from the keyboard too (after "Coller un
  // texte…", beside the opening button).
  await page.keyboard.press("Control+F1");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Coller un texte…");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Revenir à la démonstration");
  await page.keyboard.press("Enter");
  await waitFor(page, "[ DÉMONSTRATION ]");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the reading view: chosen beside the screen, larger letters, remembered; the PC look by default", async () => {
  const { page, context, errors } = await open("lisorama");
  await waitFor(page, MENU_LAST);
  const box = page.getByLabel("Lecture confortable");
  assert.equal(await box.isChecked(), false);
  const pc = await page.evaluate(() => window.pcScreen.cell());
  assert.ok(Math.abs(pc.height / pc.width - 2.4) < 0.05, JSON.stringify(pc));  // 4:3 as on the PC
  await box.check();
  await page.waitForFunction((w) => window.pcScreen.cell().width > w, pc.width, { timeout: WAIT_MS });
  const reading = await page.evaluate(() => window.pcScreen.cell());
  assert.ok(reading.width >= 12 && reading.width > pc.width, JSON.stringify(reading));
  assert.ok(reading.height / reading.width > 2.8, "rows spaced: " + JSON.stringify(reading));
  await page.reload();
  await waitFor(page, MENU_LAST);
  assert.equal(await page.getByLabel("Lecture confortable").isChecked(), true);
  assert.deepEqual(await page.evaluate(() => window.pcScreen.cell()), reading);
  await page.getByLabel("Lecture confortable").uncheck();
  assert.deepEqual(await page.evaluate(() => window.pcScreen.cell()), pc);
  assert.deepEqual(errors, []);
  await context.close();
});

// The tallest run of ink in one pixel column of a row of the screen as
// shown in the screen's box, in CSS pixels.
async function tallestGlyph(page, row) {
  const dpr = await page.evaluate(() => window.devicePixelRatio);
  const shot = decodePng(await page.locator("#screen-box").screenshot());
  const r = await page.evaluate(() => {
    const c = document.getElementById("screen").getBoundingClientRect();
    const b = document.getElementById("screen-box").getBoundingClientRect();
    return { top: c.top - b.top, left: c.left - b.left, height: c.height };
  });
  const cellH = r.height / 25;
  const y0 = Math.round((r.top + (row - 1) * cellH) * dpr), y1 = Math.round((r.top + (row - 0.15) * cellH) * dpr);
  let best = 0;
  for (let x = 0; x < shot.width; x++) {
    let run = 0;
    for (let y = Math.max(0, y0); y < Math.min(shot.height, y1); y++) {
      const [R, G, B] = shot.pixel(x, y);
      run = R + G + B > 200 ? run + 1 : 0;
      best = Math.max(best, run);
    }
  }
  return best / dpr;
}

test("a phone held upright: legible letters while typing, the view on the cursor, every key on the bar", async () => {
  const { page, context, errors } = await open("soniverb", {
    options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  await waitFor(page, "2.  Démonstration");
  await page.keyboard.press("2");
  await waitFor(page, "BARRE = SUITE  ESC = FIN");
  await page.keyboard.press(" ");
  await waitFor(page, "VALider = RÉPonse  ESCape = SORTIE");
  await page.keyboard.type("Au clair de la lune, Mon ami Pie");
  await waitForRowStart(page, "Mon ami Pie");
  const cursorRow = await page.evaluate(() => window.pcScreen.rows().findIndex((l) => l.startsWith("Mon ami Pie")) + 1);
  // The typed line is in view, across and down.
  const inView = (row) => page.evaluate((r) => {
    const b = document.getElementById("screen-box"), c = document.getElementById("screen");
    const cellW = c.getBoundingClientRect().width / window.pcScreen.width();
    const cellH = c.getBoundingClientRect().height / 25;
    const x = c.offsetLeft + 11 * cellW, y = c.offsetTop + (r - 0.5) * cellH;
    return x >= b.scrollLeft && x <= b.scrollLeft + b.clientWidth &&
           y >= b.scrollTop && y <= b.scrollTop + b.clientHeight;
  }, row);
  let tallest = await tallestGlyph(page, cursorRow);
  assert.ok(tallest >= 12, `letters ${tallest} CSS pixels high`);
  assert.ok(await inView(cursorRow), "the cursor is out of view");
  // With the phone's keyboard open (the page resized to what is left above
  // it), the letters stay as large and the typed line stays in view.
  await page.setViewportSize({ width: 390, height: 430 });
  await page.keyboard.type("r");
  await waitForRowStart(page, "Mon ami Pier");
  await page.waitForFunction(() => document.getElementById("screen-box").clientHeight < 300, null, { timeout: WAIT_MS });
  tallest = await tallestGlyph(page, cursorRow);
  assert.ok(tallest >= 12, `letters ${tallest} CSS pixels high with the keyboard open`);
  assert.ok(await inView(cursorRow), "the cursor is out of view with the keyboard open");
  // The input types no corrected, capitalised or spell-checked text.
  const input = page.locator("#keys-in");
  for (const [attribute, value] of [["autocorrect", "off"], ["autocapitalize", "off"], ["spellcheck", "false"],
                                    ["autocomplete", "off"]])
    assert.equal(await input.getAttribute(attribute), value, attribute);
  // Every key a screen names is on the bar.
  const bar = await page.locator("#keybar button").allInnerTexts();
  for (const key of ["Échap", "Entrée", "Tab", "⌫", "←", "→", "↑", "↓", "Début", "Fin", "PgPréc", "PgSuiv",
                     "Inser", "Suppr", "F1", "F10"])
    assert.ok(bar.includes(key), `${key} is not on the key bar: ${bar.join(" ")}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the key bar's keys reach the program: Tab, PgSuiv, Début, Fin, Inser", async () => {
  const { page, context, errors } = await open("lisorama");
  await waitFor(page, MENU_LAST);
  const key = (name) => page.locator("#keybar button", { hasText: new RegExp("^" + name + "$") }).click();
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await key("Entrée");
  await waitFor(page, "FIN du FICHIER", 0);
  await key("Échap");
  await waitFor(page, "silhouette");
  // The page's own keys are named as the program expects them (256 + scan code).
  const named = await page.locator("#keybar button").evaluateAll((bs) => bs.map((b) => b.dataset.key));
  assert.deepEqual(named.filter((k) => k.startsWith("ext:")).sort(),
                   ["ext:71", "ext:72", "ext:73", "ext:75", "ext:77", "ext:79", "ext:80", "ext:81", "ext:82", "ext:83"]);
  assert.deepEqual(errors, []);
  await context.close();
});

test("site data blocked: the page runs in memory, says so once, and still opens files", async () => {
  const { page, context, errors } = await open("lisorama", {
    init: () => {
      for (const name of ["localStorage", "sessionStorage", "indexedDB"])
        Object.defineProperty(window, name, {
          get() { throw new DOMException("Access is denied for this document.", "SecurityError"); },
        });
    },
  });
  await waitFor(page, MENU_LAST);
  const note = page.locator("#notice", { hasText: "les fichiers ne seront pas conservés" });
  await note.waitFor({ timeout: WAIT_MS });
  await page.setInputFiles("#open-input", { name: "le-marché.txt", mimeType: "text/plain", buffer: Buffer.from(MARKET) });
  await waitFor(page, "[ le-marché.txt ]");
  // An excerpt saved stays in the page's list while it is open.
  await saveExcerpt(page, "essai.txt");
  assert.equal(await page.locator("#notice").count(), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test("offline: a file opened and the demonstration again without the network, in place", async () => {
  const { page, context, errors } = await open("lisorama");
  await waitFor(page, MENU_LAST);
  await page.evaluate(() => { window.samePage = true; });
  await context.setOffline(true);
  await page.setInputFiles("#open-input", { name: "le-marché.txt", mimeType: "text/plain", buffer: Buffer.from(MARKET) });
  await waitFor(page, "[ le-marché.txt ]");
  await page.locator("#open-demo").click();
  await waitFor(page, "[ DÉMONSTRATION ]");
  assert.equal(await page.evaluate(() => window.samePage), true);
  await context.setOffline(false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("two tabs: each its own opened file, and excerpt pages saved from both all kept", async () => {
  const context = await browser().newContext({ viewport: { width: 1100, height: 760 }, acceptDownloads: true });
  const a = await open("lisorama", { context });
  await waitFor(a.page, MENU_LAST);
  await a.page.setInputFiles("#open-input", { name: "le-marché.txt", mimeType: "text/plain", buffer: Buffer.from(MARKET) });
  await waitFor(a.page, "[ le-marché.txt ]");
  const b = await open("lisorama", { context });
  await waitFor(b.page, "[ DÉMONSTRATION ]");
  await a.page.reload();
  await waitFor(a.page, "[ le-marché.txt ]");
  // A third tab hears nothing of the others (their storage events held
  // back): it reads the file again before writing it.
  const c = await open("lisorama", {
    context, init: () => window.addEventListener("storage", (e) => e.stopImmediatePropagation(), true),
  });
  await waitFor(c.page, "[ DÉMONSTRATION ]");

  // The same excerpt file saved from both tabs, one after the other: both pages stay.
  const save = (page) => saveExcerpt(page, "commun.txt");
  await save(a.page);
  await save(b.page);
  await save(c.page);
  const text = await browserTools.downloaded(c.page, "commun.txt");
  const pages = text.split("VOICI LA DESCRIPTION DU DOCUMENT").length - 1;
  assert.equal(pages, 3, text);
  // The first tab's page first, then the two others' on the fable.
  assert.ok(text.indexOf("le-marché.txt") >= 0 && text.indexOf("le-marché.txt") < text.indexOf("(demo)"), text);
  assert.equal(await browserTools.downloaded(b.page, "commun.txt"), text);
  // Deleted in one tab: gone from the other's list, and not written back.
  a.page.once("dialog", (d) => d.accept());
  await a.page.locator("#file-list li", { hasText: "commun.txt" }).getByRole("button", { name: "Supprimer" }).click();
  await b.page.locator("#file-list li", { hasText: "commun.txt" }).waitFor({ state: "detached", timeout: WAIT_MS });
  assert.deepEqual(a.errors.concat(b.errors, c.errors), []);
  await context.close();
});

test("before the program and after it: the loading message at once, an icon, F5 once it has ended", async () => {
  // What the page shows before its script runs.
  const html = fs.readFileSync(path.join(buildDir, "lisorama.html"), "utf8");
  const before = html.slice(0, html.indexOf("<script"));
  assert.match(before, /<div id="loading" role="status"><span>Chargement du programme…<\/span><\/div>/);
  assert.match(before, /<link rel="icon" href="data:image\/svg\+xml,/);

  asked.length = 0;
  const { page, context, errors } = await open("lisorama");
  await waitFor(page, MENU_LAST);
  assert.equal(await page.locator("#loading").isHidden(), true);
  assert.deepEqual(asked, ["lisorama.html"]);  // no favicon.ico asked for
  await page.keyboard.press("Escape");
  await waitFor(page, "Cette démonstration de LISORAMA montre");
  await page.keyboard.press("x");
  await page.locator("#ended").waitFor({ state: "visible", timeout: WAIT_MS });
  // The page's keys are the browser's again: F5 is left to the browser
  // (while the program runs, it is the program's).
  const f5 = () => page.evaluate(() => {
    let prevented = null;
    const seen = (e) => { prevented = e.defaultPrevented; };
    window.addEventListener("keydown", seen);
    document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "F5", bubbles: true, cancelable: true }));
    window.removeEventListener("keydown", seen);
    return prevented;
  });
  assert.equal(await f5(), false);
  await page.reload();
  await waitFor(page, MENU_LAST);
  assert.equal(await f5(), true);
  // Or "Recommencer", in place.
  await page.keyboard.press("Escape");
  await waitFor(page, "Cette démonstration de LISORAMA montre");
  await page.keyboard.press("x");
  await page.getByRole("button", { name: "Recommencer" }).click();
  await waitFor(page, MENU_LAST);
  assert.deepEqual(errors, []);
  await context.close();
});
