// A text pasted into the page ("Coller un texte…") is read as the same file
// opened would be: the same screens, the same messages. The dialog by the
// keyboard alone and under axe-core; and the files dropped together, placed
// by the program's answer (which is the exercise, which the recording), not
// by their extensions.
//
// Run by tests/web/run.sh after the pages are built.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const browserTools = require("./browser.js");
const { rows, waitFor, paste, toneWav, WAIT_MS } = browserTools;

const browser = browserTools.useBrowser();
const openPage = (name) => browserTools.openPage(browser(), name);

const MARKET = "Le marché du samedi.\nPrès de la fontaine, les marchands crient.\n" +
               "On achète des pommes, des poires et du pain.\n";
const DICTATION = "titre: Le chat\n\n[00:01.00]Le chat dort.\n[00:02.00]Il rêve.\n";

const opened = (page, name, bytes) =>
  page.setInputFiles("#open-input", { name: name, mimeType: "text/plain", buffer: Buffer.from(bytes) });
// The page's message above the screen, once it shows; then closed.
async function message(page) {
  const box = page.locator("#notice");
  await box.waitFor({ state: "visible", timeout: WAIT_MS });
  const said = (await box.locator("span").innerText()).trim();
  await box.getByRole("button", { name: "Fermer le message" }).click();
  return said;
}
const trimmed = async (page) => (await rows(page)).map((line) => line.trimEnd());
const focusedId = (page) => page.evaluate(() => (document.activeElement || {}).id || "");
// Waits until the keys are in the screen (the dialog gives them back as it
// closes); fails with the element that has them.
async function keysInScreen(page) {
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "keys-in",
                             null, { timeout: WAIT_MS })
    .catch(async () => assert.fail("the keys are in " + (await focusedId(page))));
}

async function drop(page, files) {
  const data = await page.evaluateHandle((list) => {
    const d = new DataTransfer();
    for (const f of list) d.items.add(new File([new Uint8Array(f.bytes)], f.name));
    return d;
  }, files.map((f) => ({ name: f.name, bytes: Array.from(Buffer.from(f.bytes)) })));
  await page.dispatchEvent("#screen-box", "dragover", { dataTransfer: data });
  await page.dispatchEvent("#screen-box", "drop", { dataTransfer: data });
}

test("lisorama: a pasted text gives the same screens and description as the same file opened", async () => {
  const { page, context, errors } = await openPage("lisorama");
  await waitFor(page, "taper W");
  // The description of the file opened, then of the same text pasted.
  const described = async () => {
    await waitFor(page, "[ le-marché.txt ]");
    const menu = await trimmed(page);
    await page.keyboard.press("d");
    await waitFor(page, "Décompte des mots et des phrases");
    await page.keyboard.press("Enter");
    await waitFor(page, "FIN du FICHIER");
    return { menu: menu, description: await trimmed(page) };
  };
  await opened(page, "le-marché.txt", MARKET);
  const fromFile = await described();
  assert.equal(fromFile.description[2], "VOICI LA DESCRIPTION DU DOCUMENT   le-marché.txt  (de 3 lignes)");
  await page.click("#open-demo");
  await waitFor(page, "[ DÉMONSTRATION ]");
  await paste(page, MARKET, "le-marché.txt");
  const pasted = await described();
  assert.deepEqual(pasted, fromFile);
  assert.equal(await page.locator("#opened-name").innerText(), "le-marché.txt");

  // Kept for the tab like an opened file: a reload starts on it again.
  await page.reload();
  await waitFor(page, "[ le-marché.txt ]");

  // The name left as it is, and one without an extension.
  await paste(page, "Un chat.\n");
  await waitFor(page, "[ texte.txt ]");
  await paste(page, "Un chien.\n", "  mon/texte  ");
  await waitFor(page, "[ mon_texte.txt ]");
  assert.deepEqual(errors, []);
  await context.close();
});

