// The two pages in Chromium: the screens read back through window.pcScreen,
// real key presses, the excerpt file's download, a coarse look at the pixels,
// a reader's own documents and exercises opened with the page's button and
// by its address, a recording heard through the page, a test session's
// result file, and the page's idleness at the menu.
//
// Run by tests/web/run.sh (which builds the pages first); WEB_BUILD_DIR names
// the folder with lisorama.html and soniverb.html.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const os = require("node:os");
const { test, before, after } = require("node:test");
const { decodePng } = require("./png.js");
const browserTools = require("./browser.js");
const { rows, waitFor, waitForRowStart, waitUntilGone, toneWav, WAIT_MS, buildDir } = browserTools;

// A web server for the pages opened by their address (?doc=, ?exercice=):
// a browser fetches nothing from a page opened from disk. It serves the two
// pages and the files the tests put beside them.
const site = fs.mkdtempSync(path.join(os.tmpdir(), "pages-site-"));
let server, siteUrl;
const requested = [];  // the paths the pages asked the server for
const TYPES = { ".html": "text/html; charset=utf-8", ".txt": "text/plain; charset=utf-8",
                ".wav": "audio/wav", ".ogg": "audio/ogg" };
function serveSite() {
  for (const name of ["lisorama.html", "soniverb.html"])
    fs.copyFileSync(path.join(buildDir, name), path.join(site, name));
  fs.cpSync(path.join(buildDir, "exemples"), path.join(site, "exemples"), { recursive: true });
  return browserTools.serveFolder(site, TYPES, (wanted) => requested.push(wanted)).then((served) => {
    ({ server, url: siteUrl } = served);
  });
}
function besideThePages(name, bytes) {
  fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
  fs.writeFileSync(path.join(site, name), bytes);
}

before(serveSite);
after(() => {
  if (server) server.close();
  fs.rmSync(site, { recursive: true, force: true });
});

const browser = browserTools.useBrowser();
const openPage = (name, address) => browserTools.openPage(browser(), name, address);

const HEADER = "\nExtrait de LISORAMA (demo) MERU Kesi\n" + "\nFichier  ■■■■■■\n\n";
const PAGE =
  "\n\n" +
  "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de  25 lignes)\n\n" +
  "CE DOCUMENT CONTIENT :\n\n" +
  "           13  PHRASES\n\n" +
  "           114  MOTS, DONT   85  MOTS DIFFÉRENTS,\n\n" +
  "           ET  69  HAPAX (utilisés une seule fois)\n\n" +
  "           longueur moyenne des mots différents : 4\n\n" +
  "           longueur moyenne de tous les mots :  4\n\n" +
  "           moyenne du nombre de mots par phrase :  8\n\n\n" +
  "           RICHESSE du vocabulaire :  14   (maximum  20 !)\n\n\n\n";

