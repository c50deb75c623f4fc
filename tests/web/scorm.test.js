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
const os = require("node:os");
const { execFileSync, spawnSync } = require("node:child_process");
const { test, before, after } = require("node:test");
const browserTools = require("./browser.js");
const { waitFor, toneWav, WAIT_MS, buildDir } = browserTools;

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
  // What the platform kept of an earlier launch of the same attempt.
  const earlier = JSON.parse(params.get("avant") || "{}");
  window.API.loadFromJSON({ ...earlier, core: { student_id: "42", student_name: params.get("nom"),
                                                ...(earlier.core || {}) } });
  window.calls = [];
  window.sets = {};  // what the activity set, as it set it
  window.setsInOrder = [];
  window.API.on("LMSSetValue.cmi.*", (name, value) => { window.sets[name] = value; window.setsInOrder.push([name, value]); });
  for (const name of ["LMSInitialize", "LMSCommit", "LMSFinish"])
    window.API.on(name, () => window.calls.push(name));
  window.dataModel = () => JSON.parse(JSON.stringify(window.API.cmi));
</script></head>
<body><iframe id="sco" title="Activité" style="width:1000px;height:700px;border:0"></iframe>
<script>
  const frame = document.getElementById("sco");
  if (params.get("taille")) [frame.style.width, frame.style.height] = params.get("taille").split("x").map((n) => n + "px");
  frame.src = params.get("lancer");
</script></body></html>`;
// A platform whose run-time answers errors: LMSInitialize "false" (or, with
// ?init=oui, "true" then every LMSSetValue "false" and the learner's name
// throwing); every call counted.
const FAULTY = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><title>Plateforme en panne</title>
<script>
  const params = new URLSearchParams(location.search);
  window.calls = {};
  const count = (name) => { window.calls[name] = (window.calls[name] || 0) + 1; };
  window.API = {
    LMSInitialize: () => { count("LMSInitialize"); return params.get("init") === "oui" ? "true" : "false"; },
    LMSGetValue: (name) => { count("LMSGetValue"); if (name === "cmi.core.student_name") throw new Error("panne"); return ""; },
    LMSSetValue: () => { count("LMSSetValue"); return "false"; },
    LMSCommit: () => { count("LMSCommit"); return "false"; },
    LMSFinish: () => { count("LMSFinish"); return "false"; },
    LMSGetLastError: () => "101", LMSGetErrorString: () => "General exception", LMSGetDiagnostic: () => "",
  };
</script></head>
<body><iframe id="sco" title="Activité" style="width:1000px;height:700px"></iframe>
<script>document.getElementById("sco").src = params.get("lancer");</script></body></html>`;

