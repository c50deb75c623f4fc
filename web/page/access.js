// The screen for assistive technology: its 25 rows as text in the page
// (hidden from sight, the canvas is what a sighted reader sees), and what
// changes on it said politely: a new line, the word just checked, a score, a
// message. Box lines and blocks are left out of the text: they draw, they
// say nothing.
PC.makeAccess = function (rowsBox, live) {
  "use strict";
  const lines = [];
  for (let r = 0; r < 25; r++) {
    const div = document.createElement("div");
    rowsBox.appendChild(div);
    lines.push(div);
  }
  // A run of masked letters (■) is said as its length.
  const spoken = (text) => text.replace(/[\u2500-\u259f]/g, " ").replace(/■{2,}/g, (m) => " ■×" + m.length + " ")
    .replace(/\s+/g, " ").trim();
  // What was said last: at first a blank screen, so that the program's first
  // screen is said too.
  const blank = () => new Array(25).fill("");
  let said = blank(), timer = null, latest = null;

  function update(rows, cursor) {
    const now = [];
    for (let r = 0; r < 25; r++) {
      const text = spoken(rows[r] || "");
      now.push(text);
      if (lines[r].textContent !== text) lines[r].textContent = text;
    }
    latest = { rows: now, cursor: cursor };
    if (timer) clearTimeout(timer);
    // What settles: a screen drawn line by line is said once.
    timer = setTimeout(announce, 250);
  }

  function announce() {
    timer = null;
    const now = latest.rows;
    const changed = [];
    for (let r = 0; r < 25; r++) if (now[r] !== said[r] && now[r]) changed.push(r);
    said = now;
    // The letters being typed on the cursor's row are the reader's own.
    const c = latest.cursor;
    const typing = c.visible && changed.length === 1 && changed[0] === c.row - 1;
    if (!changed.length || typing) return;
    say(changed.slice(0, 12).map((r) => now[r]).join(". "));
  }

  function say(text) {
    // The same words twice are still said: the region is emptied first.
    live.textContent = "";
    setTimeout(() => { live.textContent = text; }, 30);
  }

  return { update: update, say: say, reset: () => { said = blank(); } };
};