test("lisorama: the menu row by row, then its screen's pixels", async () => {
  const { page, context, errors } = await openPage("lisorama");
  await waitFor(page, "Si la différence ne se voit pas sur l'écran,  taper W");
  const r = await rows(page);
  assert.equal(await page.evaluate(() => window.pcScreen.width()), 80);
  assert.equal(r.length, 25);
  for (const line of r) assert.equal([...line].length, 80);
  const expected = [
    "     « LISORAMA »   MERU Kesi  -  4, passage des Glycines  -  75099 PARIS",
    "       un programme pour lire plus et plus loin...   [ DÉMONSTRATION ]",
    " ╔══════════════════╦══════════════════╦══════════════════╦══════════════════╗",
    " ║                  ║                  ║                  ║                  ║",
    " ║    silhouette ≡  ║    masques ≡     ║    closures      ║    filtrage ≡    ║",
    " ║                  ║                  ║                  ║                  ║",
    " ╠══════════════════╬══════════════════╬══════════════════╬══════════════════╣",
    " ║                  ║                  ║                  ║                  ║",
    " ║    description ≡ ║   remarquables   ║    en zigzag     ║    survol        ║",
    " ║                  ║                  ║                  ║                  ║",
    " ╠══════════════════╬══════════════════╬══════════════════╬══════════════════╣",
    " ║                  ║                  ║                  ║                  ║",
    " ║    loto masqué   ║  compressions ≡  ║    en désordre   ║    en couleur    ║",
    " ║                  ║                  ║                  ║                  ║",
    " ╠══════════════════╬══════════════════╬══════════════════╬══════════════════╣",
    " ║                  ║                  ║                  ║                  ║",
    " ║    réciteur      ║    courseur      ║    prompteur     ║    locuteur ≡    ║",
    " ║                  ║                  ║                  ║                  ║",
    " ╚══════════════════╩══════════════════╩══════════════════╩══════════════════╝",
    "      Une illustration de quelques fonctions de l'écrit sans papier.",
    "      Pour choisir, TAPER la lettre signalée puis VALIDER   Esc = Fin",
    "                Si la différence ne se voit pas sur l'écran,  taper W",
    "", "", "",
  ];
  assert.deepEqual(r.map((line) => line.trimEnd()), expected);

  // The grid's light green lines must be on the canvas where the rows and
  // columns put them, and nowhere in the title rows: a blank or garbled
  // canvas fails here.
  const png = decodePng(await page.locator("#screen").screenshot());
  const green = (x, y) => {
    const [red, g, b] = png.pixel(Math.floor(x), Math.floor(y));
    return g > 180 && red < 150 && b < 150;
  };
  const cellW = png.width / 80, cellH = png.height / 25;
  const bandHasGreen = (row, column, horizontal) => {
    // Any green pixel across the cell's middle, down (horizontal line) or
    // across (vertical line).
    const x0 = (column - 1) * cellW, y0 = (row - 1) * cellH;
    if (horizontal) {
      for (let y = y0; y < y0 + cellH; y++) if (green(x0 + cellW / 2, y)) return true;
    } else {
      for (let x = x0; x < x0 + cellW; x++) if (green(x, y0 + cellH / 2)) return true;
    }
    return false;
  };
  for (const row of [3, 7, 11, 15, 19])
    for (const column of [5, 15, 30, 45, 60, 75])
      assert.ok(bandHasGreen(row, column, true), `no grid line at row ${row} column ${column}`);
  for (const column of [2, 21, 40, 59, 78])
    for (const row of [4, 8, 12, 16, 18])
      assert.ok(bandHasGreen(row, column, false), `no grid line at column ${column} row ${row}`);
  for (const row of [1, 2, 22, 24])
    for (const column of [2, 21, 40, 59, 78])
      assert.ok(!bandHasGreen(row, column, true), `green where none belongs: row ${row}`);
  // Inside a box, between the lines, the screen is black.
  const [r0, g0, b0] = png.pixel(Math.floor(10.5 * cellW), Math.floor(3.5 * cellH));
  assert.ok(r0 + g0 + b0 < 60, "the inside of a box is not black");
  // 4:3, as the PC's monitor.
  assert.ok(Math.abs(png.width / png.height - 4 / 3) < 0.03, `proportion ${png.width}x${png.height}`);

  // A window too small for the screen's smallest cells: the screen is scaled
  // down into it, every row shown, none cut off.
  await page.setViewportSize({ width: 420, height: 330 });
  await page.waitForFunction(() => {
    const c = document.getElementById("screen").getBoundingClientRect();
    const b = document.getElementById("screen-box").getBoundingClientRect();
    return c.height < 200 && c.top >= b.top - 0.5 && c.bottom <= b.bottom + 0.5 &&
           c.left >= b.left - 0.5 && c.right <= b.right + 0.5;
  }, null, { timeout: WAIT_MS });

  assert.deepEqual(errors, []);
  await context.close();
});