before(() => {
  fs.writeFileSync(path.join(site, "plateforme.html"), PLATFORM);
  fs.writeFileSync(path.join(site, "plateforme-en-panne.html"), FAULTY);
  fs.copyFileSync(path.join(__dirname, "node_modules/scorm-again/dist/scorm12.min.js"),
                  path.join(site, "scorm12.js"));
  return browserTools.serveFolder(site, TYPES).then((served) => {
    ({ server, url: siteUrl } = served);
  });
});
after(() => {
  if (server) server.close();
  fs.rmSync(site, { recursive: true, force: true });
  fs.rmSync(work, { recursive: true, force: true });
});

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
// Options: `earlier` what the platform kept of the attempt, `size` the
// frame's ("390x800"), `viewport`, `platform` the platform's page, `click`
// false to leave the mouse alone.
async function launched(folder, facts, learner, options = {}) {
  const context = await browser().newContext({ viewport: options.viewport || { width: 1100, height: 760 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(siteUrl + (options.platform || "plateforme.html") + "?nom=" + encodeURIComponent(learner) +
                  (options.earlier ? "&avant=" + encodeURIComponent(JSON.stringify(options.earlier)) : "") +
                  (options.size ? "&taille=" + options.size : "") + (options.query || "") +
                  "&lancer=" + encodeURIComponent("/" + folder + "/" + facts.launch));
  let frame = null;
  await page.waitForFunction(() => document.getElementById("sco").contentWindow.pcScreen !== undefined,
                             null, { timeout: WAIT_MS });
  frame = page.frames().find((f) => f.url().includes(folder + "/"));
  if (options.click !== false) await frame.locator("#screen-box").click();
  return { page, frame, context, errors };
}

// scripts/web.sh scorm with the arguments, run in the work folder; throws
// (with its status and stderr) when it fails.
const scormEnv = { ...process.env, WEB_BUILD_DIR: buildDir };
const scormCommand = (...args) =>
  execFileSync(path.join(root, "scripts/web.sh"), ["scorm", ...args], { cwd: work, env: scormEnv, stdio: "pipe" });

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
  scormCommand("dictée.txt", "-o", "dictee.zip");
  // A file the program would refuse: its own French line, and no package.
  fs.writeFileSync(path.join(work, "photo.png"), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 1]));
  assert.throws(() => scormCommand("--soniverb", "photo.png", "-o", "photo.zip"),
                (err) => err.status === 2 &&
                         err.stderr.toString().endsWith("web.sh scorm : « photo.png » : ce n'est pas un fichier de texte.\n"));
  assert.equal(fs.existsSync(path.join(work, "photo.zip")), false);
  // A package that can't be written where it is asked: one French line, exit 2.
  assert.throws(() => scormCommand("dictée.txt", "-o", "nulle/part.zip"),
                (err) => err.status === 2 &&
                         err.stderr.toString().endsWith("part.zip » : écriture impossible (dossier introuvable).\n"));
  // An exercise without its recording is packaged all the same, and that is said.
  fs.writeFileSync(path.join(work, "muette.txt"), "titre: Muette\n\nLe chat dort.\n");
  const mute = spawnSync(path.join(root, "scripts/web.sh"), ["scorm", "muette.txt", "-o", "muette.zip"],
                        { cwd: work, env: scormEnv });
  assert.equal(mute.status, 0);
  assert.match(mute.stderr.toString(), /« muette\.txt » : aucun enregistrement à côté \(muette\.ogg, .*\) ; le paquet sera sans son\./);
  assert.ok(fs.existsSync(path.join(work, "muette.zip")));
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
  scormCommand("le-marché.txt", "-o", "texte.zip");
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
  // The command's package of the same files, made here when this test runs alone.
  const command = path.join(work, "dictee.zip");
  if (!fs.existsSync(command)) scormCommand("dictée.txt", "-o", "dictee.zip");
  assert.equal(manifestOf(zipPath), manifestOf(command));
  for (const name of facts.files)
    assert.ok(fs.readFileSync(path.join(site, "paquet-bouton", name))
      .equals(fs.readFileSync(name.endsWith(".html") ? path.join(buildDir, name) : path.join(work, name))), name);
  assert.deepEqual(errors, []);
  await context.close();
});

// The command's package of the dictation, checked and unpacked once under
// `folder`.
function dictationPackage(folder) {
  const zipPath = path.join(work, folder + ".zip");
  if (!fs.existsSync(zipPath))
    scormCommand("dictée.txt", "-o", zipPath);
  return checked(zipPath, folder);
}

// The screen's canvas inside its frame's window, and nothing of the page
// wider than the frame.
const fits = (frame) => frame.evaluate(() => {
  const r = document.getElementById("screen").getBoundingClientRect();
  return r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5 &&
         document.documentElement.scrollWidth <= innerWidth;
});

