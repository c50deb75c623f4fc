// Every screen of both pages in Chromium, with real key presses: each of
// lisorama's sixteen activities (and the block-order variant) from its menu
// letter back to the menu, at 80 and at 40 columns, printing and the excerpt
// file included; soniverb's menu, its five information pages, printing, the
// song and the notice. A table gives, for each screen, the keys that lead to
// it and one or two of its rows as the terminal edition shows them.
//
// Run by tests/web/run.sh (which builds the pages first).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { decodePng } = require("./png.js");
const browserTools = require("./browser.js");
const { rows, waitFor, WAIT_MS } = browserTools;

const browser = browserTools.useBrowser();

// Keys a table names are pressed; any other text is typed, as a person on a
// French keyboard would (accented letters arrive as typed text).
const NAMED = new Set(["Enter", "Escape", "Space", "Backspace", "ArrowLeft", "ArrowRight",
                       "ArrowUp", "ArrowDown", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                       "F9", "F10"]);
async function send(page, keys) {
  for (const k of keys) {
    if (NAMED.has(k)) await page.keyboard.press(k === "Space" ? " " : k);
    else await page.keyboard.type(k);
  }
}
const times = (n, key) => Array(n).fill(key);

// One screen of a walk: [keys, rows shown after them as {row: text}, check].
// A row's text is compared whole, trailing spaces aside ("any": some row
// contains the text); the optional check runs once the rows are there.
async function walk(page, name, screens) {
  for (const [keys, shown, check] of screens) {
    await send(page, keys);
    for (const [row, text] of Object.entries(shown)) {
      try {
        await waitFor(page, text, row === "any" ? 0 : Number(row));
      } catch (err) {
        err.message = `${name}, after ${JSON.stringify(keys)}: ${err.message}`;
        throw err;
      }
    }
    if (check) await check(page);
  }
}

// ------------------------------------------------------------------ lisorama

const at20 = (text) => " ".repeat(19) + text;  // a line at the 80-column margin
const at21 = (text) => " ".repeat(20) + text;  // written after the margin's spaces
const LEGEND = "   ≡  itinéraire sans voir les mots. Pour changer les ■■■ passer par masques.";
const MENU = { 20: LEGEND, 19: " ╚" + "══════════════════╩".repeat(3) + "══════════════════╝" };
const WIDTH_NOTICE = "Ligne la plus longue 39 caractères. Taper G  (40 colonnes) ou Valider";
const END80 = at20("FIN du FICHIER   I  F  ESC = MENU");
const NEXT80 = at20("BARRE = SUITE  I  F  ESC = MENU");
const NEXT40 = "BARRE = SUITE  I  F  ESC = MENU";
const OPTIONS = { 14: "              Taper la lettre signalée    ESCape = Menu général" };
const option = (title) => ({ ...OPTIONS, 4: " ".repeat(19) + title + " du document  ■■■■■■" });
// Row 8 of an option screen: the labels in the cells of the four-cell frame.
const cells = (...labels) => " ║" + labels.map((l) => l.padEnd(18) + "║").join("");
const PLOTS = (plot) =>
  "    Pour changer les plots " + plot.repeat(3) + " proposés pour le masquage, taper X";
const CHOOSE = "      Pour choisir, TAPER la lettre signalée puis VALIDER   Esc = Fin";

async function printed(page, count, line) {
  await page.waitForFunction((n) => window.printDialogs === n, count, { timeout: WAIT_MS });
  const sheet = (await page.locator("#print-page pre").allTextContents()).join("\f");
  assert.ok(sheet.includes(line), sheet);
}

async function widthIs(page, columns) {
  assert.equal(await page.evaluate(() => window.pcScreen.width()), columns);
}

// Light pixels of the screen's picture in a box given in fractions of its
// width and height.
async function lightPixels(page) {
  const png = decodePng(await page.locator("#screen").screenshot());
  return (x0, x1, y0, y1) => {
    let n = 0;
    for (let y = Math.floor(y0 * png.height); y < y1 * png.height; y++)
      for (let x = Math.floor(x0 * png.width); x < x1 * png.width; x++) {
        const [r, g, b] = png.pixel(x, y);
        if (r + g + b > 300) n++;
      }
    return n;
  };
}

