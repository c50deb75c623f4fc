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
  // Opened when first used (the first touch of the storage reads it from disk).
  let local = null, session = null, refused = false;
  const opened = () => {
    if (local) return;
    const l = open("localStorage"), s = open("sessionStorage");
    refused = !l || !s;
    local = l || memory();
    session = s || memory();
  };
  return {
    get local() { opened(); return local; },
    get session() { opened(); return session; },
    get kept() { opened(); return !refused; },
  };
})();