test("in a platform's frame (laptop, tablet, phone): the activity only, the screen fits, the keys at once, no axe violation", async () => {
  const facts = dictationPackage("paquet-cadres");
  const axe = require.resolve("axe-core/axe.min.js");
  for (const [size, viewport, whole] of [
    ["1000x650", { width: 1040, height: 700 }, true],
    ["768x1024", { width: 800, height: 1080 }, true],
    // A phone keeps legible letters and follows the cursor, as outside a platform.
    ["390x844", { width: 400, height: 900 }, false]]) {
    const { page, frame, context, errors } = await launched("paquet-cadres", facts, "Dupont, Marie",
                                                            { size, viewport, click: false });
    await waitFor(frame, "         BARRE = SUITE  ESC = FIN", 23);
    // Opening other files, pasting one or a class's results is not the activity's.
    for (const id of ["open-button", "paste-button", "bilan-button", "open-demo", "export-button", "prepare"])
      assert.equal(await frame.locator("#" + id).isHidden(), true, size + " " + id);
    assert.equal(await frame.locator("#files .hint").isHidden(), true, size);
    assert.equal(await frame.locator("#reading").isVisible(), true, size);
    if (whole) assert.equal(await fits(frame), true, size);
    // No mouse: the keys are the screen's at once, and one Tab from the
    // platform's page gets back to them.
    assert.equal(await frame.evaluate(() => document.activeElement.id), "keys-in", size);
    await frame.evaluate(() => document.activeElement.blur());
    await page.evaluate(() => { document.body.tabIndex = -1; document.body.focus(); });
    assert.equal(await page.evaluate(() => document.activeElement.tagName), "BODY", size);
    await page.keyboard.press("Tab");
    assert.equal(await frame.evaluate(() => document.activeElement.id), "keys-in", size);
    await page.keyboard.press(" ");
    await waitFor(frame, "TEST  * = FIN", 1);
    await page.keyboard.type("Le chat");
    await waitFor(frame, "Le chat");
    // Nor does a file dropped on it take the activity's place.
    await frame.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(["Un autre texte.\n"], "autre.txt", { type: "text/plain" }));
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await page.keyboard.type(" dort");
    await waitFor(frame, "Le chat dort");
    assert.equal(await frame.locator("#opened-name").textContent(), "dictée.txt, dictée.wav");
    await frame.addScriptTag({ path: axe });
    const result = await frame.evaluate(() => window.axe.run(document));
    assert.deepEqual(result.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target).join(" ")), [], size);
    // Ctrl+F1: to the controls that are left, and back.
    await page.keyboard.press("Control+F1");
    assert.equal(await frame.evaluate(() => document.activeElement.id), "reading", size);
    await page.keyboard.press("Control+F1");
    assert.equal(await frame.evaluate(() => document.activeElement.id), "keys-in", size);
    assert.deepEqual(errors, [], size);
    await context.close();
  }
});

test("learners' names from the platform: shown as a name, cut to the field, never sent back", async () => {
  const facts = dictationPackage("paquet-noms");
  const shown = " ".repeat(9) + "Nom de l'apprenant : ";
  for (const [given, expected] of [
    ["Dupont, Marie", "Marie Dupont"],
    ["  Éloïse \t  Müller-Çelik ", "Éloïse Müller-Çelik"],
    ["Œdipe, Łukasz", "Lukasz OEdipe"],
    ["Dupont,", "Dupont"],
    ["Martin, Jean, Paul", "Martin, Jean, Paul"],
    ["A".repeat(300), "A".repeat(30)],
    // Nothing of it on the PC's screen, or nothing at all: the test asks it.
    ["李小龙", null],
    ["", null]]) {
    const { page, frame, context, errors } = await launched("paquet-noms", facts, given, { click: false });
    if (expected === null) {
      await waitFor(frame, shown.trimEnd(), 20);
      await waitFor(frame, "Tapez votre nom, puis Entrée.", 0);
    } else {
      await waitFor(frame, shown + expected, 20);
      await waitFor(frame, "         BARRE = SUITE  ESC = FIN", 23);
    }
    const sets = await page.evaluate(() => Object.keys(window.sets));
    assert.equal(sets.includes("cmi.core.student_name"), false);
    assert.equal((await model(page)).core.student_name, given);
    assert.deepEqual(errors, [], given);
    await context.close();
  }
});

// Types the dictation's test: `first` the first line, then ends it.
async function typeTest(page, frame, first, opening = true) {
  if (opening) {
    await waitFor(frame, "         BARRE = SUITE  ESC = FIN", 23);
    await page.keyboard.press(" ");
  }
  await waitFor(frame, "TEST  * = FIN", 1);
  await page.keyboard.type(first + " *");
  await waitFor(frame, "POUR FIN");
}

