// The browser's storage, or memory when the browser refuses it (site data
// blocked: touching localStorage throws): the page then keeps everything for
// as long as it is open, and says so once.
var PC = typeof PC === "object" ? PC : {};
PC.store = (function () {
  "use strict";
  function open(kind) {
    try {
      const s = window[kind];
      s.getItem("pc:essai");
      return s;
    } catch (err) {
      return null;
    }
  }
  function memory() {
    const m = new Map();
    return {
      get length() { return m.size; },
      key: (i) => Array.from(m.keys())[i] || null,
      getItem: (k) => (m.has(k) ? m.get(k) : null),
      setItem: (k, v) => { m.set(k, String(v)); },
      removeItem: (k) => { m.delete(k); },
    };
  }
  const local = open("localStorage"), session = open("sessionStorage");
  return { local: local || memory(), session: session || memory(), kept: !!local && !!session };
})();
