// The keys: typed text through a hidden input element (any keyboard layout,
// dead keys, a phone's keyboard), the named keys from the page's key events,
// the key bar's buttons. The program reads them one by one; a wait for a key
// is a promise the next key (or the timeout) settles.
//
// Ctrl+F1 takes the keys away from the screen to the controls beside it, and
// brings them back; so does Tab onto the screen, or a click on it.
PC.makeKeys = function (input, options) {
  "use strict";
  let K = null;
  let queue = [];
  let wake = null;
  let round = 0;  // one a program started
  const NAMED = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const EXTENDED = { ArrowUp: 72, ArrowLeft: 75, ArrowRight: 77, ArrowDown: 80, Home: 71,
                     End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };

  const inScreen = () => document.activeElement === input ||
                         document.activeElement === document.body || !document.activeElement;

  function push(k) {
    if (!K) return;
    options.onKey();
    queue.push(k);
    if (wake) wake();
  }

  function typed(text) {
    for (const ch of text.normalize("NFC")) {
      if (ch === "\n" || ch === "\r") { push(13); continue; }
      push(K.typed + ch.codePointAt(0));
    }
  }

  function onKeyDown(e) {
    if (e.ctrlKey && e.key === "F1") {
      e.preventDefault();
      if (inScreen()) options.leave();
      else focus();
      return;
    }
    // Beside the screen, or once the program has ended, keys are the page's.
    if (!K || !options.running() || !inScreen()) return;
    focus();  // typing after a click beside the screen still reaches the program
    if (e.isComposing || e.key === "Dead" || e.key === "Process") return;
    const f = /^F([1-9]|10)$/.exec(e.key);
    if (f) { e.preventDefault(); push(K.function + Number(f[1])); return; }
    if (e.ctrlKey || e.metaKey || (e.altKey && e.key.length > 1)) return;
    if (e.key in NAMED) { e.preventDefault(); push(NAMED[e.key]); return; }
    if (e.key in EXTENDED) { e.preventDefault(); push(K.extended + EXTENDED[e.key]); return; }
    // Characters arrive through the input element (any layout, dead keys).
  }

  function onInput(e) {
    if (e.isComposing) return;
    if (e.inputType === "insertLineBreak") push(13);
    typed(input.value);
    input.value = "";
  }

  function focus() {
    if (document.activeElement !== input) input.focus({ preventScroll: true });
  }

  input.addEventListener("input", onInput);
  input.addEventListener("compositionend", () => { typed(input.value); input.value = ""; });
  document.addEventListener("keydown", onKeyDown);

  return {
    start: (constants) => { K = constants; },
    push: push,
    // A key bar's button: the key named by its data-key ("ext:72", "fn:1", "13").
    pushNamed: (name) => {
      const m = /^(ext|fn):(\d+)$/.exec(name);
      push(m ? (m[1] === "ext" ? K.extended : K.function) + Number(m[2]) : Number(name));
    },
    poll: () => (queue.length ? queue.shift() : -1),
    wait: (timeout) => {
      if (queue.length) return Promise.resolve();
      const mine = round;
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          if (wake === done) wake = null;
          if (mine === round) resolve();
        };
        wake = done;
        if (timeout >= 0) timer = setTimeout(done, timeout * 1000);
      });
    },
    // A program started again begins with no key waiting; the old one's
    // wait is never settled, not even by its timeout.
    reset: () => { queue = []; wake = null; round += 1; },
    focus: focus,
    inScreen: inScreen,
  };
};
