// The teacher's preparation in soniverb's page: an exercise opened, then
// "Préparer un exercice…"; Chromium's fake microphone plays a known WAV
// file; Space marks each line; the downloaded exercise carries its tags and
// the downloaded recording (WAV in the page) the microphone's sound.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test, before, after } = require("node:test");
const { chromium } = require("playwright-core");
const { openPage, waitFor, WAIT_MS } = require("./browser.js");

const RATE = 44100;
// 6 s of a 440 Hz tone at half scale, 16-bit mono.
function toneWav(file) {
  const n = 6 * RATE;
  const b = Buffer.alloc(44 + 2 * n);
  b.write("RIFF", 0); b.writeUInt32LE(36 + 2 * n, 4); b.write("WAVEfmt ", 8);
  b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22);
  b.writeUInt32LE(RATE, 24); b.writeUInt32LE(2 * RATE, 28); b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34); b.write("data", 36); b.writeUInt32LE(2 * n, 40);
  for (let i = 0; i < n; i++)
    b.writeInt16LE(Math.round(16000 * Math.sin(2 * Math.PI * 440 * i / RATE)), 44 + 2 * i);
  fs.writeFileSync(file, b);
}

let browser, dir;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "preparer-"));
  const wav = path.join(dir, "micro.wav");
  toneWav(wav);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--autoplay-policy=no-user-gesture-required",
           "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
           "--use-file-for-fake-audio-capture=" + wav],
  });
});
after(async () => {
  if (browser) await browser.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

test("the page's preparation: recorded with the microphone, tagged, both files downloaded", async () => {
  const s = await openPage(browser, "soniverb");
  await s.context.grantPermissions(["microphone"]);
  const exercise = "titre: Le chat\n\nMa soeur dort.\nIl rêve.\n";
  await waitFor(s.page, "Démonstration");
  await s.page.setInputFiles("#open-input", { name: "dictee.txt", mimeType: "text/plain",
                                              buffer: Buffer.from(exercise) });
  await waitFor(s.page, "Le chat");
  const prepare = s.page.getByRole("button", { name: "Préparer un exercice…" });
  await prepare.click();
  await waitFor(s.page, "Ligne 1 / 2");
  await waitFor(s.page, "Ma soeur dort.");
  await s.page.locator("#keys-in").focus();
  await s.page.keyboard.press(" ");
  await waitFor(s.page, "Enregistrement 00:01");
  await s.page.keyboard.press(" ");
  await waitFor(s.page, "Toutes les lignes ont leur repère.");
  await waitFor(s.page, "Enregistrement 00:02");
  const downloads = [];
  s.page.on("download", (d) => downloads.push(d));
  await s.page.keyboard.press("Enter");
  await waitFor(s.page, "Une touche pour finir.");
  await waitFor(s.page, "Enregistré : dictee.wav");
  await s.page.waitForFunction(() => true, null, { timeout: 1000 });
  const deadline = Date.now() + WAIT_MS;
  while (downloads.length < 2 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  const byName = new Map();
  for (const d of downloads) byName.set(d.suggestedFilename(), fs.readFileSync(await d.path()));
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