// The silhouette in the 320 x 200 mode: bars of light pixels where the
// fable's lines are, a black screen below the last verse, the footer's text
// drawn over the pixels on row 25.
async function silhouettePixels(page) {
  const lit = await lightPixels(page);
  const at = (x0, x1, y0, y1) => lit(x0 / 320, x1 / 320, y0 / 200, y1 / 200);
  assert.ok(at(100, 170, 8, 10) > 0, "no bars on the title's row");
  assert.ok(at(100, 170, 123, 125) > 0, "no bars on the last verse's row");
  assert.equal(at(0, 320, 130, 190), 0, "light pixels below the last verse");
  assert.ok(at(0, 150, 192, 200) > 0, "no footer text on row 25");
}

// At 40 columns a cell is twice as wide: the 23 characters of row 1 cover
// more than half the screen's width, and nothing lies beyond them.
async function doubleWidthCells(page) {
  const lit = await lightPixels(page);
  assert.ok(lit(0.45, 0.56, 0, 1 / 25) > 0, "row 1 stops short of its 23rd column of 40");
  assert.equal(lit(0.6, 1, 0, 1 / 25), 0, "light pixels past row 1's text");
}

// A blinking cell's picture changes by itself, the screen standing still.
async function blinks(page, row, firstColumn, lastColumn) {
  const box = await page.locator("#screen").boundingBox();
  const columns = await page.evaluate(() => window.pcScreen.width());
  const cellW = box.width / columns, cellH = box.height / 25;
  const clip = { x: box.x + (firstColumn - 1) * cellW, y: box.y + (row - 1) * cellH,
                 width: (lastColumn - firstColumn + 1) * cellW, height: cellH };
  const first = await page.screenshot({ clip });
  for (let tries = 0; tries < 20; tries++) {
    await page.waitForTimeout(100);
    if (!first.equals(await page.screenshot({ clip }))) return;
  }
  assert.fail(`row ${row}, columns ${firstColumn} to ${lastColumn} do not blink`);
}

