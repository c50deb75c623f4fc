// "Coller un texte…": a dialog where the teacher pastes or types a text (for
// soniverb an exercise, its header lines included) and names it. The text
// becomes a UTF-8 file handed to options.open, which starts the program on
// it as on a file opened from the machine: the same reader, the same
// messages. A modal dialog: the rest of the page waits, Tab stays inside,
// Escape or "Annuler" closes it, and the keys go back to the screen.
PC.makePaste = function (program, options) {
  "use strict";
  const exercise = program === "soniverb";
  const defaultName = exercise ? "dictee.txt" : "texte.txt";

  const make = (tag, props, children) => {
    const e = document.createElement(tag);
    Object.assign(e, props || {});
    for (const child of children || []) e.append(child);
    return e;
  };
  const text = make("textarea", { id: "paste-text", rows: 14, cols: 64, spellcheck: false });
  text.setAttribute("aria-describedby", "paste-hint");
  const name = make("input", { id: "paste-name", type: "text", value: defaultName,
                               autocomplete: "off", spellcheck: false });
  const openButton = make("button", { type: "submit", textContent: "Ouvrir" });
  const cancel = make("button", { type: "button", textContent: "Annuler" });
  const form = make("form", { method: "dialog" }, [
    make("h2", { id: "paste-title", textContent: exercise ? "Coller un exercice" : "Coller un texte" }),
    make("label", { htmlFor: "paste-text", textContent: exercise ? "Texte de l'exercice" : "Texte" }),
    text,
    make("p", { id: "paste-hint", className: "hint", textContent: exercise
      ? "Collez ou tapez l'exercice comme dans son fichier : ses lignes d'en-tête (titre:, audio:, " +
        "mode:…) permises, puis le texte à taper. Ctrl+Entrée ouvre."
      : "Collez ou tapez le texte : le programme le lit comme un fichier. Ctrl+Entrée ouvre." }),
    make("label", { htmlFor: "paste-name", textContent: "Nom du fichier" }),
    name,
    make("p", { className: "paste-buttons" }, [openButton, " ", cancel]),
  ]);
  const dialog = make("dialog", { id: "paste" }, [form]);
  dialog.setAttribute("aria-labelledby", "paste-title");
  document.body.append(dialog);

  // The name as the teacher typed it, made a file's: no folders, no hidden
  // file, ".txt" when it has no extension.
  function fileName() {
    let n = name.value.trim().replace(/[\\/]/g, "_").replace(/^\.+/, "").trim();
    if (!n) n = defaultName;
    if (!/\.[^.\s]+$/.test(n)) n += ".txt";
    return n;
  }

  let opening = false;
  function close() {
    if (dialog.open) dialog.close();
  }
  // Closed by Escape, "Annuler" or "Ouvrir": the keys go back to the screen
  // (the program started on the text takes them there too).
  dialog.addEventListener("close", () => {
    if (!opening) options.back();
  });
  cancel.addEventListener("click", close);
  form.addEventListener("submit", async (e) => {
    e.preventDefault();
    const file = new File([new TextEncoder().encode(text.value)], fileName(), { type: "text/plain" });
    opening = true;
    close();
    try {
      if (await options.open(file)) {
        text.value = "";
        name.value = defaultName;
      } else {
        options.back();
      }
    } finally {
      opening = false;
    }
  });
  // Tab goes round the dialog's fields and buttons, never out to the page.
  const round = [text, name, openButton, cancel];
  dialog.addEventListener("keydown", (e) => {
    if (e.key !== "Tab") return;
    const at = round.indexOf(document.activeElement);
    const next = at < 0 ? 0 : (at + (e.shiftKey ? round.length - 1 : 1)) % round.length;
    e.preventDefault();
    round[next].focus();
  });
  text.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      form.requestSubmit();
    }
  });

  function show() {
    if (dialog.open) return;
    dialog.showModal();
    text.focus();
  }
  document.getElementById("paste-button").addEventListener("click", show);
  return { show: show, close: close, shown: () => dialog.open };
};