test("soniverb: a pasted exercise gives the same menu and opening screen as the file", async () => {
  const { page, context, errors } = await openPage("soniverb");
  await waitFor(page, "2.  Démonstration");
  const screens = async () => {
    await waitFor(page, "2.  Le chat");
    const menu = await trimmed(page);
    await page.keyboard.press("2");
    await waitFor(page, "BARRE = SUITE  ESC = FIN");
    return { menu: menu, opening: await trimmed(page) };
  };
  await opened(page, "dictee.txt", DICTATION);
  const fromFile = await screens();
  await page.click("#open-demo");
  await waitFor(page, "2.  Démonstration");
  await paste(page, DICTATION);  // the default name, dictee.txt
  assert.deepEqual(await screens(), fromFile);
  assert.equal(await page.locator("#opened-name").innerText(), "dictee.txt");

  // The exercise opened with its recording, then corrected by a paste: the
  // recording stays beside it and plays.
  await page.setInputFiles("#open-input", [
    { name: "dictee.txt", mimeType: "text/plain", buffer: Buffer.from(DICTATION) },
    { name: "dictee.wav", mimeType: "audio/wav", buffer: toneWav(3) }]);
  await waitFor(page, "2.  Le chat");
  await paste(page, DICTATION.replace("Le chat", "Le chat noir"));
  await waitFor(page, "2.  Le chat noir");
  assert.equal(await page.locator("#opened-name").innerText(), "dictee.txt, dictee.wav");
  await page.keyboard.press("2");
  await waitFor(page, "BARRE = SUITE  ESC = FIN");
  await page.keyboard.press(" ");
  await waitFor(page, "║ 00:00 / 00:03  x1");
  assert.deepEqual(errors, []);
  await context.close();
});