const LISORAMA = [
  ["the W question, then the menu's second look, a choice blinking and cancelled", [
    [["w"], { ...MENU, 22: "" }],
    [["s"], { 24: "L'image du texte apparaît à la façon d'une maquette.   ◄┘" },
     (page) => blinks(page, 5, 7, 18)],
    [["x"], { ...MENU, 24: "", 21: CHOOSE }],
  ]],
  ["description, printed", [
    [["d", "Enter"], { 3: "VOICI LA DESCRIPTION DU DOCUMENT   ■■■■■■  (de 25 lignes)",
                       9: "         114  MOTS, DONT  85   MOTS DIFFÉRENTS,", 25: END80 }],
    [["i"], {}, (page) => printed(page, 1, "           ET  69  HAPAX (utilisés une seule fois)")],
    [["Space"], MENU],
  ]],
  ["remarquables, both screens", [
    [["q", "Enter"], { 8: "fourmi", 20: "Record toutes carégories :  la    8", 25: NEXT80 }],
    [["Space"], { 1: "LISTES DES MOTS LES PLUS FRÉQUENTS (jusqu'à 3 occurrences) :",
                  3: "          la                  8", 25: END80 }],
    [["Space"], MENU],
  ]],
  ["en zigzag, at 80 columns, printed", [
    [["z", "Enter"], { 25: WIDTH_NOTICE }],
    [["Enter"], { 1: at20("La cigale et la fourmi."), 23: at20("Eh bien, dansez maintenant ! »"),
                  25: at20("BARRE pour AVANCER VERS LE CENTRE") }],
    [times(11, "Space"), { 12: at20("Jusqu'à la saison nouvelle."), 25: END80 }],
    [["i"], {}, (page) => printed(page, 2, "Jusqu'à la saison nouvelle.")],
    [["Escape"], MENU],
  ]],
  ["survol, one line in five and the paragraphs", [
    [["v", "Enter"], { ...option("Survol"),
                       8: cells("  débuts et fins", " une phrase sur...", " une ligne sur...",
                                "    mots longs...") }],
    [["l"], { 23: "Valider pour lire une ligne sur 5 ou taper un autre nombre." }],
    [["Enter"], { 2: at21("Quand la bise fut venue."), 5: at21("- Nuit et jour à tout venant"),
                  25: END80 }],
    [["Space"], option("Survol")],
    [["d"], { 3: at21("La cigale ayant chanté"), 4: at21("Eh bien, dansez maintenant ! »") }],
    [["Space", "Escape"], MENU],
  ]],
  ["loto masqué", [
    [["o", "Enter"], { 3: at20("■■"), 25: at20("Taper le mot ou valider directement !") }],
    [["La", "Enter"], { 3: at20("La ■■■■■■") }],
    [times(30, "Enter"), { 22: at20("■■ chantais, ne ■■■■ déplaise."), 25: NEXT80 }],
    [["Space", "Enter"], { 1: at20("Eh bien, dansez maintenant ! ■"), 25: END80 }],
    [["Space"], MENU],
  ]],
  ["compressions, without punctuation and as a telegram with its signals", [
    [["i", "Enter"], { ...option("Compression"),
                       8: cells(" sans ponctuation", "    sans espaces", "  sans voyelles ≡",
                                "    simili telex") }],
    [["p"], { 1: "la cigale et la fourmi la cigale ayant chanté tout l'été se trouva fort",
              25: END80 }],
    [["Space"], option("Compression")],
    [["x"], { 25: "Taper S pour des signaux sonores, sinon valider." }],
    [["s"], { 6: "chantiez dansez maintenant   STOP ***", 25: END80 }],
    [["Escape", "Escape"], MENU],
  ]],
  ["en désordre, a line put right", [
    [["e", "Enter"], { 2: at20(". La et la cigale fourmi"), 3: at20("_"),
                       25: at20("Rectifier ou valider directement.") }],
    [["La cigale et la fourmi.", "Enter"], { 2: at20("La cigale et la fourmi."),
                                             4: at20("La ayant cigale chanté") }],
    [times(30, "Enter"), { 25: NEXT80 }],
    [["Escape"], MENU],
  ]],
  ["en désordre, the block-order variant", [
    [["e", "a"], { 1: "A" + " ".repeat(38) + "E", 24: "TAPER les lettres dans l'ordre :" }],
    [["CHFAGDBE"], { 24: "TAPER les lettres dans l'ordre : CHFAGDBE     EXACT !",
                     25: "Dans le programme complet, désordre variable et accès à  I  F" }],
    [["x"], MENU],
  ]],
  ["en couleur, lines then words", [
    [["n", "Enter"], { ...option("Coloriage"),
                       8: " ".repeat(19) + "║ certaines lignes ║   certains mots  ║" }],
    [["l"], { 1: at21("Le texte apparaît  ligne par ligne,"), 4: at21("La cigale et la fourmi."),
              25: at21("S  D  F  G  H  J  K  L      VALID = NORMAL") }],
    [["d"], { 6: at21("La cigale ayant chanté") }],
    [["Escape"], option("Coloriage")],
    [["m", "x"], { 1: at21("Le texte apparaît mot par mot"), 5: at20("La cigale") }],
    [["Escape", "Escape"], MENU],
  ]],
  ["courseur, a run of blots, left with Enter", [
    [["c", "Enter"], { 23: at21("- Vous chantiez ? J'en suis fort aise :"), any: "█a c█g█l█" }],
    [["Enter"], MENU],
  ]],
  ["prompteur, its instructions, a pass, the end screen", [
    [["p", "Enter"], { 25: "Taper C pour lire les consignes, sinon valider." }],
    [["c"], { 13: "     Retour à la vitesse normale en tapant le signe  =" }],
    [["Space"], { 1: at20("La cigale et la fourmi.") }],
    [["Enter"], { any: "BARREREPRISE" }],
    [["Enter"], MENU],
  ]],
  // From here on at 40 columns: Y in the menu has the width asked again.
  ["masques at 40 columns, a plot of the reader's, saved to the excerpt file", [
    [["y", "m", "Enter"], { ...option("Masquage"), 20: PLOTS("■") }],
    [["x"], { 22: "    Taper le signe au clavier ou avec ALT + n° Ascii. Valider pour ■" }],
    [["+"], { 20: PLOTS("+") }],
    [["l"], { 25: WIDTH_NOTICE }],
    [["g"], { 1: "++ ++++++ ++ ++ ++++++.", 4: "++ ++++++ +++++ ++++++", 25: NEXT40 },
     async (page) => {
       await widthIs(page, 40);
       await doubleWidthCells(page);
     }],
    [["f"], { 23: "Nom du fichier (cumul si même nom) :" }],
    [["masques.txt", "Enter"], { 25: NEXT40 }, async (page) => {
      const text = await browserTools.downloaded(page, "masques.txt");
      assert.ok(text.startsWith("\nExtrait de LISORAMA (demo) MERU Kesi\n\n" +
                                "Fichier  ■■■■■■ ■ masquage des lettres.\n\n" +
                                "++ ++++++ ++ ++ ++++++.\n\n++ ++++++ +++++ ++++++\n"), text);
    }],
    [["Escape"], option("Masquage")],
    [["x", "Enter"], { 20: PLOTS("■") }],
    [["p"], { 1: "La cigale et la fourmi■", 25: "Taper le signe ou valider directement !" }],
    [[".", "Enter"], { 1: "La cigale et la fourmi.", 5: "Tout l'été■" }],
    [times(40, "Enter"), { 25: NEXT40 }],
    [["Escape", "Escape"], { ...MENU, 21: CHOOSE + "  Y = 80" }],
  ]],
  ["locuteur at 40 columns, first person, then words of the reader's", [
    [["l", "Enter"], { ...option("Marques d'énonciation"),
                       8: cells("    moi je nous", "    toi tu vous", "    il elle etc.",
                                "    (au choix)") }],
    [["j"], { 15: "■ Je ■■■■ ■■■■■■■, ■■■ ■■■-■■■■,", 25: NEXT40 }],
    [["Escape", "c"], { 20: "                   Taper le(s) mot(s) puis valider :" }],
    [["vous", "Enter"], { 14: "          vous" }],
    [["Enter"], { 15: "■ ■■ vous ■■■■■■■, ■■■ ■■■-■■■■,", 25: NEXT40 }],
    [["Escape", "Escape"], MENU],
  ]],
  ["réciteur at 40 columns, line by line and the line ends", [
    [["r", "Enter"], { ...option("Récitation"),
                       8: cells("    ligne à ligne", "début/fin de ligne", "    premiers mots",
                                "    derniers mots") }],
    [["l"], { 12: "La cigale et la fourmi.", 25: "BARRE = SUITE   ESC = MENU" }],
    [["Space"], { 12: "La cigale ayant chanté" }],
    [["Escape"], option("Récitation")],
    [["d"], { 6: "Quand ■■ ■■■■ ■■■ venue.", 25: "BARRE = SUITE   ESC = MENU" }],
    [["Escape", "Escape"], MENU],
  ]],
  ["filtrage at 40 columns, its instructions, words of seven letters and more", [
    [["f", "Enter"], { 25: "Taper C pour lire les consignes, sinon valider." }],
    [["c"], { 13: "       «MOTS DE PLUS» et « 9 » , seuls les mots de 9 lettres et" }],
    [["Enter"], { 24: "Taper A pour voir les mots de 2 3 4 5 6 7 8 9  lettres et moins.",
                  25: "Taper B pour voir les mots de  1 2 3 4 5 6 7 8 9 lettres et plus." }],
    [["b", "7"], { 5: "■■ ■■■■■■ ■■■■ dépourvue", 24: "R pour retour au début ou autre touche" }],
    [["x"], { 2: "■■ ■■■■, ■■■■■■ maintenant ! ■", 25: "les mots de 6 caractère(s) et plus" }],
    [["Escape"], MENU],
  ]],
  // Back to 80 columns.
  ["closures at 80 columns, automatic, a hidden word typed", [
    [["y", "u", "Enter"], { ...option("Closures"),
                            8: cells("    automatique", "    aléatoire", "    choix nombres",
                                     "    choix mots") }],
    [["a"], { 23: "Closure  tous les 5  mots de plus de 5 lettres." }],
    [["x"], { 25: WIDTH_NOTICE }],
    [["Enter"], { 5: at20("Se trouva fort ■■■■■■■■■"),
                  25: at20("Taper le mot ou valider directement !") }],
    [["dépourvue", "Enter"], { 5: at20("Se trouva fort dépourvue"),
                               10: at20("Chez la fourmi sa ■■■■■■■,") }],
    [times(6, "Enter"), { 25: NEXT80 }, (page) => widthIs(page, 80)],
    [["Escape", "Escape"], { ...MENU, 21: CHOOSE }],
  ]],
  ["silhouette, drawn in pixels with its footer over them", [
    [["s", "Enter"], { 25: "FIN du FICHIER    ESC = MENU" }, silhouettePixels],
    [["Escape"], MENU],
  ]],
  ["the closing screen", [
    [["Escape"], { 6: "        Cette démonstration de LISORAMA montre, à partir d'une seule fable,",
                   16: "        MERU Kesi" }],
  ]],
];

