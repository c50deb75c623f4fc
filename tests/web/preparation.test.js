// The teacher's preparation in soniverb's page: an exercise opened (or
// pasted), then "Préparer un exercice…"; Chromium's fake microphone plays a
// known WAV file; Space marks each line; the downloaded exercise carries its
// tags and the downloaded recording (WAV in the page) the microphone's
// sound; the tab then holds the tagged exercise and its recording and goes
// on with them. A preparation left with Escape changes nothing.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test, after } = require("node:test");
const { useBrowser, openPage, paste, rows, waitFor, toneWav, WAIT_MS } = require("./browser.js");

const RATE = 44100;
// The fake microphone: 6 s of a 440 Hz tone at half scale, 16-bit mono.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "preparer-"));
const microphone = path.join(dir, "micro.wav");
fs.writeFileSync(microphone, toneWav(6, RATE, 440, 16000));
const browser = useBrowser(["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
                            "--use-file-for-fake-audio-capture=" + microphone]);
after(() => fs.rmSync(dir, { recursive: true, force: true }));

// A two-line exercise prepared: Space on each line while the microphone
// records, Enter to save. Gives every download the page offers from then
// on, and the two saved files by name once both have come.
async function recordTwoLines(page, firstLine) {
  await waitFor(page, "Ligne 1 / 2");
  await waitFor(page, firstLine);
  await page.locator("#keys-in").focus();
  await page.keyboard.press(" ");
  await waitFor(page, "Enregistrement 00:01");
  await page.keyboard.press(" ");
  await waitFor(page, "Toutes les lignes ont leur repère.");
  await waitFor(page, "Enregistrement 00:02");
  const downloads = [];
  page.on("download", (d) => downloads.push(d));
  await page.keyboard.press("Enter");
  await waitFor(page, "Enregistré : dictee.wav");
  const deadline = Date.now() + WAIT_MS;
  while (downloads.length < 2 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  const byName = new Map();
  for (const d of downloads) byName.set(d.suggestedFilename(), fs.readFileSync(await d.path()));
  return { downloads, byName };
}

test("the page's preparation: recorded with the microphone, tagged, both files downloaded", async () => {
  const s = await openPage(browser(), "soniverb");
  await s.context.grantPermissions(["microphone"]);
  const exercise = "titre: Le chat\n\nMa soeur dort.\nIl rêve.\n";
  await waitFor(s.page, "Démonstration");
  await s.page.setInputFiles("#open-input", { name: "dictee.txt", mimeType: "text/plain",
                                              buffer: Buffer.from(exercise) });
  await waitFor(s.page, "Le chat");
  const prepare = s.page.getByRole("button", { name: "Préparer un exercice…" });
  await prepare.click();
  const { byName } = await recordTwoLines(s.page, "Ma soeur dort.");
  await waitFor(s.page, "Une touche pour finir.");
  assert.deepEqual([...byName.keys()].sort(), ["dictee.txt", "dictee.wav"]);

  const tagged = byName.get("dictee.txt").toString("utf8");
  const m = tagged.match(/^titre: Le chat\n\n\[00:00\.00\]Ma soeur dort\.\n\[00:0(\d)\.(\d\d)\]Il rêve\.\n$/);
  assert.ok(m, tagged);
  const second = Number(m[1]) + Number(m[2]) / 100;
  assert.ok(second > 0.5 && second < 4, tagged);

  // The recording: 16-bit mono WAV at 44.1 kHz, the fake microphone's tone.
  const wav = byName.get("dictee.wav");
  assert.equal(wav.toString("ascii", 0, 4), "RIFF");
  assert.equal(wav.readUInt16LE(22), 1);
  assert.equal(wav.readUInt32LE(24), RATE);
  const samples = (wav.length - 44) / 2;
  assert.ok(samples > 2 * RATE, `${samples} samples`);
  // Its loudness and its pitch (zero crossings a second) are the tone's.
  let energy = 0, crossings = 0, previous = 0;
  const from = Math.floor(RATE / 2), to = from + RATE;
  for (let i = from; i < to; i++) {
    const v = wav.readInt16LE(44 + 2 * i);
    energy += v * v;
    if ((v >= 0) !== (previous >= 0)) crossings += 1;
    previous = v;
  }
  const rms = Math.sqrt(energy / RATE);
  assert.ok(rms > 5000 && rms < 16000, `rms ${rms}`);
  assert.ok(Math.abs(crossings - 880) < 40, `${crossings} zero crossings in a second`);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

// What the tab keeps of its opened files for a reload (the page's
// database): each file's name, role and bytes (base64).
const keptFiles = (page) => page.evaluate(async () => {
  const tab = sessionStorage.getItem("pc:soniverb:onglet");
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open("pc-soniverb", 1);
    r.onupgradeneeded = () => r.result.createObjectStore("ouverts");
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const value = await new Promise((resolve, reject) => {
    const r = db.transaction("ouverts").objectStore("ouverts").get("fichiers:" + tab);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  db.close();
  const base64 = (bytes) => {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  };
  return (value && value.files ? value.files : [])
    .map((f) => ({ name: f.name, role: f.role, bytes: base64(f.bytes) }));
});
const asKept = (map) => [...map].map(([name, bytes]) => ({ name, bytes: bytes.toString("base64") }));
const withoutRoles = (files) => files.map((f) => ({ name: f.name, bytes: f.bytes }));
// Waits until the tab keeps these files (written as the program restarts).
async function untilKept(page, expected) {
  const deadline = Date.now() + WAIT_MS;
  let files = [];
  while (Date.now() < deadline) {
    files = await keptFiles(page);
    if (JSON.stringify(withoutRoles(files)) === JSON.stringify(expected)) return files;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.deepEqual(withoutRoles(files), expected);
  return files;
}

const PASTED = "titre: La pluie\n\nIl pleut.\nLe vent souffle.\n";

test("a pasted exercise prepared with the microphone: downloaded, and the tab goes on with both files",
     async () => {
  const s = await openPage(browser(), "soniverb");
  await s.context.grantPermissions(["microphone"]);
  await waitFor(s.page, "2.  Démonstration");
  // No button to prepare the demonstration.
  assert.equal(await s.page.getByRole("button", { name: "Préparer un exercice…" }).isVisible(), false);
  await paste(s.page, PASTED);  // its default name, dictee.txt
  await waitFor(s.page, "2.  La pluie");
  assert.equal(await s.page.locator("#opened-name").innerText(), "dictee.txt");
  await s.page.getByRole("button", { name: "Préparer un exercice…" }).click();
  const { downloads, byName } = await recordTwoLines(s.page, "Il pleut.");
  assert.deepEqual([...byName.keys()], ["dictee.wav", "dictee.txt"]);
  const tagged = byName.get("dictee.txt").toString("utf8");
  assert.match(tagged, /^titre: La pluie\n\n\[00:00\.00\]Il pleut\.\n\[00:0\d\.\d\d\]Le vent souffle\.\n$/);
  const wav = byName.get("dictee.wav");
  const seconds = (wav.length - 44) / 2 / RATE;
  assert.ok(seconds > 2, `${seconds} s recorded`);

  // A key ends the preparation: the program starts again on the tagged
  // exercise, with the recording beside it among the tab's files.
  await s.page.keyboard.press("Enter");
  await waitFor(s.page, "2.  La pluie");
  assert.equal(await s.page.locator("#opened-name").innerText(), "dictee.txt, dictee.wav");
  const kept = await untilKept(s.page, asKept([["dictee.txt", byName.get("dictee.txt")],
                                               ["dictee.wav", wav]]));
  assert.deepEqual(kept.map((f) => f.role), ["exercice", "enregistrement"]);
  // No more downloads than the two.
  assert.equal(downloads.length, 2);

  // Its opening screen: the exercise with its recording's indicator, as
  // long as the recording made, and no word of a missing recording.
  const opening = async () => {
    await s.page.keyboard.press("2");
    await waitFor(s.page, "BARRE = SUITE  ESC = FIN");
    await waitFor(s.page, "║ 00:00 / 00:0");
    const screen = await rows(s.page);
    assert.ok(screen.some((l) => l.includes("La pluie")), screen.join("\n"));
    assert.ok(!screen.some((l) => l.includes("Aucun enregistrement")), screen.join("\n"));
    const shown = Number(screen.join("\n").match(/║ 00:00 \/ 00:0(\d)  x1/)[1]);
    assert.ok(shown === Math.floor(seconds) || shown === Math.round(seconds), `${shown} s for ${seconds}`);
    // Up plays the first line: the recording is heard.
    await s.page.keyboard.press("ArrowUp");
    await s.page.waitForFunction(() => window.pcSound.recorded().samples > 0 &&
                                       window.pcSound.recorded().energy > 0, null, { timeout: WAIT_MS });
  };
  await opening();

  // A reload keeps the tagged exercise and its recording.
  await s.page.reload();
  await waitFor(s.page, "2.  La pluie");
  assert.equal(await s.page.locator("#opened-name").innerText(), "dictee.txt, dictee.wav");
  assert.deepEqual(withoutRoles(await keptFiles(s.page)), withoutRoles(kept));
  await s.page.locator("#keys-in").focus();
  await opening();
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test("a preparation left with Escape writes nothing: the tab's files stay as they were", async () => {
  const s = await openPage(browser(), "soniverb");
  await s.context.grantPermissions(["microphone"]);
  await waitFor(s.page, "2.  Démonstration");
  await paste(s.page, PASTED);  // its default name, dictee.txt
  await waitFor(s.page, "2.  La pluie");
  const before = await untilKept(s.page, asKept([["dictee.txt", Buffer.from(PASTED)]]));
  const downloads = [];
  s.page.on("download", (d) => downloads.push(d));
  const prepare = s.page.getByRole("button", { name: "Préparer un exercice…" });
  // Left at once, and left after a line was marked (the leave asked, then
  // said yes to), while the microphone records.
  for (const keys of [["Escape"], [" ", "Escape", "o"]]) {
    await prepare.click();
    await waitFor(s.page, "Ligne 1 / 2");
    await s.page.locator("#keys-in").focus();
    for (const key of keys) {
      if (key === "o") await waitFor(s.page, "Quitter sans rien écrire ? O/N");
      if (key === "Escape" && keys.length > 1) await waitFor(s.page, "Enregistrement 00:01");
      await s.page.keyboard.press(key);
    }
    // Back on the exercise as it was opened.
    await waitFor(s.page, "2.  La pluie");
    assert.equal(await s.page.locator("#opened-name").innerText(), "dictee.txt");
    assert.deepEqual(await keptFiles(s.page), before);
  }
  await s.page.reload();
  await waitFor(s.page, "2.  La pluie");
  assert.deepEqual(await keptFiles(s.page), before);
  assert.equal(downloads.length, 0);
  // Two exercises opened together are the folder's list: none to prepare.
  await s.page.setInputFiles("#open-input", [
    { name: "a.txt", mimeType: "text/plain", buffer: Buffer.from("titre: Un\n\nUn.\n") },
    { name: "b.txt", mimeType: "text/plain", buffer: Buffer.from("titre: Deux\n\nDeux.\n") }]);
  await waitFor(s.page, "2.  Exercices");
  assert.equal(await prepare.isVisible(), false);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test("an exercise the preparation can't take says why and stays open, unchanged", async () => {
  const s = await openPage(browser(), "soniverb");
  await waitFor(s.page, "2.  Démonstration");
  const refrain = "titre: La chanson\n\n[00:01.00]Il pleut.\n[00:03.00][00:09.00]Le refrain.\n";
  await paste(s.page, refrain);
  await waitFor(s.page, "2.  La chanson");
  const before = await untilKept(s.page, asKept([["dictee.txt", Buffer.from(refrain)]]));
  await s.page.getByRole("button", { name: "Préparer un exercice…" }).click();
  const box = s.page.locator("#notice");
  await box.waitFor({ state: "visible", timeout: WAIT_MS });
  assert.match(await box.locator("span").innerText(),
               /ligne 4 : plusieurs repères sur la ligne \(refrain\) : à préparer à la main\.$/);
  // The program goes on with the exercise, as it was: its opening screen.
  await box.getByRole("button", { name: "Fermer le message" }).click();
  await waitFor(s.page, "2.  La chanson");
  await s.page.keyboard.press("2");
  await waitFor(s.page, "BARRE = SUITE  ESC = FIN");
  await waitFor(s.page, "La chanson");
  assert.equal(await s.page.locator("#opened-name").innerText(), "dictee.txt");
  assert.deepEqual(await keptFiles(s.page), before);
  assert.equal(await s.page.getByRole("button", { name: "Préparer un exercice…" }).isVisible(), true);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});
