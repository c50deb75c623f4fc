// The files the programs write (excerpt pages, result files): written by
// the console's file layer into a folder of the program's file system, kept
// by the page in the browser's storage (one entry a file, per program) and
// listed beside the screen with a download and a delete button.
//
// Two tabs of the same program share the storage: a tab takes in at once
// what another wrote or deleted (storage events), and before writing a file
// it reads it again: lines this tab added to a file another tab changed in
// the meantime are added to that tab's version, so that no page is lost.
// Offers these bytes (a Blob) to the reader as a downloaded file of this name.
PC.offerDownload = function (name, blob) {
  "use strict";
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
};

// Bytes as base64 text (the browser's storage keeps text only), and back.
PC.toBase64 = function (bytes) {
  "use strict";
  let s = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
};
PC.fromBase64 = function (text) {
  "use strict";
  const s = atob(text);
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
};

PC.makeFiles = function (store, program, options) {
  "use strict";
  const prefix = program + ":fichier:";
  let FS = null, folder = "";
  const base = new Map();  // name -> the bytes as last stored or taken in
  const stamps = new Map();  // name -> "size:mtime" of the copy in the file system
  let note = "";

  const list = document.getElementById("file-list");

  const toBase64 = PC.toBase64, fromBase64 = PC.fromBase64;
  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
  const startsWith = (a, b) => a.length >= b.length && b.every((v, i) => v === a[i]);
  const concat = (a, b) => { const c = new Uint8Array(a.length + b.length); c.set(a); c.set(b, a.length); return c; };

  function stored(name) {
    let text = null;
    try { text = store.local.getItem(prefix + name); } catch (err) { /* refused */ }
    return text === null ? null : fromBase64(text);
  }

  function stat(name) {
    try {
      const st = FS.stat(folder + "/" + name);
      return FS.isFile(st.mode) ? st : null;
    } catch (err) {
      return null;
    }
  }

  function put(name, bytes) {
    try {
      FS.writeFile(folder + "/" + name, bytes);
      const st = stat(name);
      if (st) stamps.set(name, st.size + ":" + st.mtime);
    } catch (err) { /* a name the file system refuses stays in storage */ }
  }

  // A new program: the stored files into its folder.
  function attach(fs, path) {
    FS = fs;
    folder = path;
    base.clear();
    stamps.clear();
    for (let i = 0; i < store.local.length; i++) {
      const key = store.local.key(i);
      if (!key || !key.startsWith(prefix)) continue;
      const name = key.substr(prefix.length);
      if (!name || name.includes("/")) continue;
      const bytes = stored(name);
      base.set(name, bytes);
      put(name, bytes);
    }
    show();
  }

  function names() {
    const out = [];
    try {
      for (const name of FS.readdir(folder)) if (name !== "." && name !== ".." && stat(name)) out.push(name);
    } catch (err) { /* no folder yet */ }
    return out;
  }

  // What the program changed in its folder, into the storage.
  function sync() {
    if (!FS) return;
    let changed = false;
    note = "";
    const now = names();
    for (const name of now) {
      const st = stat(name);
      const stamp = st.size + ":" + st.mtime;
      if (stamps.get(name) === stamp) continue;
      changed = true;
      let bytes = FS.readFile(folder + "/" + name);
      const before = base.get(name) || new Uint8Array(0);
      const there = stored(name);
      // Another tab changed the file since: this tab's added lines go after its version.
      if (there && !same(there, before) && startsWith(bytes, before)) {
        bytes = concat(there, bytes.subarray(before.length));
        put(name, bytes);
      }
      try {
        store.local.setItem(prefix + name, toBase64(bytes));
      } catch (err) {
        note = "Le stockage du navigateur est plein : téléchargez les fichiers, puis supprimez-en.";
      }
      base.set(name, bytes);
      stamps.set(name, (stat(name) || st).size + ":" + (stat(name) || st).mtime);
    }
    for (const name of Array.from(stamps.keys())) {
      if (now.includes(name)) continue;
      stamps.delete(name);
      base.delete(name);
      try { store.local.removeItem(prefix + name); } catch (err) { /* refused */ }
      changed = true;
    }
    if (changed || note) show();
  }

  // Another tab wrote or deleted a file.
  window.addEventListener("storage", (e) => {
    if (!FS || !e.key || !e.key.startsWith(prefix) || e.storageArea !== store.local) return;
    const name = e.key.substr(prefix.length);
    if (!name || name.includes("/")) return;
    if (e.newValue === null) {
      try { FS.unlink(folder + "/" + name); } catch (err) { /* not here */ }
      stamps.delete(name);
      base.delete(name);
    } else {
      const bytes = fromBase64(e.newValue);
      base.set(name, bytes);
      put(name, bytes);
    }
    show();
  });

  function show() {
    const files = names().map((name) => ({ name: name, size: stat(name).size }));
    files.sort((a, b) => a.name.localeCompare(b.name, "fr"));
    list.textContent = "";
    document.getElementById("files-empty").hidden = files.length > 0;
    document.getElementById("files-note").textContent = note || options.kept();
    for (const f of files) {
      const li = document.createElement("li");
      const name = document.createElement("div");
      name.className = "name";
      name.textContent = f.name;
      const size = document.createElement("div");
      size.className = "size";
      size.textContent = f.size + (f.size === 1 ? " octet" : " octets");
      const down = document.createElement("button");
      down.type = "button";
      down.textContent = "Télécharger";
      down.setAttribute("aria-label", "Télécharger " + f.name);
      down.addEventListener("click", (e) => { download(f.name); options.after(e); });
      const del = document.createElement("button");
      del.type = "button";
      del.textContent = "Supprimer";
      del.setAttribute("aria-label", "Supprimer " + f.name);
      del.addEventListener("click", (e) => {
        if (!window.confirm("Supprimer le fichier « " + f.name + " » ?")) return;
        try { FS.unlink(folder + "/" + f.name); } catch (err) { /* already gone */ }
        sync();
        options.after(e);
      });
      li.append(name, size, down, del);
      list.appendChild(li);
    }
  }

  function download(name) {
    const bytes = FS.readFile(folder + "/" + name);
    PC.offerDownload(name, new Blob([bytes], { type: "text/plain;charset=utf-8" }));
  }

  return { attach: attach, sync: sync };
};