test("a bad or empty pasted text gets the program's message, the same as its file's", async () => {
  const cases = [
    { program: "lisorama", menu: "[ DÉMONSTRATION ]", text: "", name: "texte.txt",
      said: "« texte.txt » : le fichier est vide." },
    { program: "lisorama", menu: "[ DÉMONSTRATION ]", text: "\n  \n\n", name: "blanc.txt" },
    { program: "soniverb", menu: "2.  Démonstration", text: "", name: "dictee.txt",
      said: "« dictee.txt » : fichier vide." },
    { program: "soniverb", menu: "2.  Démonstration", text: "essais: 12\n\nLe chat dort.\n",
      name: "dictee.txt", said: "« dictee.txt », ligne 1 : essais : un nombre de 1 à 9 attendu." },
    { program: "soniverb", menu: "2.  Démonstration", text: "titre: Sans texte\n\n", name: "vide.lrc" },
  ];
  for (const c of cases) {
    const { page, context, errors } = await openPage(c.program);
    await waitFor(page, c.menu);
    await opened(page, c.name, c.text);
    const fromFile = await message(page);
    if (c.said) assert.equal(fromFile, c.said);
    await paste(page, c.text, c.name);
    assert.equal(await message(page), fromFile, c.program + ": " + JSON.stringify(c.text));
    // The program runs its built-in text, and has the keys.
    await waitFor(page, c.menu);
    await keysInScreen(page);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("the paste dialog by the keyboard alone: opened, filled, opened as a file; Escape cancels", async () => {
  const { page, context, errors } = await openPage("lisorama");
  await waitFor(page, "taper W");
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return "(page)";
    return e.getAttribute("aria-label") || (e.labels && e.labels[0] ? e.labels[0].textContent : "") ||
           e.textContent.trim() || e.id;
  });
  // Ctrl+F1 out of the screen, Tab to the button, Enter opens the dialog on
  // its text field.
  const openByKeys = async () => {
    await page.keyboard.press("Control+F1");
    let name = await focused();
    for (let i = 0; i < 6 && name !== "Coller un texte…"; i++) {
      await page.keyboard.press("Tab");
      name = await focused();
    }
    assert.equal(name, "Coller un texte…");
    await page.keyboard.press("Enter");
  };
  await openByKeys();
  await page.getByRole("dialog", { name: "Coller un texte" }).waitFor({ timeout: WAIT_MS });
  assert.equal(await focusedId(page), "paste-text");
  // Escape closes it: nothing opened, the keys back in the screen.
  await page.keyboard.type("Un brouillon.");
  await page.keyboard.press("Escape");
  await page.getByRole("dialog").waitFor({ state: "hidden", timeout: WAIT_MS });
  await keysInScreen(page);
  assert.ok((await rows(page)).some((l) => l.includes("[ DÉMONSTRATION ]")));
  // Keys in the dialog were the page's, not the program's.
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Escape");
  await waitFor(page, "Pour choisir, TAPER la lettre signalée");

  // Again, to the end: the draft is still there; Tab goes from field to
  // field and on to the buttons, and stays inside the dialog.
  await openByKeys();
  assert.equal(await page.inputValue("#paste-text"), "Un brouillon.");
  await page.keyboard.press("Control+a");
  await page.keyboard.type("Le phare.");
  await page.keyboard.press("Enter");
  await page.keyboard.type("La mer monte.");
  const order = [];
  for (const key of ["Tab", "Tab", "Tab", "Tab", "Shift+Tab", "Shift+Tab"]) {
    await page.keyboard.press(key);
    order.push(await focused());
  }
  assert.deepEqual(order, ["Nom du fichier", "Ouvrir", "Annuler", "Texte", "Annuler", "Ouvrir"]);
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Control+a");
  await page.keyboard.type("phare");
  await page.keyboard.press("Enter");  // in the name field: "Ouvrir"
  await waitFor(page, "[ phare.txt ]");
  await keysInScreen(page);
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Enter");
  await waitFor(page, "VOICI LA DESCRIPTION DU DOCUMENT   phare.txt  (de 2 lignes)");

  // Ctrl+Enter in the text opens it too.
  await openByKeys();
  assert.equal(await page.inputValue("#paste-text"), "");
  assert.equal(await page.inputValue("#paste-name"), "texte.txt");
  await page.keyboard.type("Le vent souffle.");
  await page.keyboard.press("Control+Enter");
  await waitFor(page, "[ texte.txt ]");
  await keysInScreen(page);
  assert.deepEqual(errors, []);
  await context.close();
});

test("axe-core finds no violation with the paste dialog open, on either page", async () => {
  const axe = require.resolve("axe-core/axe.min.js");
  for (const [program, menu] of [["lisorama", "taper W"], ["soniverb", "2.  Démonstration"]]) {
    const { page, context, errors } = await openPage(program);
    await waitFor(page, menu);
    await page.getByRole("button", { name: "Coller un texte…" }).click();
    const dialog = page.getByRole("dialog", { name: program === "soniverb" ? "Coller un exercice" : "Coller un texte" });
    await dialog.waitFor({ timeout: WAIT_MS });
    // Its fields and buttons by their names, as a screen reader gives them.
    await dialog.getByRole("textbox", { name: program === "soniverb" ? "Texte de l'exercice" : "Texte" }).fill("Un.");
    assert.equal(await dialog.getByRole("textbox", { name: "Nom du fichier" }).inputValue(),
                 program === "soniverb" ? "dictee.txt" : "texte.txt");
    await page.addScriptTag({ path: axe });
    const result = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`), [],
                     program);
    await dialog.getByRole("button", { name: "Annuler" }).click();
    await dialog.waitFor({ state: "hidden", timeout: WAIT_MS });
    await keysInScreen(page);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("files dropped together are placed by the program's answer, whatever their extensions' case", async () => {
  const { page, context, errors } = await openPage("soniverb");
  await waitFor(page, "2.  Démonstration");
  // The exercise in capitals; its header names a recording whose extension
  // the page knows nothing of: the program says it is the recording, so the
  // exercise opens at once and plays it.
  await drop(page, [
    { name: "voix.son", bytes: toneWav(3) },
    { name: "DICTEE.TXT", bytes: "titre: Le chat\naudio: voix.son\n\n[00:01.00]Le chat dort.\n" },
  ]);
  await waitFor(page, "2.  Le chat");
  await page.keyboard.press("2");
  await page.keyboard.press(" ");
  await waitFor(page, "║ 00:00 / 00:03  x1");
  // The exercise's own name with a sound extension in capitals, and a .lrc
  // exercise: one exercise, opened at once.
  await drop(page, [
    { name: "Chanson.LRC", bytes: "[ti:La pluie]\n[00:01.00]Il pleut.\n" },
    { name: "Chanson.WAV", bytes: toneWav(1) },
  ]);
  await waitFor(page, "2.  La pluie");
  // Two exercises and a recording: the program's list of the two.
  await drop(page, [
    { name: "a.txt", bytes: "titre: Premier\n\nUn.\n" },
    { name: "b.Txt", bytes: "titre: Second\n\nDeux.\n" },
    { name: "a.Ogg", bytes: toneWav(1) },
  ]);
  await waitFor(page, "2.  Exercices");
  await page.keyboard.press("2");
  await waitFor(page, "b.Txt");
  assert.ok(!(await rows(page)).some((l) => l.includes("a.Ogg")));
  // Recordings only: the program says there is no exercise among them.
  await drop(page, [{ name: "voix.OPUS", bytes: toneWav(1) }, { name: "voix.FLAC", bytes: toneWav(1) }]);
  assert.equal(await message(page), "« Exercices » : aucun exercice (.txt ou .lrc) dans ce dossier.");
  await waitFor(page, "2.  Démonstration");
  assert.deepEqual(errors, []);
  await context.close();

  // lisorama: of several files, the text ones are its documents; a file
  // alone is one whatever its name.
  const l = await openPage("lisorama");
  await waitFor(l.page, "taper W");
  await drop(l.page, [{ name: "photo.png", bytes: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0]) },
                      { name: "PHARE.TXT", bytes: "Le phare.\n" }]);
  await waitFor(l.page, "[ PHARE.TXT ]");
  await drop(l.page, [{ name: "notes.md", bytes: "Des notes.\n" }]);
  await waitFor(l.page, "[ notes.md ]");
  assert.deepEqual(l.errors, []);
  await l.context.close();
});
