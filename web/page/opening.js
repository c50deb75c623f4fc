// The reader's own files: opened with the page's button or dropped on it,
// or named by the page's address (?doc=, ?exercice=, fetched beside it).
// The program starts again on them in place (no reload: nothing to fetch,
// so it works offline) as a command line would name them. This tab keeps
// what it opened for a reload (in the browser's database, under the tab's
// own name: another tab opens its own files).
PC.makeOpening = function (store, program, options) {
  "use strict";
  const OPENED = program === "soniverb" ? "/Exercices" : "/Documents";
  // What the program opens among the files (its answer for each file).
  const MAIN = program === "soniverb" ? "exercice" : "document";
  const urlKey = program === "soniverb" ? "exercice" : "doc";
  const loading = options.loading;
  let files = [];          // what this tab opened: { name, bytes, role }
  let test = false;

  // This tab's name, kept across its reloads. A tab the browser duplicated
  // starts with the other's name: asked, the other answers, and this one
  // takes a name of its own (and its own copy of what was opened).
  const tabName = "pc:" + program + ":onglet";
  const newName = () => Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
  let tabId = null, tabKey = null;
  function nameTab() {
    if (tabId) return;
    tabId = store.session.getItem(tabName);
    if (!tabId) {
      tabId = newName();
      try { store.session.setItem(tabName, tabId); } catch (err) { /* kept in memory only */ }
    }
    tabKey = "fichiers:" + tabId;
  }
  const others = typeof BroadcastChannel === "undefined" ? null : new BroadcastChannel("pc-" + program + "-onglets");
  if (others) others.onmessage = (e) => { if (e.data && e.data.who === tabId) others.postMessage({ taken: tabId }); };
  function ownName() {
    if (!others) return Promise.resolve(false);
    return new Promise((resolve) => {
      const asked = tabId;
      const answer = (e) => {
        if (!e.data || e.data.taken !== asked) return;
        others.removeEventListener("message", answer);
        tabId = newName();
        tabKey = "fichiers:" + tabId;
        try { store.session.setItem(tabName, tabId); } catch (err) { /* in memory */ }
        resolve(true);
      };
      others.addEventListener("message", answer);
      others.postMessage({ who: asked });
      setTimeout(() => { others.removeEventListener("message", answer); resolve(false); }, 60);
    });
  }
  // Whether this tab kept files (no need to open the database otherwise).
  const markKey = "pc:" + program + ":ouverts";
  const mark = (on) => {
    try {
      if (on) store.session.setItem(markKey, "1");
      else store.session.removeItem(markKey);
    } catch (err) { /* kept in memory only */ }
  };

  function database() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === "undefined") { reject(new Error("no database")); return; }
      let request;
      try {
        request = indexedDB.open("pc-" + program, 1);
      } catch (err) {
        reject(err);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore("ouverts");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function keep(value) {
    const db = await database();
    await new Promise((resolve, reject) => {
      const t = db.transaction("ouverts", "readwrite");
      const s = t.objectStore("ouverts");
      if (value) s.put({ files: value, when: Date.now() }, tabKey);
      else s.delete(tabKey);
      // Tabs long closed leave nothing behind.
      const all = s.openCursor();
      all.onsuccess = () => {
        const c = all.result;
        if (!c) return;
        if (c.key !== tabKey && !(c.value && c.value.when > Date.now() - 7 * 86400e3)) c.delete();
        c.continue();
      };
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
  }
  async function kept() {
    const db = await database();
    const value = await new Promise((resolve, reject) => {
      const r = db.transaction("ouverts").objectStore("ouverts").get(tabKey);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    db.close();
    return value && value.files ? value.files : [];
  }

  async function fetched(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(String(response.status));
    return new Uint8Array(await response.arrayBuffer());
  }

  // The files named in the address, fetched beside the page.
  async function filesFromAddress(urls) {
    const out = [];
    for (const given of urls) {
      let url;
      try {
        url = new URL(given, location.href);
      } catch (err) {
        throw new Error("« " + given + " » : adresse invalide.");
      }
      const last = url.pathname.split("/").pop() || "";
      // A stray "%" that starts no escape is taken as itself.
      let name;
      try { name = decodeURIComponent(last); } catch (err) { name = last; }
      name = name || "document.txt";
      let bytes;
      loading("Chargement de « " + name + " »…");
      try {
        bytes = await fetched(url);
      } catch (err) {
        throw new Error("« " + given + " » : fichier introuvable ou illisible (" +
                        (location.protocol === "file:" ? "page ouverte depuis le disque" : err.message) + ").");
      }
      out.push({ name: name, bytes: bytes, role: MAIN });
      if (program !== "soniverb") continue;
      // The program says which recordings it looks for beside the exercise.
      const path = inside(name);
      const names = path ? await options.recordings(path, bytes) : [];
      for (const audioName of names) {
        if (!inside(audioName)) continue;
        loading("Chargement de l'enregistrement de « " + name + " »…");
        try {
          // Each part of the name as itself ("#", "%" and "?" included).
          const address = audioName.split("/").map(encodeURIComponent).join("/");
          out.push({ name: audioName, bytes: await fetched(new URL(address, url)),
                     role: "enregistrement" });
          break;
        } catch (err) { /* not there: the program says so if it was named */ }
      }
    }
    return out;
  }

  // A path of the opened folder for a name relative to it; null when it
  // would lead out of the folder.
  function inside(name) {
    if (!name || name.startsWith("/")) return null;
    const parts = [];
    for (const p of name.split("/")) {
      if (p === "" || p === ".") continue;
      if (p === "..") { if (!parts.length) return null; parts.pop(); continue; }
      parts.push(p);
    }
    return parts.length ? OPENED + "/" + parts.join("/") : null;
  }

  // The program says what each of the files opened together is: which is
  // the document or exercise, which the recordings (each file's role).
  async function sort(list) {
    const answer = await options.roles(OPENED, list).catch(() => []);
    // No answer (the program could not be asked): it opens every file.
    list.forEach((f, i) => { f.role = answer.length === list.length ? answer[i] : MAIN; });
    return list;
  }

  // What the page opens first: the address's files, or this tab's.
  async function gather() {
    nameTab();
    const params = new URLSearchParams(location.search);
    test = params.has("test");
    const urls = params.getAll(urlKey);
    try {
      if (urls.length) files = await filesFromAddress(urls);
      else if (store.session.getItem(markKey)) {
        files = await kept().catch(() => []);
        if (files.some((f) => !f.role)) files = await sort(files);
        if (await ownName()) keep(files).catch(() => {});
      }
    } finally {
      loading("");
    }
  }

  // Puts the files in a new program's folder; gives what it opens.
  function place(FS) {
    const opening = { path: "", folder: false, test: test };
    if (!files.length) return opening;
    FS.mkdir(OPENED);
    const main = [];
    for (const f of files) {
      const path = inside(f.name);
      if (!path) continue;
      const parts = path.split("/");
      for (let i = 3; i < parts.length; i++) {
        try { FS.mkdir(parts.slice(0, i).join("/")); } catch (err) { /* already there */ }
      }
      FS.writeFile(path, f.bytes);
      if (f.role === MAIN) main.push(path);
    }
    // None: the folder, where the program says there is nothing it can open.
    if (main.length === 1) opening.path = main[0];
    else { opening.path = OPENED; opening.folder = true; }
    return opening;
  }

  // The address no longer names files: a reload keeps what the tab opened.
  function forgetAddress() {
    const params = new URLSearchParams(location.search);
    if (!params.has(urlKey)) return;
    params.delete(urlKey);
    const search = params.toString();
    try {
      history.replaceState(null, "", location.pathname + (search ? "?" + search : "") + location.hash);
    } catch (err) { /* a page from disk in some browsers */ }
  }

  // Opens the files of the list; those of beside ({ name, bytes }) go with
  // them unless one of the list has their name.
  async function open(list, beside) {
    const picked = [];
    for (const file of Array.from(list || [])) {
      if (file.size > 64 * 1024 * 1024) {
        options.notice("« " + file.name + " » : fichier trop grand pour être ouvert ici.");
        return false;
      }
      picked.push({ name: file.name.replace(/[\\/]/g, "_"), bytes: new Uint8Array(await file.arrayBuffer()) });
    }
    if (!picked.length) return false;
    for (const f of beside || []) {
      if (!picked.some((p) => p.name === f.name)) picked.push({ name: f.name, bytes: f.bytes });
    }
    files = await sort(picked);
    forgetAddress();
    mark(true);
    keep(files).catch(() => {});
    return true;
  }

  // Files the program wrote in the opened folder (a prepared exercise, the
  // recording made for it), at paths of the program's folders: each takes
  // the place of the opened file of its name, or joins them; the program
  // then says again what each is. Kept for the tab like an opening. Gives
  // whether anything was taken.
  async function take(written) {
    const taken = files.slice();
    let changed = false;
    for (const w of written) {
      if (!w.path.startsWith(OPENED + "/")) continue;
      const name = w.path.slice(OPENED.length + 1);
      if (!inside(name)) continue;
      const at = taken.findIndex((f) => inside(f.name) === w.path);
      const file = { name: at < 0 ? name : taken[at].name, bytes: w.bytes };
      if (at < 0) taken.push(file);
      else taken[at] = file;
      changed = true;
    }
    if (!changed) return false;
    files = await sort(taken);
    // The address's files are no longer what the tab holds.
    forgetAddress();
    mark(true);
    keep(files).catch(() => {});
    return true;
  }

  function demo() {
    files = [];
    mark(false);
    forgetAddress();
    return keep(null).catch(() => {});
  }

  // The program could not use what was opened.
  function refused() {
    files = [];
    mark(false);
    keep(null).catch(() => {});
  }

  return {
    gather: gather,
    place: place,
    open: open,
    take: take,
    demo: demo,
    refused: refused,
    names: () => files.map((f) => f.name),
    // The recordings among what is open.
    recordings: () => files.filter((f) => f.role === "enregistrement"),
    // What is open, for a package of it: the files as opened (their names
    // relative to the opened folder), the exercises apart from their
    // recordings, and whether the page was asked for a test.
    opened: () => files.filter((f) => inside(f.name)).map((f) => ({
      name: inside(f.name).slice(OPENED.length + 1), bytes: f.bytes, main: f.role === MAIN,
    })),
    test: () => test,
    folder: OPENED,
  };
};