test("lisorama: the description's figures, printed, its excerpt file downloaded, kept and appended", async () => {
  const { page, context, errors } = await openPage("lisorama");
  await waitFor(page, "description");
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Enter");
  await waitFor(page, "                   FIN du FICHIER   I  F  ESC = MENU", 25);
  const r = await rows(page);
  assert.equal(r[2].trimEnd(), "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de 25 lignes)");
  assert.equal(r[6].trimEnd(), "         13   PHRASES");
  assert.equal(r[8].trimEnd(), "         114  MOTS, DONT  85   MOTS DIFFÉRENTS,");
  assert.equal(r[10].trimEnd(), "         ET 69   HAPAX (utilisés une seule fois)");
  assert.equal(r[19].trimEnd(), "         RICHESSE du vocabulaire :  14   (maximum 20 !)");

  // I prints the page: the print dialog opens once, on the printed text.
  await page.keyboard.press("i");
  await page.waitForFunction(() => window.printDialogs === 1, null, { timeout: WAIT_MS });
  const printed = await page.locator("#print-page pre").allTextContents();
  assert.equal(printed.length, 1);
  assert.ok(printed[0].includes("           114  MOTS, DONT   85  MOTS DIFFÉRENTS,\n"), printed[0]);
  assert.ok(printed[0].startsWith("\nExtrait de LISORAMA (demo) MERU Kesi\n"), printed[0]);

  const saveAs = async (name) => {
    await page.keyboard.press("f");
    await waitFor(page, "Nom du fichier (cumul si même nom) :");
    await page.keyboard.type(name);
    await page.keyboard.press("Enter");
    await waitUntilGone(page, "Nom du fichier");
    await waitFor(page, "FIN du FICHIER", 0);
  };
  const downloaded = (name) => browserTools.downloaded(page, name);

  const EXCERPT = HEADER + PAGE;
  const name = "extrait-élève.txt";
  await saveAs(name);
  assert.equal(await downloaded(name), EXCERPT);
  const sizeText = await page.locator("#file-list li", { hasText: name }).locator(".size").innerText();
  assert.equal(sizeText, Buffer.byteLength(EXCERPT) + " octets");

  // The same name again: the page is appended (the heading once), as on disk.
  await saveAs(name);
  await page.locator("#file-list li .size", { hasText: Buffer.byteLength(EXCERPT + PAGE) + " octets" })
    .waitFor({ timeout: WAIT_MS });
  assert.equal(await downloaded(name), EXCERPT + PAGE);

  // Kept in the browser's storage: a new visit of the page still lists it,
  // with the same bytes.
  await page.reload();
  await waitFor(page, "description");
  assert.equal(await downloaded(name), EXCERPT + PAGE);

  // Deleted from the list: gone from the page and from storage.
  page.once("dialog", (d) => d.accept());
  await page.locator("#file-list li", { hasText: name }).getByRole("button", { name: "Supprimer" }).click();
  await page.locator("#file-list li", { hasText: name }).waitFor({ state: "detached", timeout: WAIT_MS });
  assert.equal(await page.evaluate(() => Object.keys(localStorage).length), 0);

  assert.deepEqual(errors, []);
  await context.close();
});

test("lisorama: an accented letter typed into the cloze", async () => {
  const { page, context, errors } = await openPage("lisorama");
  const margin = " ".repeat(19);
  await waitFor(page, "closures");
  await page.keyboard.press("u");
  await waitFor(page, "Un mot masqué à intervalles réguliers.");
  await page.keyboard.press("Enter");
  await waitFor(page, "automatique");
  await page.keyboard.press("a");
  await waitFor(page, "Closure  tous les 5  mots de plus de 5 lettres.", 23);
  await page.keyboard.press("x");
  await waitFor(page, "Ligne la plus longue");
  await page.keyboard.press("Enter");
  await waitFor(page, margin + "Se trouva fort ■■■■■■■■■", 5);
  // Each plot is a small square: side by side they stay apart, so that the
  // reader can count the letters (dark between two, light inside one).
  const png = decodePng(await page.locator("#screen").screenshot());
  const cellW = png.width / 80, cellH = png.height / 25;
  const light = (column, dx) => {
    const [r, g, b] = png.pixel(Math.floor((column - 1 + dx) * cellW), Math.floor(4.5 * cellH));
    return r + g + b > 300;
  };
  for (let column = 35; column < 43; column++) {
    assert.ok(light(column, 0.45), `plot at column ${column} is not drawn`);
    assert.ok(!light(column + 1, 0.02), `plots at columns ${column} and ${column + 1} touch`);
  }
  // "é" is not on the keyboard Chromium emulates: it arrives as typed text
  // (an input event), as from a French layout or a dead key.
  await page.keyboard.type("dépourvue");
  await page.keyboard.press("Enter");
  await waitFor(page, margin + "Chez la fourmi sa ■■■■■■■,", 10);
  assert.equal((await rows(page))[4].trimEnd(), margin + "Se trouva fort dépourvue");
  assert.deepEqual(errors, []);
  await context.close();
});