test("lisorama: every activity from the menu and back, at 80 and 40 columns", async () => {
  const { page, context, errors } = await browserTools.openPage(browser(), "lisorama");
  await waitFor(page, "Si la différence ne se voit pas sur l'écran,  taper W");
  for (const [name, screens] of LISORAMA) await walk(page, name, screens);
  await send(page, ["x"]);
  await page.locator("#ended").waitFor({ state: "visible", timeout: WAIT_MS });
  assert.deepEqual(errors, []);
  await context.close();
});

// ------------------------------------------------------------------ soniverb

const TITLE = { 3: " ".repeat(32) + "« SONIVERB »", 16: " ".repeat(30) + "2.  Démonstration" };
const INFO_FOOTER = "              ◄─┘ POUR MENU   I  POUR IMPRIMANTE --► POUR SUITE";
const SONG_END = "Pour l'amour de Dieu !";

const SONIVERB = [
  ["the five information pages, the third printed", [
    [["1"], { 4: "                Le programme SONIVERB met en oeuvre l'ECHOTRACE,",
              25: INFO_FOOTER }],
    [["ArrowRight"], { 2: "                L'élève écoute l'enregistrement sur un magnétophone" }],
    [["ArrowRight"], { 2: "                Des aides discrètes accompagnent l'élève : un son" }],
    [["i"], {}, (page) => printed(page, 1, "les mots trouvés des mots donnés, un motif remplace")],
    [["ArrowRight"], { 2: "                D'autres usages sont possibles : écouter les" }],
    [["ArrowRight"], { 5: "            Lancement sous DOS :  taper  SONIVERB  puis valider.",
                       25: INFO_FOOTER }],
    [["ArrowRight"], TITLE],
  ]],
  ["an information page left for the menu with Enter", [
    [["1"], { 25: INFO_FOOTER }],
    [["Enter"], TITLE],
  ]],
  ["the song: a wrong letter, a word given, an accent from the on-screen F8", [
    [["2"], { 8: "         ValSon          « SONIVERB »  [Démonstration]",
              23: "         BARRE = SUITE  ESC = FIN" }],
    [["Space"], { 1: "VALider = RÉPonse  ESCape = SORTIE",
                  24: "    F1 é  F2 à  F3 è  F4 ù  F5 û" },
     (page) => widthIs(page, 40)],
    [["Au clxir "], { 9: "Au cl_ir", 10: "     ↑" }],
    [["Enter"], { 9: "Au clair", 10: "         ↑", 23: " ".repeat(35) + "50 %" }],
    [["de la lune, Mon ami Pierrot, Pr"], { 11: "Pr" }, async (page) => {
      await page.locator("#keybar button", { hasText: "F8" }).click();
    }],
    [["te-moi ta plume, Pour écrire un mot. Ma chandelle  est morte, Je n'ai plus  de feu. " +
      "Ouvre-moi ta porte, " + SONG_END],
     { 11: "Prête-moi ta plume,", 16: SONG_END, 23: " ".repeat(35) + "97 %",
       25: "    FIN DU FICHIER     ESCape POUR FIN" }],
  ]],
  ["the notice, then the program afresh", [
    [["Escape"], { 1: "    ValSon, atelier d'applications pédagogiques",
                   22: "    SONIVERB.EXE   pour compatible PC   prix : 450 F" }],
    [["x"], TITLE],
  ]],
  ["the end of the program", [
    [["0"], {}, (page) => page.locator("#ended").waitFor({ state: "visible", timeout: WAIT_MS })],
  ]],
];

test("soniverb: the menu, the information pages, printing, the song and the notice", async () => {
  const { page, context, errors } = await browserTools.openPage(browser(), "soniverb");
  await waitFor(page, TITLE[16], 16);
  for (const [name, screens] of SONIVERB) await walk(page, name, screens);
  assert.deepEqual(errors, []);
  await context.close();
});