test("a second launch of a finished attempt: the best score and its status kept, the lines numbered after", async () => {
  const facts = dictationPackage("paquet-reprise");
  // The first launch: line 1 right, passed at 75 with the earlier test's lines.
  const earlier = { core: { lesson_status: "passed", score: { raw: "75", min: "0", max: "100" } } };
  const { page, frame, context, errors } = await launched("paquet-reprise", facts, "Dupont, Marie", {
    earlier: { ...earlier, interactions: { 0: { id: "ligne-1", type: "fill-in", result: "correct" },
                                           1: { id: "ligne-2", type: "fill-in", result: "wrong" } } } });
  let cmi = await model(page);
  assert.equal(cmi.core.lesson_status, "passed");
  assert.equal(await page.evaluate(() => window.API.LMSGetValue("cmi.interactions._count")), "2");
  // A worse session (one word right of seven): neither the score nor "passed" goes.
  await typeTest(page, frame, "Le chien");
  await page.waitForFunction(() => window.calls.includes("LMSCommit"), null, { timeout: WAIT_MS });
  cmi = await model(page);
  assert.equal(cmi.core.score.raw, "75");
  assert.equal(cmi.core.lesson_status, "passed");
  assert.equal(cmi.core.exit, "");
  const ids = Object.entries(await page.evaluate(() => window.sets))
    .filter(([name]) => /^cmi\.interactions\.\d+\.id$/.test(name)).map(([name, value]) => [name, value]);
  assert.deepEqual(ids, [["cmi.interactions.2.id", "ligne-1"]]);
  // Another session of the same launch: its lines after those, none rewritten.
  await page.keyboard.press(" ");
  await waitFor(frame, "         BARRE = SUITE  ESC = FIN", 23);
  await page.keyboard.press(" ");
  await waitFor(frame, "TEST  * = FIN", 1);
  // The whole text: the session ends by itself.
  await page.keyboard.type("Le chat dort. Il pleut fort. Bonne nuit.");
  await waitFor(frame, "POUR FIN");
  await page.waitForFunction(() => window.calls.filter((c) => c === "LMSCommit").length >= 2, null,
                             { timeout: WAIT_MS });
  const written = (await page.evaluate(() => window.setsInOrder))
    .filter(([name]) => /^cmi\.interactions\.\d+\.id$/.test(name));
  assert.deepEqual(written, [["cmi.interactions.2.id", "ligne-1"], ["cmi.interactions.3.id", "ligne-1"],
                             ["cmi.interactions.4.id", "ligne-2"], ["cmi.interactions.5.id", "ligne-3"]]);
  cmi = await model(page);
  assert.equal(cmi.core.score.raw, "100");
  assert.equal(cmi.core.lesson_status, "passed");
  assert.equal(cmi.interactions["0"].id, "ligne-1");
  assert.equal(cmi.interactions["1"].id, "ligne-2");
  assert.deepEqual(errors, []);
  await context.close();
  // A new attempt (nothing kept): the session's own score and status.
  const fresh = await launched("paquet-reprise", facts, "Dupont, Marie");
  await typeTest(fresh.page, fresh.frame, "Le chien");
  await fresh.page.waitForFunction(() => window.calls.includes("LMSCommit"), null, { timeout: WAIT_MS });
  cmi = await model(fresh.page);
  assert.equal(cmi.core.lesson_status, "failed");
  assert.equal(Number(cmi.core.score.raw) < 60, true);
  assert.deepEqual(fresh.errors, []);
  await fresh.context.close();
});

test("a platform whose run-time answers errors: the activity works as outside a platform, no call repeated", async () => {
  const facts = dictationPackage("paquet-panne");
  // LMSInitialize "false": no platform; the exercise opens as from its address.
  let run = await launched("paquet-panne", facts, "", { platform: "plateforme-en-panne.html" });
  await waitFor(run.frame, "2.  Petite dictée");
  assert.deepEqual(await run.page.evaluate(() => window.calls), { LMSInitialize: 1 });
  assert.deepEqual(run.errors, []);
  await run.context.close();
  // Initialized, then every value refused and the name throwing: the test
  // asks the name, the session ends with its result, each call once a time.
  run = await launched("paquet-panne", facts, "", { platform: "plateforme-en-panne.html", query: "&init=oui" });
  await waitFor(run.frame, "Tapez votre nom, puis Entrée.");
  await run.page.keyboard.type("Marie");
  await run.page.keyboard.press("Enter");
  await typeTest(run.page, run.frame, "Le chat dort.", false);
  await run.page.waitForFunction(() => window.calls.LMSCommit >= 1, null, { timeout: WAIT_MS });
  const calls = await run.page.evaluate(() => window.calls);
  assert.equal(calls.LMSInitialize, 1);
  assert.equal(calls.LMSCommit, 1);
  assert.equal(calls.LMSSetValue < 30, true, JSON.stringify(calls));
  await run.page.keyboard.press("Escape");
  assert.deepEqual(run.errors, []);
  await run.context.close();
});

