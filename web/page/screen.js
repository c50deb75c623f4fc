// The PC screen on a canvas: 25 rows of 80 or 40 cells, the 256 glyphs of
// code page 437 in 16 colours, blinking, the graphics modes' pixels. Every
// cell is a whole number of device pixels, so that lines stay crisp. Two
// looks: the PC's (the default, 4:3 like its monitor, as large as the window
// allows) and the reading view (a font made for reading, larger letters,
// more space between the rows), which may be larger than the window; then,
// and on a phone held upright, the view follows the cursor.
PC.makeScreen = function (canvas, box, onChange) {
  "use strict";
  // Set at start from the program's side (the cell layout, the palette, the
  // blink period).
  let K = null, COLOURS = [], RGB = [];
  // The graphics modes' colours: 320 x 200 black, cyan, magenta, white; 640 x 200 black, white.
  const MODE1 = [0, 11, 13, 15];
  // The fewest CSS pixels across a cell: below, the view follows the cursor
  // (a phone held upright); the reading view's letters are larger still.
  const LEGIBLE = 9, READING = 14;
  const ctx = canvas.getContext("2d", { alpha: false });
  const touch = window.matchMedia("(pointer: coarse)");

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

  let glyphs = [];
  let cells = new Uint8Array(25 * 80 * 4);
  let shown = null;          // what each cell shows now (redraw only what changed)
  let width = 80, mode = 0, cursor = { row: 1, column: 1, visible: false };
  let pixels = null;
  let blinkOn = true, blinkTimer = null;
  let reading = false;

  // Device pixels of one 80-column cell, and the glyph's place in it.
  let unitW = 8, cellH = 19;
  const glyphCache = new Map();

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const bw = Math.max(80, box.clientWidth), bh = Math.max(50, box.clientHeight);
    const aw = bw * dpr, ah = bh * dpr;
    // Rows 2.4 times as high as a cell is wide: 80 cells across are 4/3 of
    // 25 rows down, as on the PC's monitor; the reading view spaces its rows.
    const tall = reading ? 2.9 : 2.4;
    const fit = Math.min(aw / 80, ah / 25 / tall);
    let unit = fit;
    if (reading) unit = Math.max(fit, READING * dpr);
    // A narrow touch screen (a phone upright) keeps legible letters and
    // follows the cursor, across and, with its keyboard open, down; a narrow
    // window with a mouse keeps them as far as its height allows.
    else if (aw / 80 < LEGIBLE * dpr)
      unit = Math.max(fit, touch.matches ? LEGIBLE * dpr : Math.min(LEGIBLE * dpr, ah / 25 / tall));
    unitW = Math.max(4, Math.floor(unit));
    cellH = Math.round(unitW * tall);
    canvas.width = unitW * 80;
    canvas.height = cellH * 25;
    // A window too small for 4 device pixels a cell still shows every row:
    // the canvas is scaled down to it (less crisp, never cut).
    const shrink = unit > fit ? 1 : Math.min(1, aw / canvas.width, ah / canvas.height);
    canvas.style.width = (canvas.width * shrink) / dpr + "px";
    canvas.style.height = (canvas.height * shrink) / dpr + "px";
    atlas = null;
    glyphCache.clear();
    shown = null;
    draw();
    follow();
  }

  // Keeps the cursor in view when the screen is larger than its box.
  function follow() {
    if (!cursor.visible) return;
    const dpr = window.devicePixelRatio || 1;
    const cw = (width === 40 ? 2 : 1) * unitW / dpr, ch = cellH / dpr;
    const x = (cursor.column - 1) * cw + canvas.offsetLeft, y = (cursor.row - 1) * ch + canvas.offsetTop;
    if (x < box.scrollLeft + cw * 4 || x > box.scrollLeft + box.clientWidth - cw * 6)
      box.scrollLeft = Math.max(0, x - box.clientWidth / 2);
    if (y < box.scrollTop || y + ch > box.scrollTop + box.clientHeight)
      box.scrollTop = Math.max(0, y - box.clientHeight / 2);
  }


  // The glyphs drawn so far, side by side on one canvas: each character in
  // each colour once (a canvas of its own each would cost more to make and
  // to draw from).
  const SLOTS = 64, SLOT_ROWS = 16;
  let atlas = null, atlasCtx = null, slotsUsed = 0;

  function newAtlas() {
    atlas = document.createElement("canvas");
    atlas.width = SLOTS * unitW * 2;
    atlas.height = SLOT_ROWS * cellH;
    atlasCtx = atlas.getContext("2d");
    slotsUsed = 0;
    glyphCache.clear();
  }

  // Where one character in one colour is on the atlas (drawn there the first
  // time): [x, y] of its w x h device pixels.
  function glyph(code, fg, wide) {
    const key = (code << 5) | (fg << 1) | (wide ? 1 : 0);
    let c = glyphCache.get(key);
    if (c) return c;
    if (!atlas || slotsUsed === SLOTS * SLOT_ROWS) newAtlas();  // what is on the screen stays
    const w = wide ? unitW * 2 : unitW, h = cellH;
    c = [(slotsUsed % SLOTS) * unitW * 2, Math.floor(slotsUsed / SLOTS) * cellH];
    slotsUsed += 1;
    const g = atlasCtx;
    g.save();
    g.translate(c[0], c[1]);
    g.beginPath();
    g.rect(0, 0, w, h);
    g.clip();
    g.fillStyle = COLOURS[fg];
    const tv = Math.max(1, Math.round(w / 8)), th = Math.max(1, Math.round(h / (reading ? 20 : 16)));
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
      g.textAlign = "center";
      g.textBaseline = "alphabetic";
      if (reading) {
        // OpenDyslexic Mono: advance 0.732 em; its letters unstretched, in
        // the middle of a taller row.
        const size = (unitW * 0.96) / 0.732;
        g.transform(w / unitW, 0, 0, 1, 0, 0);
        g.font = size + "px PCReading, PCGlyphs, monospace";
        g.fillText(glyphs[code], unitW / 2, h / 2 + size * 0.36);
      } else {
        // DejaVu Sans Mono: advance 0.602 em, ascent 0.928, descent 0.236.
        const size = unitW / 0.602;
        const sy = h / (size * 1.2);
        g.transform(w / unitW, 0, 0, sy, 0, 0);
        g.font = size + "px PCGlyphs, monospace";
        g.fillText(glyphs[code], unitW / 2, size * 0.946);
      }
    }
    g.restore();
    glyphCache.set(key, c);
    return c;
  }

  function draw() {
    if (!K) return;
    const graphics = mode === 1 || mode === 2;
    const cw = width === 40 ? unitW * 2 : unitW;
    if (graphics) {
      drawPixels();
      shown = null;
    } else if (!shown) {
      shown = new Int32Array(25 * 80).fill(-1);
    }
    // First the glyphs this drawing needs onto the atlas, then the cells
    // (drawing from a canvas while drawing on it would wait on it each time).
    const todo = [];
    for (let r = 0; r < 25; r++) {
      for (let c = 0; c < width; c++) {
        const i = (r * K.columns + c) * K.cellBytes;
        const ch = cells[i], fg = cells[i + 1] & 15, bg = cells[i + 2] & 7;
        const hidden = cells[i + 3] && !blinkOn;
        const under = cursor.visible && blinkOn && cursor.row === r + 1 && cursor.column === c + 1;
        const blank = ch === 0 || ch === 32 || ch === 255;
        if (graphics) {
          if (blank && bg === 0 && !under) continue;
        } else {
          const state = (ch << 12) | (fg << 8) | (bg << 4) | (hidden ? 2 : 0) | (under ? 1 : 0);
          if (shown[r * 80 + c] === state) continue;
          shown[r * 80 + c] = state;
        }
        const inked = !hidden && !blank;
        if (inked) glyph(ch, fg, width === 40);
        todo.push([c * cw, r * cellH, ch, fg, bg, inked, under]);
      }
    }
    // Backgrounds first, a run of cells of one colour at a time.
    for (let i = 0; i < todo.length;) {
      const [x, y, , , bg] = todo[i];
      let j = i + 1;
      while (j < todo.length && todo[j][1] === y && todo[j][4] === bg && todo[j][0] === x + (j - i) * cw) j++;
      if (!graphics || bg !== 0) {
        ctx.fillStyle = COLOURS[bg];
        ctx.fillRect(x, y, cw * (j - i), cellH);
      }
      i = j;
    }
    for (const [x, y, ch, fg, , inked, under] of todo) {
      if (inked) {
        const at = glyph(ch, fg, width === 40);
        ctx.drawImage(atlas, at[0], at[1], cw, cellH, x, y, cw, cellH);
      }
      if (under) {
        ctx.fillStyle = COLOURS[fg];
        const t = Math.max(2, Math.round(cellH / 8));
        ctx.fillRect(x, y + cellH - t - Math.floor(cellH / 16), cw, t);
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
      for (let c = 0; c < width && !needed; c++) if (cells[(r * K.columns + c) * K.cellBytes + 3]) needed = true;
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(() => { blinkOn = !blinkOn; draw(); }, K.blink * 1000);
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
    follow();
    onChange();
  }


  function start(table, constants) {
    K = constants;
    RGB = K.palette;
    COLOURS = RGB.map((c) => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join(""));
    glyphs = Array.from(table, (u) => String.fromCodePoint(u));
    // Sized now, drawn at the program's first screen.
    const none = K;
    K = null;
    layout();
    K = none;
  }

  function stop() {
    if (blinkTimer) clearInterval(blinkTimer);
    blinkTimer = null;
  }

  function rows() {
    const out = [];
    if (!K) return new Array(25).fill(" ".repeat(80));
    for (let r = 0; r < 25; r++) {
      let s = "";
      for (let c = 0; c < width; c++) s += glyphs[cells[(r * K.columns + c) * K.cellBytes]] || " ";
      out.push(s);
    }
    return out;
  }

  return {
    start: start,
    stop: stop,
    present: present,
    layout: layout,
    rows: rows,
    width: () => width,
    cursor: () => cursor,
    glyph: (code) => glyphs[code],
    setReading: (on) => { reading = !!on; if (K) layout(); },
    // One 80-column cell in CSS pixels, as shown.
    cell: () => ({ width: canvas.getBoundingClientRect().width / 80,
                   height: canvas.getBoundingClientRect().height / 25 }),
  };
};
