// Packages for a school's learning platform (SCORM 1.2), in a real SCORM
// run-time: scorm-again's Scorm12API plays the platform (window.API of a
// parent page, the package's launch file in its frame, the learner's name
// given by it). A learner types a soniverb exercise packaged by
// scripts/web.sh scorm, and does one activity of a lisorama text packaged
// by the page's button; the run-time's data model is read back. Every
// package's manifest is checked against the content packaging rules
// (check_package.py, with Python's zipfile).
//
// Run by tests/web/run.sh after the pages are built.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const http = require("node:http");
const os = require("node:os");
const { execFileSync } = require("node:child_process");
const { test, before, after } = require("node:test");
const browserTools = require("./browser.js");
const { waitFor, WAIT_MS, buildDir } = browserTools;

const browser = browserTools.useBrowser();
const root = path.resolve(__dirname, "../..");

// The platform's site: its page, scorm-again, and the packages unpacked.
const site = fs.mkdtempSync(path.join(os.tmpdir(), "scorm-platform-"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "scorm-files-"));
let server, siteUrl;
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".txt": "text/plain",
                ".wav": "audio/wav" };
const PLATFORM = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><title>Plateforme</title>
<script src="/scorm12.js"></script>
<script>
  const params = new URLSearchParams(location.search);
  const Api = window.Scorm12API.Scorm12API || window.Scorm12API.default || window.Scorm12API;
  window.API = new Api({ logLevel: 5, autocommit: false, lmsCommitUrl: false });
  window.API.loadFromJSON({ core: { student_id: "42", student_name: params.get("nom") } });
  window.calls = [];
  window.sets = {};  // what the activity set, as it set it
  window.API.on("LMSSetValue.cmi.*", (name, value) => { window.sets[name] = value; });
  for (const name of ["LMSInitialize", "LMSCommit", "LMSFinish"])
    window.API.on(name, () => window.calls.push(name));
  window.dataModel = () => JSON.parse(JSON.stringify(window.API.cmi));
</script></head>
<body><iframe id="sco" title="Activité" style="width:1000px;height:700px"></iframe>
<script>document.getElementById("sco").src = params.get("lancer");</script></body></html>`;

before(() => {
  fs.writeFileSync(path.join(site, "plateforme.html"), PLATFORM);
  fs.copyFileSync(path.join(__dirname, "node_modules/scorm-again/dist/scorm12.min.js"),
                  path.join(site, "scorm12.js"));
  server = http.createServer((request, response) => {
    const wanted = path.normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = path.join(site, wanted);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    siteUrl = `http://127.0.0.1:${server.address().port}/`;
    resolve();
  }));
});
after(() => {
  if (server) server.close();
  fs.rmSync(site, { recursive: true, force: true });
  fs.rmSync(work, { recursive: true, force: true });
});

// A WAV file of a tone, seconds long.
function toneWav(seconds, rate = 22050) {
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
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(8000 * Math.sin(2 * Math.PI * 440 * i / rate)), 44 + 2 * i);
  return b;
}

const DICTATION = "titre: Petite dictée\nmode: test\nréussite: 60\n\n" +
                  "[00:00.50]Le chat dort.\n[00:01.50]Il pleut fort.\n[00:02.50]Bonne nuit.\n";
const TEXT = "Le marché du samedi.\nPrès de la fontaine, les marchands crient.\n";

// The package checked (no problem), unpacked on the platform's site under
// `folder`; its manifest's facts.
function checked(zipPath, folder) {
  const facts = JSON.parse(execFileSync("python3", [path.join(__dirname, "check_package.py"), zipPath,
                                                    path.join(site, folder)], { encoding: "utf8" }));
  assert.deepEqual(facts.problems, [], zipPath);
  return facts;
}