test("a recording in a sub-folder, its name with spaces, accents and a #: listed encoded, played from the package", async () => {
  fs.mkdirSync(path.join(work, "sons dictées"), { recursive: true });
  fs.writeFileSync(path.join(work, "sons dictées", "la pluie #2 é.wav"), toneWav(4));
  fs.writeFileSync(path.join(work, "pluie.txt"), "titre: La pluie\naudio: sons dictées/la pluie #2 é.wav\n\n" +
                   "[00:00.50]Il pleut fort.\n[00:02.00]Bonne nuit.\n");
  scormCommand("pluie.txt", "-o", "pluie.zip");
  const manifest = manifestOf(path.join(work, "pluie.zip"));
  assert.match(manifest, /<file href="sons%20dict%C3%A9es\/la%20pluie%20%232%20%C3%A9\.wav"\/>/);
  const facts = checked(path.join(work, "pluie.zip"), "paquet-pluie");
  assert.deepEqual(facts.files, ["soniverb.html", "pluie.txt", "sons dictées/la pluie #2 é.wav"]);
  const { frame, context, errors } = await launched("paquet-pluie", facts, "Dupont, Marie");
  // The recording is there: its length on the opening screen, and it plays.
  await waitFor(frame, "00:00 / 00:04");
  await frame.locator("#keys-in").press("ArrowDown");
  await browserTools.waitUntilGone(frame, "00:00 / 00:04");
  assert.deepEqual(errors, []);
  await context.close();
});

test("an exercise whose own name has a # and a %: the launch address names it, and it opens with its recording", async () => {
  fs.writeFileSync(path.join(work, "grêle #3 à 100%.txt"), "titre: La grêle\n\n[00:00.50]Il grêle.\n");
  fs.writeFileSync(path.join(work, "grêle #3 à 100%.wav"), toneWav(3));
  execFileSync(path.join(root, "scripts/web.sh"), ["scorm", "grêle #3 à 100%.txt", "-o", "grele.zip"],
               { cwd: work, env: { ...process.env, WEB_BUILD_DIR: buildDir }, stdio: "pipe" });
  const facts = checked(path.join(work, "grele.zip"), "paquet-grele");
  assert.deepEqual(facts.files, ["soniverb.html", "grêle #3 à 100%.txt", "grêle #3 à 100%.wav"]);
  const { frame, context, errors } = await launched("paquet-grele", facts, "Dupont, Marie");
  await waitFor(frame, "00:00 / 00:03");
  assert.equal(await frame.locator("#opened-name").textContent(), "grêle #3 à 100%.txt, grêle #3 à 100%.wav");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the platform's name in the result file: a formula kept as text, a comma's name turned round", async () => {
  const facts = dictationPackage("paquet-resultats");
  for (const [given, cell] of [["=SOMME(A1:A9)", "'=SOMME(A1:A9)"], ["Kowalski, Łucja", "Lucja Kowalski"]]) {
    const { page, frame, context, errors } = await launched("paquet-resultats", facts, given);
    await typeTest(page, frame, "Le chat dort.");
    const lines = (await browserTools.downloaded(page, "soniverb-resultats.csv", frame)).trim().split(/\r?\n/);
    assert.equal(lines.length, 2, lines.join("\n"));
    assert.equal(lines[1].split(",")[1], cell, lines[1]);
    assert.deepEqual(errors, [], given);
    await context.close();
  }
});