test("soniverb: song lines typed with a function key for an accent and a phone's apostrophe, and their score", async () => {
  const { page, context, errors } = await openPage("soniverb");
  await waitFor(page, "2.  Démonstration");
  await page.keyboard.press("2");
  await waitFor(page, "BARRE = SUITE  ESC = FIN");
  await page.keyboard.press(" ");
  await waitFor(page, "VALider = RÉPonse  ESCape = SORTIE");
  assert.equal(await page.evaluate(() => window.pcScreen.width()), 40);
  for (const line of await rows(page)) assert.equal([...line].length, 40);

  await page.keyboard.type("Au clair de la lune,");
  await page.keyboard.type("Mon ami Pierrot,");
  await waitFor(page, "Mon ami Pierrot,");
  await page.keyboard.type("Pr");
  await page.keyboard.press("F8");  // ê
  await page.keyboard.type("te-moi ta plume,");
  await waitForRowStart(page, "Prête-moi ta plume,");
  await page.waitForFunction(() => window.pcScreen.rows()[22].includes("100 %"), null,
                             { timeout: WAIT_MS, polling: 50 });
  assert.equal((await rows(page))[22].trimEnd(), " ".repeat(34) + "100 %");
  // A phone's keyboard types ’ for the apostrophe: it is the PC's '.
  await page.keyboard.type("Pour ");
  await page.keyboard.press("F1");  // é
  await page.keyboard.type("crire un mot. Ma chandelle est morte, Je n’ai plus de feu.");
  await waitForRowStart(page, "Je n'ai plus  de feu.");
  assert.equal((await rows(page))[22].trimEnd(), " ".repeat(34) + "100 %");
  assert.deepEqual(errors, []);
  await context.close();
});

const MARKET = "Le marché du samedi.\nPrès de la fontaine, les marchands crient.\n" +
               "On achète des pommes, des poires et du pain.\n";

test("lisorama: a reader's document opened with the page's button, kept, refused, by its address and dropped", async () => {
  const { page, context, errors } = await openPage("lisorama");
  await waitFor(page, "taper W");
  await page.setInputFiles("#open-input", { name: "le-marché.txt", mimeType: "text/plain",
                                            buffer: Buffer.from(MARKET) });
  // The page starts again on it, as the command line would.
  await waitFor(page, "       un programme pour lire plus et plus loin...  [ le-marché.txt ]", 2);
  assert.equal(await page.locator("#opened-name").innerText(), "le-marché.txt");
  await page.keyboard.press("d");
  await waitFor(page, "Décompte des mots et des phrases");
  await page.keyboard.press("Enter");
  await waitFor(page, "FIN du FICHIER", 0);
  const r = (await rows(page)).map((line) => line.trimEnd());
  assert.equal(r[2], "VOICI LA DESCRIPTION DU DOCUMENT   le-marché.txt  (de 3 lignes)");
  assert.equal(r[6], "         3    PHRASES");
  assert.equal(r[8], "         20   MOTS, DONT  17   MOTS DIFFÉRENTS,");

  // A reload keeps it; the button beside it goes back to the built-in fable.
  await page.reload();
  await waitFor(page, "[ le-marché.txt ]");
  await page.click("#open-demo");
  await waitFor(page, "[ DÉMONSTRATION ]");
  assert.equal(await page.locator("#opened-name").innerText(), "Texte de démonstration");

  // A file that is not text: one French line above the screen, and the fable.
  await page.setInputFiles("#open-input", { name: "photo.png", mimeType: "image/png",
                                            buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 1]) });
  await page.locator("#notice", { hasText: "« photo.png » : ce n'est pas un fichier de texte." })
    .waitFor({ timeout: WAIT_MS });
  await waitFor(page, "[ DÉMONSTRATION ]");
  await context.close();

  // A file beside the page, named by the address; then several files at
  // once: the program's own list to choose from.
  besideThePages("textes/le-marché.txt", MARKET);
  const byAddress = await openPage("lisorama", siteUrl + "lisorama.html?doc=textes/le-march%C3%A9.txt");
  await waitFor(byAddress.page, "[ le-marché.txt ]");
  // Two files dropped on the page.
  const dropped = await byAddress.page.evaluateHandle(() => {
    const data = new DataTransfer();
    data.items.add(new File(["Un.\n"], "a.txt", { type: "text/plain" }));
    data.items.add(new File(["Deux.\n"], "b.txt", { type: "text/plain" }));
    return data;
  });
  await byAddress.page.dispatchEvent("#screen-box", "dragover", { dataTransfer: dropped });
  await byAddress.page.dispatchEvent("#screen-box", "drop", { dataTransfer: dropped });
  await waitFor(byAddress.page, "Choix du document");
  await waitFor(byAddress.page, "║ b.txt");
  await byAddress.page.keyboard.press("ArrowDown");
  await byAddress.page.keyboard.press("Enter");
  await waitFor(byAddress.page, "[ b.txt ]");
  // After its closing screen the list comes back on b.txt: Enter opens it again.
  await byAddress.page.keyboard.press("Escape");
  await waitFor(byAddress.page, "Document lu : b.txt");
  await byAddress.page.keyboard.press("x");
  await waitFor(byAddress.page, "Choix du document");
  await byAddress.page.keyboard.press("Enter");
  await waitFor(byAddress.page, "[ b.txt ]");
  // An address that leads nowhere is said, and the fable is read.
  await byAddress.page.goto(siteUrl + "lisorama.html?doc=textes/absent.txt");
  await byAddress.page.locator("#notice", { hasText: "« textes/absent.txt » : fichier introuvable" })
    .waitFor({ timeout: WAIT_MS });
  await waitFor(byAddress.page, "[ DÉMONSTRATION ]");
  // A "%" that starts no escape is part of the file's name.
  besideThePages("textes/100%.txt", MARKET);
  await byAddress.page.goto(siteUrl + "lisorama.html?doc=textes/100%.txt");
  await waitFor(byAddress.page, "[ 100%.txt ]");
  assert.deepEqual(errors.concat(byAddress.errors), []);
  await byAddress.context.close();
});