// The platform's page with the package's launch file in its frame; gives the
// page and the frame (where the program's screen is).
async function launched(folder, facts, learner) {
  const context = await browser().newContext({ viewport: { width: 1100, height: 760 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(siteUrl + "plateforme.html?nom=" + encodeURIComponent(learner) +
                  "&lancer=" + encodeURIComponent("/" + folder + "/" + facts.launch));
  let frame = null;
  await page.waitForFunction(() => document.getElementById("sco").contentWindow.pcScreen !== undefined,
                             null, { timeout: WAIT_MS });
  frame = page.frames().find((f) => f.url().includes(folder + "/"));
  await frame.locator("#screen-box").click();
  return { page, frame, context, errors };
}

// A package's imsmanifest.xml, as Python's zipfile reads it.
const manifestOf = (zip) => execFileSync("python3", ["-c",
  "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('imsmanifest.xml').decode())", zip],
  { encoding: "utf8" });

const model = (page) => page.evaluate(() => window.dataModel());
const calls = (page) => page.evaluate(() => window.calls.slice());

before(() => {
  fs.writeFileSync(path.join(work, "dictée.txt"), DICTATION);
  fs.writeFileSync(path.join(work, "dictée.wav"), toneWav(3));
});

test("a soniverb exercise packaged by the command: name, score, status, time and lines in the platform", async () => {
  const zipPath = path.join(work, "dictee.zip");
  execFileSync(path.join(root, "scripts/web.sh"), ["scorm", "dictée.txt", "-o", "dictee.zip"],
               { cwd: work, env: { ...process.env, WEB_BUILD_DIR: buildDir }, stdio: "pipe" });
  // A file the program would refuse: its own French line, and no package.
  fs.writeFileSync(path.join(work, "photo.png"), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 1]));
  assert.throws(() => execFileSync(path.join(root, "scripts/web.sh"), ["scorm", "--soniverb", "photo.png", "-o", "photo.zip"],
                                   { cwd: work, env: { ...process.env, WEB_BUILD_DIR: buildDir }, stdio: "pipe" }),
                (err) => err.status === 2 &&
                         err.stderr.toString().endsWith("web.sh scorm : « photo.png » : ce n'est pas un fichier de texte.\n"));
  assert.equal(fs.existsSync(path.join(work, "photo.zip")), false);
  const facts = checked(zipPath, "paquet-soniverb");
  assert.equal(facts.title, "Petite dictée");
  assert.equal(facts.organization, "Petite dictée");
  assert.equal(facts.launch, "soniverb.html?exercice=dict%C3%A9e.txt");
  assert.deepEqual(facts.files, ["soniverb.html", "dictée.txt", "dictée.wav"]);
  assert.equal(facts.mastery, "60");
  // The page in the package is the page itself.
  assert.ok(fs.readFileSync(path.join(site, "paquet-soniverb/soniverb.html"))
    .equals(fs.readFileSync(path.join(buildDir, "soniverb.html"))));

  const { page, frame, context, errors } = await launched("paquet-soniverb", facts, "Dupont, Marie");
  // Straight to the exercise (no menu), the name from the platform.
  await waitFor(frame, " ".repeat(9) + "Nom de l'apprenant : Marie Dupont", 20);
  await waitFor(frame, "         BARRE = SUITE  ESC = FIN", 23);
  assert.deepEqual(await calls(page), ["LMSInitialize"]);
  // The activity is the package's: neither the demonstration nor an export.
  assert.equal(await frame.locator("#open-demo").isHidden(), true);
  assert.equal(await frame.locator("#export-button").isHidden(), true);
  // Nor a preparation: the exercise is the teacher's, already made.
  assert.equal(await frame.locator("#prepare").isHidden(), true);
  let cmi = await model(page);
  assert.equal(cmi.core.lesson_status, "incomplete");
  await page.keyboard.press(" ");
  await waitFor(frame, "TEST  * = FIN", 1);
  // Line 1 right; in line 2 a word right at its second try; line 3 never reached.
  await page.keyboard.type("Le chat dort. Il pleit ");
  await waitFor(frame, "Il ple_t");
  await page.keyboard.type("u fort. *");
  await waitFor(frame, "POUR FIN");
  await page.waitForFunction(() => window.calls.includes("LMSCommit"), null, { timeout: WAIT_MS });
  cmi = await model(page);
  assert.equal(cmi.core.student_name, "Dupont, Marie");
  assert.equal(cmi.core.score.raw, "75");
  assert.equal(cmi.core.score.min, "0");
  assert.equal(cmi.core.score.max, "100");
  assert.equal(cmi.core.lesson_status, "passed");
  assert.equal(cmi.core.exit, "");
  const sets = await page.evaluate(() => window.sets);
  assert.match(sets["cmi.core.session_time"], /^\d{4}:\d\d:\d\d\.\d\d$/);
  assert.match(cmi.core.session_time, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
  assert.notEqual(cmi.core.session_time, "00:00:00");
  // The run-time's own JSON of its interactions: { "0": {...}, "1": {...} }.
  const lines = Object.values(cmi.interactions).map((n) => ({
    id: n.id, type: n.type, response: n.student_response, result: n.result,
    pattern: n.correct_responses["0"].pattern,
  }));
  assert.deepEqual(lines, [
    { id: "ligne-1", type: "fill-in", response: "Le chat dort.", result: "correct", pattern: "Le chat dort." },
    { id: "ligne-2", type: "fill-in", response: "Il pleit fort.", result: "wrong", pattern: "Il pleut fort." },
  ]);
  // Hidden: committed again; left: finished.
  const commits = (await calls(page)).filter((c) => c === "LMSCommit").length;
  await frame.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.equal((await calls(page)).filter((c) => c === "LMSCommit").length, commits + 1);
  await page.evaluate(() => document.getElementById("sco").remove());
  await page.waitForFunction(() => window.calls.includes("LMSFinish"), null, { timeout: WAIT_MS });
  assert.deepEqual(errors, []);
  await context.close();

  // Launched with "preparer" in its address, the learner still gets the
  // exercise, never the teacher's preparation.
  const again = await launched("paquet-soniverb", { launch: facts.launch + "&preparer" }, "Martin, Paul");
  await waitFor(again.frame, " ".repeat(9) + "Nom de l'apprenant : Paul Martin", 20);
  await waitFor(again.frame, "         BARRE = SUITE  ESC = FIN", 23);
  assert.equal(await again.frame.locator("#prepare").isHidden(), true);
  assert.deepEqual(again.errors, []);
  await again.context.close();
});

test("a lisorama text packaged by the page's button: completed after one activity, the same page inside", async () => {
  const { page, context, errors } = await browserTools.openPage(browser(), "lisorama");
  await waitFor(page, "Si la différence ne se voit pas sur l'écran,  taper W");
  assert.equal(await page.locator("#export-button").isHidden(), true);
  await page.setInputFiles("#open-input", { name: "le-marché.txt", mimeType: "text/plain",
                                            buffer: Buffer.from(TEXT) });
  await waitFor(page, "[ le-marché.txt ]");
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: WAIT_MS }),
    page.getByRole("button", { name: "Exporter pour la plateforme (SCORM)…" }).click(),
  ]);
  assert.equal(download.suggestedFilename(), "le-marche-scorm.zip");
  const zipPath = path.join(work, "le-marche-scorm.zip");
  await download.saveAs(zipPath);
  await context.close();
  const facts = checked(zipPath, "paquet-lisorama");
  assert.equal(facts.title, "le-marché");
  assert.equal(facts.launch, "lisorama.html?doc=le-march%C3%A9.txt");
  assert.deepEqual(facts.files, ["lisorama.html", "le-marché.txt"]);
  assert.equal(facts.mastery, null);
  // The page copies itself exactly.
  assert.ok(fs.readFileSync(path.join(site, "paquet-lisorama/lisorama.html"))
    .equals(fs.readFileSync(path.join(buildDir, "lisorama.html"))));
  // The command makes the same package of the same text.
  fs.writeFileSync(path.join(work, "le-marché.txt"), TEXT);
  execFileSync(path.join(root, "scripts/web.sh"), ["scorm", "le-marché.txt", "-o", "texte.zip"],
               { cwd: work, env: { ...process.env, WEB_BUILD_DIR: buildDir }, stdio: "pipe" });
  assert.deepEqual(checked(path.join(work, "texte.zip"), "paquet-texte"), facts);
  assert.equal(manifestOf(path.join(work, "texte.zip")), manifestOf(zipPath));

  const platform = await launched("paquet-lisorama", facts, "Martin, Léo");
  const { frame } = platform;
  await waitFor(frame, "[ le-marché.txt ]");
  assert.equal((await model(platform.page)).core.lesson_status, "incomplete");
  // The description, and back to the menu: one activity done.
  await platform.page.keyboard.press("w");
  await platform.page.keyboard.press("d");
  await platform.page.keyboard.press("Enter");
  await waitFor(frame, "VOICI LA DESCRIPTION DU DOCUMENT");
  await platform.page.keyboard.press(" ");
  await waitFor(frame, "[ le-marché.txt ]");
  await platform.page.waitForFunction(() => window.calls.includes("LMSCommit"), null, { timeout: WAIT_MS });
  const cmi = await model(platform.page);
  assert.equal(cmi.core.student_name, "Martin, Léo");
  assert.equal(cmi.core.lesson_status, "completed");
  assert.equal(cmi.core.exit, "");
  assert.equal(cmi.core.score.raw, "");
  const sets = await platform.page.evaluate(() => window.sets);
  assert.match(sets["cmi.core.session_time"], /^\d{4}:\d\d:\d\d\.\d\d$/);
  assert.deepEqual(errors.concat(platform.errors), []);
  await platform.context.close();
});

