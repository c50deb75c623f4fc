// The class's results in soniverb's page. Result files (CSV) the teacher
// opens with "Ouvrir des résultats (CSV)…" join the page's own files (kept
// in the browser's storage, listed beside the screen): a name the page
// already holds with other bytes gets " (2)", " (3)"... (every tablet's
// file is called soniverb-resultats.csv), the same bytes are kept once.
// The program then starts on the class's results (soniverb --bilan over the
// page's folder); Escape leads on to its menu, whose "3.  Bilan de la
// classe" shows them again while the page holds result files.
PC.makeBilan = function (store, program, options) {
  "use strict";
  const prefix = program + ":fichier:";
  let asked = false;

  const held = (name) => {
    try { return store.local.getItem(prefix + name); } catch (err) { return null; }
  };

  // A name of the page's folder for these bytes; null when it holds them already.
  function nameFor(name, text) {
    const dot = name.toLowerCase().endsWith(".csv") ? name.length - 4 : name.length;
    for (let n = 1; ; n++) {
      const candidate = n === 1 ? name : name.slice(0, dot) + " (" + n + ")" + name.slice(dot);
      const there = held(candidate);
      if (there === null) return candidate;
      if (there === text) return null;
    }
  }

  async function take(list) {
    let taken = 0;
    for (const file of Array.from(list || [])) {
      const name = file.name.replace(/[\\/]/g, "_").replace(/^\.+/, "");
      if (!/\.csv$/i.test(name)) {
        options.notice("« " + file.name + " » : ce n'est pas un fichier de résultats (.csv).");
        return false;
      }
      if (file.size > 16 * 1024 * 1024) {
        options.notice("« " + file.name + " » : fichier trop grand pour un fichier de résultats.");
        return false;
      }
      const text = PC.toBase64(new Uint8Array(await file.arrayBuffer()));
      const kept = nameFor(name, text);
      if (kept === null) { taken += 1; continue; }
      try {
        store.local.setItem(prefix + kept, text);
        taken += 1;
      } catch (err) {
        options.notice("Le stockage du navigateur est plein : téléchargez les fichiers, puis supprimez-en.");
        return false;
      }
    }
    asked = taken > 0;
    return asked;
  }

  // The button and its picker, after the page's own.
  function wire(launch, after) {
    if (program !== "soniverb") return;
    const input = document.createElement("input");
    input.type = "file";
    input.multiple = true;
    input.accept = ".csv,text/csv";
    input.hidden = true;
    input.id = "bilan-input";
    const button = document.createElement("button");
    button.type = "button";
    button.id = "bilan-button";
    button.textContent = "Ouvrir des résultats (CSV)…";
    const place = document.getElementById("open-demo");
    place.after(input, button);
    button.addEventListener("click", () => input.click());
    input.addEventListener("change", async (e) => {
      const list = Array.from(input.files || []);
      input.value = "";
      if (await take(list)) { launch(); after(e); }
    });
  }

  // The program's arguments for the next start: the class's results once
  // after results were opened.
  function args() {
    if (!asked) return [];
    asked = false;
    return ["--bilan"];
  }

  return { wire: wire, args: args, take: take };
};