const DICTATION = "titre: Le chat\n\n[00:01.00]Le chat dort.\n[00:02.00]Il rêve.\n";

test("soniverb: an exercise opened with its recording, a line heard at two speeds", async () => {
  const { page, context, errors } = await openPage("soniverb");
  await waitFor(page, "2.  Démonstration");
  await page.setInputFiles("#open-input", [
    { name: "dictee.txt", mimeType: "text/plain", buffer: Buffer.from(DICTATION) },
    { name: "dictee.wav", mimeType: "audio/wav", buffer: toneWav(3) }]);
  await waitFor(page, "2.  Le chat");
  await page.keyboard.press("2");
  await waitFor(page, "║ 00:00 / 00:03  x1");
  const heard = () => page.evaluate(() => window.pcSound.recorded());
  // Up replays the first line (1 s to 2 s): one second of samples reaches
  // the page's sound queue, then the player stops at the line's end.
  await page.keyboard.press("ArrowUp");
  await waitFor(page, "║ 00:02 / 00:03  x1");
  await page.waitForFunction(() => window.pcSound.recorded().samples === 44100, null,
                             { timeout: WAIT_MS });
  const first = await heard();
  // The tone's level (its amplitude 8000 is 5657 as a mean square root).
  const level = (samples, energy) => Math.sqrt(energy / samples);
  assert.ok(Math.abs(level(first.samples, first.energy) - 5657) < 300, JSON.stringify(first));
  // At half speed the same line gives twice the samples, stretched, not
  // padded with silence: the tone keeps its level.
  await page.keyboard.press("Insert");
  await page.keyboard.press("Insert");
  await waitFor(page, "x0,5");
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => window.pcSound.recorded().samples === 44100 + 88200, null,
                             { timeout: WAIT_MS }).catch(async () => {
    throw new Error(`heard ${JSON.stringify(await heard())}`);
  });
  await waitFor(page, "║ 00:02 / 00:03  x0,5");
  const both = await heard();
  const slow = level(both.samples - first.samples, both.energy - first.energy);
  assert.ok(Math.abs(slow - 5657) < 0.15 * 5657, `level at half speed ${slow}`);

  // The example exercise served beside the pages, by its address: its Ogg
  // Vorbis recording found beside it (the header names none) and decoded.
  if (fs.existsSync(path.join(site, "exemples/marche.ogg"))) {
    await page.goto(siteUrl + "soniverb.html?exercice=exemples/marche.txt");
    await waitFor(page, "2.  Le marché du samedi");
    await page.keyboard.press("2");
    await waitFor(page, "║ 00:00 / 00:25  x1");
  } else {
    console.log("# no exemples/marche.ogg (espeak-ng or sox missing): the Ogg recording is not tried");
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("soniverb: by the page's address, the recording the exercise's header names and nothing else", async () => {
  // The header in Windows-1252, read as the program reads it: the name is
  // the accented one, in a folder below the exercise's.
  besideThePages("dictees/sons/chat-été.wav", toneWav(2));
  besideThePages("dictees/chat-ete.txt",
                 Buffer.from("titre: L'été\naudio: sons/chat-\xe9t\xe9.wav\n\nLe chat dort.\n", "latin1"));
  // Named out of its folder: not fetched, and the program says why.
  besideThePages("dictees/dehors.txt", "audio: ../chat.wav\n\nLe chat dort.\n");
  besideThePages("chat.wav", toneWav(1));
  requested.length = 0;
  const { page, context, errors } = await openPage("soniverb", siteUrl + "soniverb.html?exercice=dictees/chat-ete.txt");
  await waitFor(page, "2.  L'été");
  await page.keyboard.press("2");
  await waitFor(page, "║ 00:00 / 00:02  x1");
  assert.deepEqual(requested.filter((p) => p.startsWith("/dictees/")),
                   ["/dictees/chat-ete.txt", "/dictees/sons/chat-été.wav"]);
  requested.length = 0;
  await page.goto(siteUrl + "soniverb.html?exercice=dictees/dehors.txt");
  await page.locator("#notice").getByText("« dehors.txt », ligne 1").waitFor({ timeout: WAIT_MS });
  assert.deepEqual(requested.filter((p) => p.endsWith(".wav")), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("soniverb: a test session from the page's address, its result file downloaded", async () => {
  besideThePages("dictees/chat.txt", "titre: Le chat\nmode: test\n\nMa sœur dort.\nIl rêve.\n");
  const { page, context, errors } = await openPage("soniverb", siteUrl + "soniverb.html?exercice=dictees/chat.txt");
  await waitFor(page, "2.  Le chat");
  await page.keyboard.press("2");
  await waitFor(page, "Nom de l'apprenant");
  await page.keyboard.type("Zoé");
  await page.keyboard.press("Enter");
  await waitFor(page, "TEST  * = FIN");
  // œ typed as one key is the "oe" the exercise holds.
  await page.keyboard.type("Ma sœur dort.");
  await waitFor(page, "Ma soeur dort.");
  await page.keyboard.type("*");
  await waitFor(page, "POUR FIN");
  // Three words of five: the two not reached count as failures.
  assert.ok((await rows(page))[23].includes(" 60 %"), (await rows(page)).join("\n"));
  const csv = (await browserTools.downloaded(page, "soniverb-resultats.csv")).split("\n");
  assert.equal(csv[0], "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs," +
                       "pourcentage,dont lettres en trop,mots de l'exercice,mots atteints,mots échoués");
  assert.ok(csv[1].includes(",Zoé,Le chat,test,4,"), csv[1]);
  // No word written by the program: the failed words' cell is empty.
  assert.ok(csv[1].endsWith(",5,3,2,60,0,5,3,"), csv[1]);
  assert.equal(csv[2], "");
  assert.equal(csv.length, 3);
  assert.deepEqual(errors, []);
  await context.close();
});

test("both pages stay idle at their menu (Chromium's performance metrics over 5 s)", async () => {
  for (const [name, shown] of [["lisorama", "taper W"], ["soniverb", "2.  Démonstration"]]) {
    const { page, context, errors } = await openPage(name);
    await waitFor(page, shown);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const busy = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      return metrics.find((m) => m.name === "TaskDuration").value;
    };
    const start = await busy(), t0 = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 5000));  // the span measured
    const share = (await busy() - start) / ((Date.now() - t0) / 1000);
    console.log(`# ${name}: main thread busy ${(100 * share).toFixed(2)} % of 5 s at the menu`);
    // A busy loop keeps the main thread near 100 %; an idle page is near 0.
    assert.ok(share < 0.3, `${name} is busy ${(100 * share).toFixed(1)} % of the time at its menu`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});