test("the page's button on an exercise and its recording: the command's package, the same manifest", async () => {
  const { page, context, errors } = await browserTools.openPage(browser(), "soniverb");
  await waitFor(page, "2.  Démonstration");
  await page.setInputFiles("#open-input", [
    { name: "dictée.txt", mimeType: "text/plain", buffer: Buffer.from(DICTATION) },
    { name: "dictée.wav", mimeType: "audio/wav", buffer: toneWav(3) }]);
  await waitFor(page, "2.  Petite dictée");
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: WAIT_MS }),
    page.locator("#export-button").click(),
  ]);
  assert.equal(download.suggestedFilename(), "petite-dictee-scorm.zip");
  const zipPath = path.join(work, "bouton.zip");
  await download.saveAs(zipPath);
  const facts = checked(zipPath, "paquet-bouton");
  assert.equal(facts.title, "Petite dictée");
  assert.equal(facts.launch, "soniverb.html?exercice=dict%C3%A9e.txt");
  assert.deepEqual(facts.files, ["soniverb.html", "dictée.txt", "dictée.wav"]);
  assert.equal(facts.mastery, "60");
  const command = path.join(work, "dictee.zip");
  if (fs.existsSync(command)) assert.equal(manifestOf(zipPath), manifestOf(command));
  for (const name of facts.files)
    assert.ok(fs.readFileSync(path.join(site, "paquet-bouton", name))
      .equals(fs.readFileSync(name.endsWith(".html") ? path.join(buildDir, name) : path.join(work, name))), name);
  assert.deepEqual(errors, []);
  await context.close();
});
