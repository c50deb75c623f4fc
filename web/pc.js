// The page's side of the browser platform (console/src/web/web_platform.cpp):
// the PC screen on a canvas, the keys, the speaker, the printer and the files
// kept in the browser's storage. The program calls in through Module.pc.
Module["pc"] = (function () {
  "use strict";

  // The sixteen colours of the PC text screen.
  const COLOURS = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500",
                   "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff",
                   "#ffff55", "#ffffff"];
  const RGB = COLOURS.map((c) => [1, 3, 5].map((i) => parseInt(c.substr(i, 2), 16)));
  // The graphics modes' colours: 320 x 200 black, cyan, magenta, white; 640 x 200 black, white.
  const MODE1 = [0, 11, 13, 15];
  const BLINK_SECONDS = 0.267;
  const FOLDER = "/fichiers";

  // Box lines of code page 437, 0xB3 to 0xDA: arms up, down, left, right
  // (0 none, 1 single, 2 double).
  const BOX = {
    0xB3: [1, 1, 0, 0], 0xB4: [1, 1, 1, 0], 0xB5: [1, 1, 2, 0], 0xB6: [2, 2, 1, 0],
    0xB7: [0, 2, 1, 0], 0xB8: [0, 1, 2, 0], 0xB9: [2, 2, 2, 0], 0xBA: [2, 2, 0, 0],
    0xBB: [0, 2, 2, 0], 0xBC: [2, 0, 2, 0], 0xBD: [2, 0, 1, 0], 0xBE: [1, 0, 2, 0],
    0xBF: [0, 1, 1, 0], 0xC0: [1, 0, 0, 1], 0xC1: [1, 0, 1, 1], 0xC2: [0, 1, 1, 1],
    0xC3: [1, 1, 0, 1], 0xC4: [0, 0, 1, 1], 0xC5: [1, 1, 1, 1], 0xC6: [1, 1, 0, 2],
    0xC7: [2, 2, 0, 1], 0xC8: [2, 0, 0, 2], 0xC9: [0, 2, 0, 2], 0xCA: [2, 0, 2, 2],
    0xCB: [0, 2, 2, 2], 0xCC: [2, 2, 0, 2], 0xCD: [0, 0, 2, 2], 0xCE: [2, 2, 2, 2],
    0xCF: [1, 0, 2, 2], 0xD0: [2, 0, 1, 1], 0xD1: [0, 1, 2, 2], 0xD2: [0, 2, 1, 1],
    0xD3: [2, 0, 0, 1], 0xD4: [1, 0, 0, 2], 0xD5: [0, 1, 0, 2], 0xD6: [0, 2, 0, 1],
    0xD7: [2, 2, 1, 1], 0xD8: [1, 1, 2, 2], 0xD9: [1, 0, 1, 0], 0xDA: [0, 1, 0, 1],
  };

  let program = "";
  let glyphs = [];           // code -> character
  let canvas = null, ctx = null, input = null;

  // The screen as last presented.
  let cells = new Uint8Array(25 * 80 * 4);
  let shown = null;          // what each cell shows now (redraw only what changed)
  let width = 80, mode = 0, cursor = { row: 1, column: 1, visible: false };
  let pixels = null;
  let blinkOn = true, blinkTimer = null;

  // Device pixels of one 80-column cell.
  let unitW = 8, cellH = 19;
  const glyphCache = new Map();

  // ---------------------------------------------------------------- drawing

  function layout() {
    const box = document.getElementById("screen-box");
    const dpr = window.devicePixelRatio || 1;
    const aw = Math.max(80, box.clientWidth * dpr), ah = Math.max(50, box.clientHeight * dpr);
    // Whole device pixels a cell, so that every line is crisp; 80 cells
    // across are 4/3 of 25 rows down, as on the PC's monitor (a cell 2.4
    // times as high as it is wide).
    const fit = Math.min(aw / 80, ah / 25 / 2.4);
    unitW = Math.max(4, Math.floor(fit));
    cellH = Math.round(unitW * 2.4);
    canvas.width = unitW * 80;
    canvas.height = cellH * 25;
    // A window too small for 4 device pixels a cell still shows every row:
    // the canvas is scaled down to it (less crisp, never cut).
    const shrink = Math.min(1, aw / canvas.width, ah / canvas.height);
    canvas.style.width = (canvas.width * shrink) / dpr + "px";
    canvas.style.height = (canvas.height * shrink) / dpr + "px";
    glyphCache.clear();
    shown = null;
    draw();
  }

  function boxLines(g, w, h, arms, tv, th) {
    const [u, d, l, r] = arms;
    const cx = Math.floor((w - tv) / 2), cy = Math.floor((h - th) / 2);
    const gx = Math.max(tv * 2, 2), gy = Math.max(th * 2, 2);
    const vx = (k) => (k === 2 ? [cx - gx, cx + gx] : k === 1 ? [cx] : []);
    const hy = (k) => (k === 2 ? [cy - gy, cy + gy] : k === 1 ? [cy] : []);
    // Where an arm's stroke stops, towards the centre: `side` +1 for an arm to
    // the right (or down), -1 to the left (or up); `across` the positions of
    // the strokes of the two perpendicular arms, `first` those on this
    // stroke's own side.
    function stop(side, first, second, through, centre) {
      const pick = (list, near) =>
        (near === side > 0) ? Math.max.apply(null, list) : Math.min.apply(null, list);
      if (through) return centre;
      if (first.length && second.length) return pick(first.concat(second), true);
      if (first.length) return pick(first, true);
      if (second.length) return pick(second, false);
      return centre;
    }
    for (const [arm, side, opposite] of [[r, 1, l], [l, -1, r]]) {
      hy(arm).forEach((y, i) => {
        let first, second, through = false;
        if (arm === 2) {
          first = vx(i === 0 ? u : d);
          second = vx(i === 0 ? d : u);
        } else {
          through = opposite !== 0;
          first = vx(u);
          second = vx(d);
          if (first.length && second.length) second = [];
          else if (!first.length) { first = second; second = []; }
          if (!through && first.length && !(u && d)) { second = first; first = []; }
        }
        const x = stop(side, first, second, through, cx);
        if (side > 0) g.fillRect(x, y, w - x, th);
        else g.fillRect(0, y, x + tv, th);
      });
    }
    for (const [arm, side, opposite] of [[d, 1, u], [u, -1, d]]) {
      vx(arm).forEach((x, i) => {
        let first, second, through = false;
        if (arm === 2) {
          first = hy(i === 0 ? l : r);
          second = hy(i === 0 ? r : l);
        } else {
          through = opposite !== 0;
          first = hy(l);
          second = hy(r);
          if (first.length && second.length) second = [];
          else if (!first.length) { first = second; second = []; }
          if (!through && first.length && !(l && r)) { second = first; first = []; }
        }
        const y = stop(side, first, second, through, cy);
        if (side > 0) g.fillRect(x, y, tv, h - y);
        else g.fillRect(x, 0, tv, y + th);
      });
    }
  }

  // One character in one colour on a transparent cell of w x h device pixels.
  function glyph(code, fg, wide) {
    const key = (code << 5) | (fg << 1) | (wide ? 1 : 0);
    let c = glyphCache.get(key);
    if (c) return c;
    const w = wide ? unitW * 2 : unitW, h = cellH;
    c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    const g = c.getContext("2d");
    g.fillStyle = COLOURS[fg];
    const tv = Math.max(1, Math.round(w / 8)), th = Math.max(1, Math.round(h / 16));
    if (BOX[code]) {
      boxLines(g, w, h, BOX[code], tv, th);
    } else if (code === 0xDB) {
      g.fillRect(0, 0, w, h);
    } else if (code === 0xDC) {
      g.fillRect(0, Math.round(h / 2), w, h - Math.round(h / 2));
    } else if (code === 0xDF) {
      g.fillRect(0, 0, w, Math.round(h / 2));
    } else if (code === 0xDD) {
      g.fillRect(0, 0, Math.round(w / 2), h);
    } else if (code === 0xDE) {
      g.fillRect(Math.round(w / 2), 0, w - Math.round(w / 2), h);
    } else if (code === 0xFE) {
      // The small square of the masks, as on the PC: columns 1 to 5 of 8
      // and rows 4 to 10 of 16, so that plots side by side stay apart.
      const x0 = Math.round(w / 8), x1 = Math.round(6 * w / 8);
      const y0 = Math.round(4 * h / 16), y1 = Math.round(11 * h / 16);
      g.fillRect(x0, y0, x1 - x0, y1 - y0);
    } else if (code >= 0xB0 && code <= 0xB2) {
      g.globalAlpha = (code - 0xAF) / 4;
      g.fillRect(0, 0, w, h);
    } else if (code !== 0 && code !== 32 && code !== 255) {
      // DejaVu Sans Mono: advance 0.602 em, ascent 0.928, descent 0.236.
      const size = unitW / 0.602;
      const sy = h / (size * 1.2);
      g.setTransform(w / unitW, 0, 0, sy, 0, 0);
      g.font = size + "px PCGlyphs, monospace";
      g.textAlign = "center";
      g.textBaseline = "alphabetic";
      g.fillText(glyphs[code], unitW / 2, size * 0.946);
    }
    glyphCache.set(key, c);
    return c;
  }

  function draw() {
    if (!ctx) return;
    const graphics = mode === 1 || mode === 2;
    const cw = width === 40 ? unitW * 2 : unitW;
    if (graphics) {
      drawPixels();
      shown = null;
    } else if (!shown) {
      shown = new Int32Array(25 * 80).fill(-1);
    }
    for (let r = 0; r < 25; r++) {
      for (let c = 0; c < width; c++) {
        const i = (r * 80 + c) * 4;
        const ch = cells[i], fg = cells[i + 1] & 15, bg = cells[i + 2] & 7;
        const hidden = cells[i + 3] && !blinkOn;
        const under = cursor.visible && blinkOn && cursor.row === r + 1 && cursor.column === c + 1;
        const x = c * cw, y = r * cellH;
        if (graphics) {
          const blank = ch === 0 || ch === 32 || ch === 255;
          if (blank && bg === 0 && !under) continue;
          if (bg !== 0) { ctx.fillStyle = COLOURS[bg]; ctx.fillRect(x, y, cw, cellH); }
        } else {
          const state = (ch << 12) | (fg << 8) | (bg << 4) | (hidden ? 2 : 0) | (under ? 1 : 0);
          if (shown[r * 80 + c] === state) continue;
          shown[r * 80 + c] = state;
          ctx.fillStyle = COLOURS[bg];
          ctx.fillRect(x, y, cw, cellH);
        }
        if (!hidden) ctx.drawImage(glyph(ch, fg, width === 40), x, y);
        if (under) {
          ctx.fillStyle = COLOURS[fg];
          const t = Math.max(2, Math.round(cellH / 8));
          ctx.fillRect(x, y + cellH - t - Math.floor(cellH / 16), cw, t);
        }
      }
    }
  }

  let pixelCanvas = null;
  function drawPixels() {
    const pw = mode === 1 ? 320 : 640;
    if (!pixelCanvas || pixelCanvas.width !== pw) {
      pixelCanvas = document.createElement("canvas");
      pixelCanvas.width = pw;
      pixelCanvas.height = 200;
    }
    const g = pixelCanvas.getContext("2d");
    const image = g.createImageData(pw, 200);
    for (let y = 0; y < 200; y++) {
      for (let x = 0; x < pw; x++) {
        const v = pixels ? pixels[y * 640 + x] : 0;
        const rgb = RGB[mode === 1 ? MODE1[v & 3] : v ? 15 : 0];
        const o = (y * pw + x) * 4;
        image.data[o] = rgb[0];
        image.data[o + 1] = rgb[1];
        image.data[o + 2] = rgb[2];
        image.data[o + 3] = 255;
      }
    }
    g.putImageData(image, 0, 0);
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(pixelCanvas, 0, 0, canvas.width, canvas.height);
  }

  // Blinking text and the cursor need a clock; a still screen needs none.
  function updateBlinkTimer() {
    let needed = cursor.visible;
    for (let r = 0; r < 25 && !needed; r++)
      for (let c = 0; c < width && !needed; c++) if (cells[(r * 80 + c) * 4 + 3]) needed = true;
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(() => { blinkOn = !blinkOn; draw(); }, BLINK_SECONDS * 1000);
    } else if (!needed && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      blinkOn = true;
    }
  }

  const same = (a, b) => {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  };

  // newPixels: the graphics modes' pixels when they changed, else null.
  function present(newCells, newWidth, newMode, row, column, visible, newPixels) {
    // The programs show the screen before every wait: most often unchanged.
    if (newWidth === width && newMode === mode && row === cursor.row &&
        column === cursor.column && !!visible === cursor.visible && same(newCells, cells) &&
        !newPixels)
      return;
    if (newWidth !== width || newMode !== mode) shown = null;
    cells = new Uint8Array(newCells);
    width = newWidth;
    mode = newMode;
    cursor = { row: row, column: column, visible: !!visible };
    if (newPixels) pixels = new Uint8Array(newPixels);
    else if (mode !== 1 && mode !== 2) pixels = null;
    updateBlinkTimer();
    draw();
  }

  // ------------------------------------------------------------------- keys

  const keys = [];
  let wake = null;
  const NAMED = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const EXTENDED = { ArrowUp: 72, ArrowLeft: 75, ArrowRight: 77, ArrowDown: 80, Home: 71,
                     End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };

  function pushKey(k) {
    startSound();
    keys.push(k);
    if (wake) wake();
  }

  // Typed text goes to the program as code points (TYPED + the code point),
  // which the console folds to the PC's characters as from any keyboard.
  const TYPED = 0x1000000;
  function typed(text) {
    for (const ch of text.normalize("NFC")) {
      if (ch === "\n" || ch === "\r") { pushKey(13); continue; }
      pushKey(TYPED + ch.codePointAt(0));
    }
  }

  function onKeyDown(e) {
    refocus();  // typing after a click beside the screen still reaches the program
    if (e.isComposing || e.key === "Dead" || e.key === "Process") return;
    const f = /^F([1-9]|10)$/.exec(e.key);
    if (f) { e.preventDefault(); pushKey(512 + Number(f[1])); return; }
    if (e.ctrlKey || e.metaKey || (e.altKey && e.key.length > 1)) return;
    if (e.key in NAMED) { e.preventDefault(); pushKey(NAMED[e.key]); return; }
    if (e.key in EXTENDED) { e.preventDefault(); pushKey(256 + EXTENDED[e.key]); return; }
    // Characters arrive through the input element (any layout, dead keys).
  }

  function onInput(e) {
    if (e.isComposing) return;
    if (e.inputType === "insertLineBreak") pushKey(13);
    typed(input.value);
    input.value = "";
  }

  function waitKey(timeout) {
    syncFiles();
    if (keys.length) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (timeout >= 0) timer = setTimeout(wake, timeout * 1000);
    });
  }

  // ------------------------------------------------------------------ sound

  // One queue for the melodies and the recordings, as on the PC's machine:
  // what is played goes after what is still to be heard. The context runs at
  // the recordings' own rate, so that their pieces join sample to sample.
  const PCM_RATE = 44100;
  const Context = typeof window !== "undefined" && (window.AudioContext || window.webkitAudioContext);
  let audio = null, audioFailed = !Context, audioEnd = 0, gain = null, pcmGain = null;
  const scheduled = new Set();  // sources not yet over, dropped by pcmClear
  // What recordings sent to the queue since the start (for tests): samples
  // and the sum of their squares.
  let pcmSamples = 0, pcmEnergy = 0;

  function startSound() {
    if (!audio && !audioFailed) {
      try {
        try {
          audio = new Context({ sampleRate: PCM_RATE });
        } catch (err) {
          audio = new Context();
        }
        gain = audio.createGain();
        gain.gain.value = 0.08;
        gain.connect(audio.destination);
        pcmGain = audio.createGain();
        pcmGain.gain.value = 1;
        pcmGain.connect(audio.destination);
      } catch (err) {
        audio = null;
        audioFailed = true;
        return;
      }
    }
    if (audio && audio.state === "suspended") audio.resume().catch(() => {});
  }

  // When the next sound starts: after what is queued, or just ahead of now.
  function queueStart() {
    return Math.max(audioEnd, audio.currentTime + 0.05);
  }

  function keep(source, end) {
    scheduled.add(source);
    source.onended = () => scheduled.delete(source);
    audioEnd = end;
  }

  function play(flat) {
    if (!audio) startSound();
    if (!audio) return;
    let t = queueStart();
    for (let i = 0; i + 1 < flat.length; i += 2) {
      const frequency = flat[i], seconds = flat[i + 1];
      if (frequency > 0 && frequency < 20000) {
        const osc = audio.createOscillator();
        osc.type = "square";
        osc.frequency.value = frequency;
        osc.connect(gain);
        osc.start(t);
        osc.stop(t + seconds);
        keep(osc, t + seconds);
      }
      t += seconds;
    }
    audioEnd = t;
  }

  function pcmQueue(samples) {
    if (!audio) startSound();
    if (!audio || !samples.length) return;
    const buffer = audio.createBuffer(1, samples.length, PCM_RATE);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; i++) {
      data[i] = samples[i] / 32768;
      pcmEnergy += samples[i] * samples[i];
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(pcmGain);
    // On a whole sample of the queue's clock, so that pieces join exactly.
    const t = Math.ceil(queueStart() * PCM_RATE - 1e-6) / PCM_RATE;
    source.start(t);
    keep(source, t + samples.length / PCM_RATE);
    pcmSamples += samples.length;
  }

  // A hidden tab's timers run about once a second: the player, which keeps
  // a quarter of a second queued, is then told less than there is, so that
  // it keeps a second and a half and the recording plays on without gaps.
  const HIDDEN_LEAD = 1.25;
  function pcmQueued() {
    if (!audio) return 0;
    const queued = Math.max(0, Math.round((audioEnd - audio.currentTime) * PCM_RATE));
    return document.hidden ? Math.max(0, queued - HIDDEN_LEAD * PCM_RATE) : queued;
  }

  function pcmClear() {
    for (const source of scheduled) {
      try { source.stop(); } catch (err) { /* not started yet */ }
    }
    scheduled.clear();
    if (audio) audioEnd = audio.currentTime;
  }

  // A recording's file decoded by the browser into mono samples at the
  // queue's rate; the samples wait in `decoded` until copied out.
  let decoded = null;
  async function decode(bytes) {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return { error: "ce navigateur ne lit pas les enregistrements" };
    let buffer;
    loading("Lecture de l'enregistrement…");
    try {
      buffer = await new Offline(1, 1, PCM_RATE).decodeAudioData(bytes.buffer);
    } catch (err) {
      return { error: "format de son non reconnu" };
    } finally {
      loading("");
    }
    const n = buffer.length, channels = buffer.numberOfChannels;
    const out = new Int16Array(n);
    const mix = new Float32Array(n);
    for (let c = 0; c < channels; c++) {
      const data = buffer.getChannelData(c);
      for (let i = 0; i < n; i++) mix[i] += data[i] / channels;
    }
    for (let i = 0; i < n; i++) out[i] = Math.max(-32768, Math.min(32767, Math.round(mix[i] * 32767)));
    decoded = out;
    return { count: n };
  }

  function takeDecoded(heap) {
    if (decoded) heap.set(decoded.subarray(0, Math.min(decoded.length, heap.length)));
    decoded = null;
  }

  // ---------------------------------------------------------------- printer

  let printed = "", printTimer = null;
  function print(bytes) {
    for (const b of bytes) {
      if (b === 13) continue;
      printed += b === 10 || b === 12 || b === 9 ? String.fromCharCode(b) : glyphs[b];
    }
    // A job is what is printed without a pause; then the dialog opens on it.
    if (printTimer) clearTimeout(printTimer);
    printTimer = setTimeout(openPrintDialog, 500);
  }

  function openPrintDialog() {
    printTimer = null;
    const page = document.getElementById("print-page");
    page.textContent = "";
    for (const sheet of printed.split("\f")) {
      if (!sheet.trim() && page.childNodes.length) continue;
      const pre = document.createElement("pre");
      pre.textContent = sheet;
      page.appendChild(pre);
    }
    printed = "";
    window.print();
  }

  // ------------------------------------------------------------------ files

  const known = new Map();  // name -> "size:mtime" as last stored
  const storageKey = (name) => program + ":fichier:" + name;

  function toBase64(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function loadFiles() {
    const prefix = program + ":fichier:";
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (!key.startsWith(prefix)) continue;
      const name = key.substr(prefix.length);
      if (!name || name.includes("/")) continue;
      try {
        FS.writeFile(FOLDER + "/" + name, fromBase64(localStorage.getItem(key)));
      } catch (err) { /* a name the file system refuses stays in storage */ }
    }
  }

  function listFiles() {
    const files = [];
    for (const name of FS.readdir(FOLDER)) {
      if (name === "." || name === "..") continue;
      const st = FS.stat(FOLDER + "/" + name);
      if (FS.isFile(st.mode)) files.push({ name: name, size: st.size, stamp: st.size + ":" + st.mtime });
    }
    files.sort((a, b) => a.name.localeCompare(b.name, "fr"));
    return files;
  }

  // Copies what changed in the file folder to the browser's storage, and
  // shows the list.
  function syncFiles() {
    let changed = false, note = "";
    let files = [];
    try {
      files = listFiles();
    } catch (err) {
      return;
    }
    for (const f of files) {
      if (known.get(f.name) === f.stamp) continue;
      changed = true;
      try {
        localStorage.setItem(storageKey(f.name), toBase64(FS.readFile(FOLDER + "/" + f.name)));
        known.set(f.name, f.stamp);
      } catch (err) {
        note = "Le stockage du navigateur est plein : téléchargez les fichiers, puis supprimez-en.";
      }
    }
    for (const name of Array.from(known.keys())) {
      if (!files.some((f) => f.name === name)) {
        known.delete(name);
        localStorage.removeItem(storageKey(name));
        changed = true;
      }
    }
    if (changed || note || !listShown) showFiles(files, note);
  }

  let listShown = false;
  function showFiles(files, note) {
    listShown = true;
    const list = document.getElementById("file-list");
    list.textContent = "";
    document.getElementById("files-empty").hidden = files.length > 0;
    document.getElementById("files-note").textContent = note || "";
    for (const f of files) {
      const li = document.createElement("li");
      const name = document.createElement("div");
      name.className = "name";
      name.textContent = f.name;
      const size = document.createElement("div");
      size.className = "size";
      size.textContent = f.size + (f.size === 1 ? " octet" : " octets");
      const down = document.createElement("button");
      down.textContent = "Télécharger";
      down.addEventListener("click", () => download(f.name));
      const del = document.createElement("button");
      del.textContent = "Supprimer";
      del.addEventListener("click", () => {
        if (!window.confirm("Supprimer le fichier « " + f.name + " » ?")) return;
        try { FS.unlink(FOLDER + "/" + f.name); } catch (err) { /* already gone */ }
        syncFiles();
      });
      li.append(name, size, down, del);
      list.appendChild(li);
    }
  }

  function download(name) {
    const bytes = FS.readFile(FOLDER + "/" + name);
    const url = URL.createObjectURL(new Blob([bytes], { type: "text/plain;charset=utf-8" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    refocus();
  }

  // ------------------------------------------------------------ opened files

  // The files the reader opens (button, drop) are kept for this tab in the
  // browser's database, and the page starts again on them, as a command
  // line would name them; ?doc= / ?exercice= name files beside the page.
  // Named as the program's folder list shows it.
  const OPENED = document.body.dataset.program === "soniverb" ? "/Exercices" : "/Documents";
  const AUDIO = /\.(ogg|oga|opus|mp3|flac|wav|m4a|aac|webm)$/i;
  const EXERCISE_AUDIO = [".ogg", ".opus", ".mp3", ".flac", ".wav"];
  const pageProgram = () => document.body.dataset.program || "programme";
  const urlKey = () => (pageProgram() === "soniverb" ? "exercice" : "doc");
  let opening = { path: "", folder: false, test: false };
  let openedNames = [];

  function database() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === "undefined") { reject(new Error("no database")); return; }
      const request = indexedDB.open("pc-" + pageProgram(), 1);
      request.onupgradeneeded = () => request.result.createObjectStore("ouverts");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function storedSet(value) {
    const db = await database();
    await new Promise((resolve, reject) => {
      const t = db.transaction("ouverts", "readwrite");
      if (value) t.objectStore("ouverts").put(value, "fichiers");
      else t.objectStore("ouverts").delete("fichiers");
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
  }
  async function storedGet() {
    const db = await database();
    const value = await new Promise((resolve, reject) => {
      const r = db.transaction("ouverts").objectStore("ouverts").get("fichiers");
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    db.close();
    return value;
  }
  const openedFlag = () => "pc:" + pageProgram() + ":ouverts";
  // Whether this tab opened files (a browser that refuses storage: no).
  function tabMark() {
    try {
      return !!sessionStorage.getItem(openedFlag());
    } catch (err) {
      return false;
    }
  }

  // A path of the opened folder for a name relative to it; null when it
  // would lead out of the folder.
  function insideOpened(name) {
    if (!name || name.startsWith("/")) return null;
    const path = PATH.normalize(OPENED + "/" + name);
    return path.startsWith(OPENED + "/") ? path : null;
  }

  // The recording an exercise names in its header ("audio: ..."), or the
  // candidates beside it.
  function recordingNames(text, name) {
    for (const line of text.split(/\r\n|\r|\n/)) {
      if (!line.trim()) break;
      const m = /^\s*audio\s*:\s*(.*?)\s*$/i.exec(line);
      if (m && m[1]) return [m[1]];
    }
    const stem = name.replace(/\.[^.]*$/, "");
    return EXERCISE_AUDIO.map((ext) => stem + ext);
  }

  async function fetched(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(String(response.status));
    return new Uint8Array(await response.arrayBuffer());
  }

  // The files named in the address, fetched beside the page.
  async function filesFromAddress(urls) {
    const files = [];
    for (const given of urls) {
      let url;
      try {
        url = new URL(given, location.href);
      } catch (err) {
        throw new Error("« " + given + " » : adresse invalide.");
      }
      const name = decodeURIComponent(url.pathname.split("/").pop() || "") || "document.txt";
      let bytes;
      loading("Chargement de « " + name + " »…");
      try {
        bytes = await fetched(url);
      } catch (err) {
        throw new Error("« " + given + " » : fichier introuvable ou illisible (" +
                        (location.protocol === "file:" ? "page ouverte depuis le disque" : err.message) + ").");
      }
      files.push({ name: name, bytes: bytes });
      if (pageProgram() !== "soniverb") continue;
      const text = new TextDecoder().decode(bytes.subarray(0, 65536));
      for (const audioName of recordingNames(text, name)) {
        if (!insideOpened(audioName)) continue;
        loading("Chargement de l'enregistrement de « " + name + " »…");
        try {
          files.push({ name: audioName, bytes: await fetched(new URL(audioName, url)) });
          break;
        } catch (err) { /* not there: the program says so if it was named */ }
      }
    }
    return files;
  }

  // Puts the files in the opened folder and says what the program opens.
  function placeOpened(files) {
    FS.mkdir(OPENED);
    const main = [];
    for (const f of files) {
      const path = insideOpened(f.name);
      if (!path) continue;
      const parts = path.split("/");
      for (let i = 3; i < parts.length; i++) {
        const folder = parts.slice(0, i).join("/");
        try { FS.mkdir(folder); } catch (err) { /* already there */ }
      }
      FS.writeFile(path, f.bytes);
      if (pageProgram() !== "soniverb" || !AUDIO.test(f.name)) main.push(path);
    }
    openedNames = files.map((f) => f.name);
    if (main.length === 1) opening.path = main[0];
    else if (main.length > 1) { opening.path = OPENED; opening.folder = true; }
    else throw new Error("Aucun exercice parmi les fichiers ouverts : ajoutez son fichier .txt ou .lrc.");
  }

  async function gatherOpened() {
    const params = new URLSearchParams(location.search);
    opening.test = params.has("test");
    const urls = params.getAll(urlKey());
    let files = [];
    if (urls.length) {
      files = await filesFromAddress(urls);
    } else if (tabMark()) {
      const stored = await storedGet().catch(() => null);
      files = stored || [];
    } else {
      // A new visit starts on the built-in text.
      storedSet(null).catch(() => {});
    }
    loading("");
    if (files.length) placeOpened(files);
  }

  function forgetOpened() {
    try { sessionStorage.removeItem(openedFlag()); } catch (err) { /* private mode */ }
    return storedSet(null).catch(() => {});
  }

  // The page again, on the files kept (or on the built-in text).
  function restart() {
    const params = new URLSearchParams(location.search);
    params.delete(urlKey());
    const search = params.toString();
    const url = location.pathname + (search ? "?" + search : "") + location.hash;
    if (url === location.pathname + location.search + location.hash) location.reload();
    else location.replace(url);
  }

  async function openFiles(list) {
    const files = [];
    for (const file of Array.from(list || [])) {
      if (file.size > 64 * 1024 * 1024) {
        notice("« " + file.name + " » : fichier trop grand pour être ouvert ici.");
        return;
      }
      files.push({ name: file.name.replace(/[\\/]/g, "_"), bytes: new Uint8Array(await file.arrayBuffer()) });
    }
    if (!files.length) return;
    try {
      await storedSet(files);
      sessionStorage.setItem(openedFlag(), "1");
    } catch (err) {
      notice("Le navigateur n'a pas pu garder les fichiers ouverts : " + (err && err.message ? err.message : err));
      return;
    }
    restart();
  }

  function refuse(message) {
    notice(message);
    openedNames = [];
    forgetOpened();
    showOpened();
  }

  // What the page is fetching or decoding before the screen shows (empty:
  // nothing).
  function loading(text) {
    const box = document.getElementById("loading");
    if (!box) return;
    box.querySelector("span").textContent = text;
    box.hidden = !text;
  }

  function notice(message) {
    const box = document.getElementById("notice");
    if (!box) return;
    box.querySelector("span").textContent = message;
    box.hidden = false;
  }

  function showOpened() {
    const label = document.getElementById("opened-name");
    if (!label) return;
    label.textContent = openedNames.length ? openedNames.join(", ") : label.dataset.demo;
    document.getElementById("open-demo").hidden = openedNames.length === 0;
  }

  function wireOpening() {
    const picker = document.getElementById("open-input");
    document.getElementById("open-button").addEventListener("click", () => picker.click());
    picker.addEventListener("change", () => { openFiles(picker.files); picker.value = ""; });
    document.getElementById("open-demo").addEventListener("click", () => {
      forgetOpened().then(restart);
    });
    document.querySelector("#notice button").addEventListener("click", () => {
      document.getElementById("notice").hidden = true;
      refocus();
    });
    const app = document.getElementById("app");
    document.addEventListener("dragover", (e) => {
      if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes("Files")) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
      app.classList.add("dropping");
    });
    document.addEventListener("dragleave", (e) => {
      if (!e.relatedTarget) app.classList.remove("dropping");
    });
    document.addEventListener("drop", (e) => {
      app.classList.remove("dropping");
      if (!e.dataTransfer || !e.dataTransfer.files.length) return;
      e.preventDefault();
      openFiles(e.dataTransfer.files);
    });
    showOpened();
  }

  // ------------------------------------------------------------------ start

  function refocus() {
    if (input && document.activeElement !== input) input.focus({ preventScroll: true });
  }

  function start(name, table) {
    program = name;
    glyphs = Array.from(table, (u) => String.fromCodePoint(u));
    canvas = document.getElementById("screen");
    ctx = canvas.getContext("2d", { alpha: false });
    input = document.getElementById("keys-in");
    input.addEventListener("input", onInput);
    input.addEventListener("compositionend", () => { typed(input.value); input.value = ""; });
    document.addEventListener("keydown", onKeyDown);
    document.getElementById("screen-box").addEventListener("pointerdown", (e) => {
      e.preventDefault();
      refocus();
    });
    for (const b of document.querySelectorAll("#keybar button")) {
      b.addEventListener("pointerdown", (e) => e.preventDefault());
      b.addEventListener("click", () => { pushKey(Number(b.dataset.key)); refocus(); });
    }
    window.addEventListener("resize", layout);
    window.addEventListener("focus", refocus);
    wireOpening();
    loadFiles();
    syncFiles();
    layout();
    refocus();
    window.pcScreen = {
      rows: () => {
        const out = [];
        for (let r = 0; r < 25; r++) {
          let s = "";
          for (let c = 0; c < width; c++) s += glyphs[cells[(r * 80 + c) * 4]];
          out.push(s);
        }
        return out;
      },
      width: () => width,
    };
    // What the page sent to the sound queue, for tests.
    window.pcSound = { recorded: () => ({ samples: pcmSamples, energy: pcmEnergy }) };
  }

  function shutdown() {
    syncFiles();
    if (blinkTimer) clearInterval(blinkTimer);
    blinkTimer = null;
    document.getElementById("ended").hidden = false;
  }

  function now() {
    const d = new Date();
    const midnight = new Date(d.getFullYear(), d.getMonth(), d.getDate());
    return (d.getTime() - midnight.getTime()) / 1000;
  }

  // The files to open are in place before the program starts.
  Module["preRun"] = (Module["preRun"] || []).concat([function () {
    addRunDependency("pc-opened");
    gatherOpened().catch((err) => {
      loading("");
      opening.path = "";
      opening.folder = false;
      openedNames = [];
      forgetOpened();
      notice(err && err.message ? err.message : String(err));
    }).then(() => removeRunDependency("pc-opened"));
  }]);

  // The screen font is loaded before the program starts.
  Module["preRun"] = (Module["preRun"] || []).concat([function () {
    if (typeof FontFace === "undefined" || !Module["pcFont"]) return;
    addRunDependency("pc-font");
    const face = new FontFace("PCGlyphs", fromBase64(Module["pcFont"]).buffer);
    face.load().then((f) => document.fonts.add(f), () => {}).then(() => removeRunDependency("pc-font"));
  }]);

  return {
    start: start,
    present: present,
    pollKey: () => (keys.length ? keys.shift() : -1),
    waitKey: waitKey,
    now: now,
    play: play,
    print: print,
    shutdown: shutdown,
    pcmAudible: () => !audioFailed,
    pcmQueue: pcmQueue,
    pcmQueued: pcmQueued,
    pcmClear: pcmClear,
    decode: decode,
    takeDecoded: takeDecoded,
    opening: () => opening,
    refuse: refuse,
  };
})();
