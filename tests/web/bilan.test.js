// The class's results in soniverb's page: the teacher opens the result files
// of two tablets (both named soniverb-resultats.csv, one saved by a French
// spreadsheet in Windows-1252 with semicolons), the program shows the class
// at once; Escape leads to its menu, whose item 3 shows it again; I prints
// it, F saves it among the page's files (downloaded as UTF-8), and the
// opened files are kept for the next visit.
//
// Run by tests/web/run.sh after the pages are built.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const browserTools = require("./browser.js");
const { openPage, rows, waitFor, waitUntilGone, WAIT_MS } = browserTools;

const browser = browserTools.useBrowser();

const HEADER =
  "date,apprenant,exercice,mode,essais,durée (s),mots,mots identifiés,échecs,pourcentage," +
  "dont lettres en trop,mots de l'exercice,mots atteints,mots échoués\n";
const TABLET_ONE = HEADER +
  "2026-03-05T09:00:00+01:00,Zoé,Le marché,test,4,95,12,9,3,75,0,12,12,poivre marché poivre\n" +
  "2026-03-12T09:00:00+01:00,Zoé,Le marché,test,4,70,12,11,1,91,0,12,12,poivre\n";
// Windows-1252, semicolons, CR LF, the first format's header and a line
// appended since.
const TABLET_TWO = Buffer.from(
  "date;apprenant;exercice;mode;essais;durée (s);mots;mots identifiés;échecs;pourcentage\r\n" +
  "2026-03-05T09:05:00+01:00;Ali;Le marché;test;4;80;12;12;0;100\r\n" +
  "2026-03-12T09:10:00+01:00;Bérénice;Le marché;test;4;3700;12;6;6;50;0;12;12;fromage marché\r\n",
  "latin1");

const SCREEN = [
  "BILAN DE LA CLASSE",
  "",
  "3 apprenants, 4 séances, 2 fichiers de résultats",
  "Exercice : Le marché",
  "",
  "Apprenant                       Séances   Dernier   Meilleur   Temps total",
  "Ali                                   1     100 %      100 %          1:20",
  "Bérénice                              1      50 %       50 %       1:01:40",
  "Zoé                                   2      91 %       91 %          2:45",
  "",
  "Mots le plus souvent échoués (nombre d'échecs)",
  "    3 poivre                  2 marché                  1 fromage",
];

const MENU_ITEM = " ".repeat(30) + "3.  Bilan de la classe";

async function openResults(page) {
  await page.setInputFiles("#bilan-input", [
    { name: "soniverb-resultats.csv", mimeType: "text/csv", buffer: Buffer.from(TABLET_ONE) },
    { name: "soniverb-resultats.csv", mimeType: "text/csv", buffer: TABLET_TWO },
  ]);
}

test("soniverb: the class's results from the result files the teacher opens", async () => {
  const { page, context, errors } = await openPage(browser(), "soniverb");
  await waitFor(page, "2.  Démonstration");
  // No result file yet: the menu is as it always was.
  assert.equal((await rows(page))[18].trim(), "");
  await page.getByRole("button", { name: "Ouvrir des résultats (CSV)…" }).waitFor();

  await openResults(page);
  await waitFor(page, "BILAN DE LA CLASSE", 1);
  await waitFor(page, " POUR FICHIER");
  const r = await rows(page);
  for (let i = 0; i < SCREEN.length; i++) assert.equal(r[i].trimEnd(), SCREEN[i], "row " + (i + 1));
  // Both files kept among the page's files, the second under a name of its own.
  await page.locator("#file-list li", { hasText: "soniverb-resultats.csv" }).waitFor({ timeout: WAIT_MS });
  await page.locator("#file-list li", { hasText: "soniverb-resultats (2).csv" }).waitFor({ timeout: WAIT_MS });

  // I prints the whole report.
  await page.keyboard.press("i");
  await page.waitForFunction(() => window.printDialogs === 1, null, { timeout: WAIT_MS });
  const printed = (await page.locator("#print-page pre").allTextContents()).join("");
  assert.ok(printed.startsWith("BILAN DE LA CLASSE - « SONIVERB »\n\n3 apprenants, 4 séances"), printed);
  assert.ok(printed.includes(SCREEN[8] + "\n"), printed);

  // F saves it among the page's files, as UTF-8 text.
  await page.keyboard.press("f");
  await waitFor(page, "Nom du fichier (Entrée : bilan-classe.txt) :");
  await page.keyboard.press("Enter");
  await waitFor(page, "Bilan ajouté à « bilan-classe.txt ».", 24);
  const saved = await browserTools.downloaded(page, "bilan-classe.txt");
  assert.equal(saved, "BILAN DE LA CLASSE - « SONIVERB »\n\n" +
                      SCREEN.slice(2).join("\n") + "\n\n");

  // Escape: the program's menu, which offers the class's results again.
  await page.keyboard.press("Escape");
  await waitFor(page, MENU_ITEM, 19);
  await page.keyboard.press("3");
  await waitFor(page, "BILAN DE LA CLASSE", 1);
  assert.equal((await rows(page))[8].trimEnd(), SCREEN[8]);

  // The same files opened again are not kept twice.
  await openResults(page);
  await waitFor(page, "3 apprenants, 4 séances, 2 fichiers de résultats", 3);

  // The next visit still holds them: the menu offers the results.
  await page.reload();
  await waitFor(page, MENU_ITEM, 19);
  await page.keyboard.press("3");
  await waitFor(page, "3 apprenants, 4 séances, 2 fichiers de résultats", 3);
  await page.keyboard.press("Enter");
  await waitUntilGone(page, "BILAN DE LA CLASSE");
  await waitFor(page, " ".repeat(30) + "0.  FIN", 10);

  // A file that is no CSV is refused with one line.
  await page.setInputFiles("#bilan-input", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("x") });
  await page.locator("#notice", { hasText: "« notes.txt » : ce n'est pas un fichier de résultats (.csv)." })
    .waitFor({ timeout: WAIT_MS });
  assert.deepEqual(errors, []);
  await context.close();
});
