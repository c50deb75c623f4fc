// The page: its parts wired together (screen, text for assistive
// technology, keys, sound, printer, files, opening, paste), the controls beside the
// screen, and the program's instances. The program runs in an instance of
// the WebAssembly module (createPC); opening files or going back to the
// demonstration starts a new instance in place, from what the page already
// holds (no reload, no network).
var PCPage = (function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const program = document.body.dataset.program || "programme";
  const store = PC.store;

  function notice(message) {
    const box = $("notice");
    box.querySelector("span").textContent = message;
    box.hidden = false;
    access.say(message);
  }
  function loading(text) {
    const box = $("loading");
    box.querySelector("span").textContent = text;
    box.hidden = !text;
  }

  // The school's learning platform, when it launched the page.
  const scorm = PC.makeScorm(window);
  const access = PC.makeAccess($("screen-text"), $("screen-said"));
  const screen = PC.makeScreen($("screen"), $("screen-box"),
                               () => access.update(screen.rows(), screen.cursor()));
  let running = false;
  const keys = PC.makeKeys($("keys-in"), {
    onKey: () => sound.start(),
    // While the paste dialog is open, every key is the page's.
    running: () => running && !paste.shown(),
    leave: () => { document.body.classList.add("by-keys"); $(scorm.active ? "reading" : "open-button").focus(); },
  });
  const sound = PC.makeSound(loading);
  const printer = PC.makePrinter($("print-page"), (code) => screen.glyph(code));
  const keptNote = () => (store.kept ? "" :
    "Ce navigateur ne garde pas les données de cette page : les fichiers ne seront pas conservés " +
    "après sa fermeture (téléchargez-les).");
  // A click brings the keys back to the screen; Enter or Space on a control
  // leaves them there (a keyboard's user goes on beside the screen).
  const after = (e) => { if (!e || e.detail !== 0) keys.focus(); };
  const files = PC.makeFiles(store, program, { after: after, kept: keptNote });
  const opening = PC.makeOpening(store, program,
                                 { loading: loading, notice: notice, recordings: recordings, roles: roles });

  // The one place a pasted text starts: as a file opened from the machine.
  // For soniverb it is an exercise, opened with the recordings already open
  // (a corrected exercise keeps its recording), which "Préparer un
  // exercice…" then prepares like any opened exercise.
  async function openPasted(file) {
    if (!(await opening.open([file], program === "soniverb" ? opening.recordings() : []))) return false;
    launch();
    return true;
  }
  const paste = PC.makePaste(program, { open: openPasted, back: () => keys.focus() });
  const bilan = PC.makeBilan(store, program, { notice: notice });

  function showOpened() {
    const names = opening.names();
    const label = $("opened-name");
    label.textContent = names.length ? names.join(", ") : label.dataset.demo;
    // Launched by a learning platform, the activity is the package's: no
    // way to the demonstration, nothing to export.
    $("open-demo").hidden = names.length === 0 || scorm.active;
    $("export-button").hidden = names.length === 0 || scorm.active;
    // One exercise to prepare (several are the folder's list).
    const exercises = opening.opened().filter((f) => f.main).length;
    if ($("prepare")) $("prepare").hidden = program !== "soniverb" || exercises !== 1 || scorm.active;
  }

  // soniverb --preparer: asked by the page's control (or ?preparer, for the
  // page's first start only: a reload then opens what the tab holds).
  let preparing = new URLSearchParams(location.search).has("preparer");
  function forgetPreparer() {
    const params = new URLSearchParams(location.search);
    if (!params.has("preparer")) return;
    params.delete("preparer");
    const search = params.toString();
    try {
      history.replaceState(null, "", location.pathname + (search ? "?" + search : "") + location.hash);
    } catch (err) { /* a page from disk in some browsers */ }
  }

  // The preparation is over: what it wrote in the opened folder (the
  // tagged exercise, the recording made) takes the place of the opened
  // files, and the program starts again on them (nothing written: on the
  // files as they were). Unless something else was started meanwhile.
  async function prepared(mine, written) {
    await opening.take(written).catch((err) => notice(err && err.message ? err.message : String(err)));
    if (mine === generation) launch();
  }

  // A file the program hands over (a prepared exercise, its recording),
  // one after the other: a browser takes a single download at a time.
  let downloads = Promise.resolve();
  function download(name, bytes) {
    const blob = new Blob([bytes.slice()]);
    downloads = downloads.then(() => new Promise((done) => {
      PC.offerDownload(name, blob);
      setTimeout(done, 500);
    }));
  }

  // ------------------------------------------------------------ instances

  let factory = null, generation = 0;
  // What the first program waits for before its main: the fonts and the
  // files the address or this tab opened (later ones find them ready).
  let ready = Promise.resolve();

  function launch() {
    generation += 1;
    running = false;
    keys.reset();
    sound.pcmClear();
    screen.stop();
    $("ended").hidden = true;
    const options = carried();
    const args = bilan.args();  // the class's results, once results were opened
    if (args.length) options.arguments = args;
    factory(options);
  }

  // The WebAssembly the page carries, compiled once (web/make_page.py).
  function carried() {
    return typeof PCWasm === "undefined" ? {} : {
      instantiateWasm: (imports, done) => {
        PCWasm.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => done(instance));
        return {};
      },
    };
  }

  // A question for the program, asked of an instance of its own that has
  // the files in its folder and never starts: call names the program's
  // function, args its texts; the answer is its lines (none if it failed).
  function ask(files, call, args) {
    return new Promise((resolve) => {
      const options = carried();
      options.noInitialRun = true;
      options.pcAsk = { files: files, call: call, args: args, done: resolve };
      factory(options).catch(() => resolve([]));
    });
  }
  // The exercise at this path with its title and pass mark, for a package
  // of it: { names, info } (info null when it can't be read here).
  function describe(path, bytes) {
    return ask([{ path: path, bytes: bytes }], "soniverb_exercise_info", [path]).then((lines) => {
      let info = null;
      try { info = JSON.parse(lines.join("\n")); } catch (err) { /* unreadable here */ }
      return { names: info && info.recordings ? info.recordings : [], info: info };
    });
  }
  // The recordings the program looks for beside the exercise at this path of
  // its folder (names relative to the exercise's), read as the program will.
  function recordings(path, bytes) {
    return ask([{ path: path, bytes: bytes }], "soniverb_recording_names", [path]);
  }
  // What each of the files opened together in this folder is to the program
  // ("document", "exercice", "enregistrement" or "autre").
  function roles(folder, files) {
    return ask(files.map((f) => ({ path: folder + "/" + f.name, bytes: f.bytes })),
               "pc_opened_roles", [folder, files.map((f) => f.name).join("\n")]);
  }

  // ------------------------------------------------------ platform package

  // A path relative to the opened folder, "." and "x/.." taken out.
  function plainPath(name) {
    const parts = [];
    for (const p of name.split("/")) {
      if (p === "" || p === ".") continue;
      if (p === "..") parts.pop();
      else parts.push(p);
    }
    return parts.join("/");
  }

  // What is open as a package for a learning platform (web/page/package.js),
  // downloaded: the page, the texts or the exercises with the recordings the
  // program takes for them, the manifest.
  async function exportPackage() {
    const opened = opening.opened();
    const main = opened.filter((f) => f.main), others = [], titles = [];
    let mastery = -1;
    if (!main.length) return;
    try {
      for (const f of main) {
        if (program !== "soniverb") {
          titles.push(f.name.replace(/^.*\//, "").replace(/\.[^.]*$/, "") || f.name);
          continue;
        }
        const answer = await describe(opening.folder + "/" + f.name, f.bytes);
        const info = answer.info;
        if (!info || info.problem) throw new Error(info && info.problem ? info.problem : "« " + f.name + " » : exercice illisible.");
        titles.push(info.title);
        if (main.length === 1) mastery = info.mastery;
        const dir = f.name.includes("/") ? f.name.slice(0, f.name.lastIndexOf("/") + 1) : "";
        for (const name of answer.names) {
          const found = opened.find((o) => !o.main && o.name === plainPath(dir + name));
          if (!found) continue;
          if (!others.includes(found)) others.push(found);
          break;
        }
      }
      const title = titles.join(", ").slice(0, 200);
      const strip = (f) => ({ name: f.name, bytes: f.bytes });
      const bytes = PC.scormPackage({
        program: program, title: title, mastery: mastery, test: opening.test(), page: PC.pageBytes(),
        main: main.map(strip), others: others.map(strip), when: new Date(),
      });
      PC.offerDownload(PC.scormPackageName(title), new Blob([bytes], { type: "application/zip" }));
    } catch (err) {
      notice(err && err.message ? err.message : String(err));
    }
  }

  // The hooks of one instance (Module.pc): those of an instance that was
  // replaced do nothing, and its waits never end.
  function instance(glue) {
    const mine = generation;
    const live = () => mine === generation;
    let place = { path: "", folder: false, test: false };
    const written = [];  // what a preparation wrote: { path, bytes }
    const never = new Promise(() => {});
    return {
      preRun: () => {
        glue.addDependency("pc-page");
        ready.then(() => {
          if (!live()) return;
          try {
            place = opening.place(glue.fs());
            // The teacher's preparation, for this start only.
            // Never in a learning platform: the learner gets the exercise.
            place.prepare = preparing && !scorm.active && !place.folder && place.path !== "";
            preparing = false;
            forgetPreparer();
          } catch (err) {
            notice(err && err.message ? err.message : String(err));
          }
          showOpened();
          glue.removeDependency("pc-page");
        });
      },
      start: (name, table, constants) => {
        if (!live()) return;
        const K = JSON.parse(constants);
        screen.start(table, K);
        keys.start(K);
        files.attach(glue.fs(), K.folder);
        running = true;
        loading("");
        keys.focus();
      },
      present: (...args) => { if (live()) screen.present(...args); },
      pollKey: () => (live() ? keys.poll() : -1),
      waitKey: (timeout) => {
        if (!live()) return never;
        files.sync();
        return keys.wait(timeout);
      },
      now: () => {
        const d = new Date();
        const midnight = new Date(d.getFullYear(), d.getMonth(), d.getDate());
        return (d.getTime() - midnight.getTime()) / 1000;
      },
      play: (flat) => { if (live()) sound.play(flat); },
      print: (bytes) => { if (live()) printer.print(bytes); },
      shutdown: () => {
        if (!live()) return;
        files.sync();
        scorm.commit();
        screen.stop();
        running = false;
        if (place.prepare) {
          prepared(mine, written);
          return;
        }
        $("ended").hidden = false;
        $("restart").focus();
      },
      pcmAudible: () => sound.audible(),
      pcmQueue: (samples) => { if (live()) sound.pcmQueue(samples); },
      pcmQueued: () => sound.pcmQueued(),
      pcmClear: () => { if (live()) sound.pcmClear(); },
      decode: (bytes) => (live() ? sound.decode(bytes) : never),
      captureStart: () => (live() ? sound.captureStart() : never),
      captureTake: (heap) => (live() ? sound.captureTake(heap) : 0),
      captureStop: () => sound.captureStop(),
      download: (name, bytes, path) => {
        if (!live()) return;
        download(name, bytes);
        if (place.prepare && path) written.push({ path: path, bytes: bytes });
      },
      takeDecoded: (heap) => sound.takeDecoded(heap),
      opening: () => ({ path: place.path, folder: place.folder, test: place.test,
                        prepare: place.prepare, platform: scorm.active, learner: scorm.learner }),
      report: (json) => { if (live()) scorm.report(JSON.parse(json)); },
      refuse: (message) => {
        notice(message);
        if (place.prepare) {
          // The exercise can't be prepared: it stays open, and the program
          // starts on it as ever (which says what is wrong if it can't).
          if (live()) setTimeout(() => { if (live()) launch(); }, 0);
          return;
        }
        opening.refused();
        showOpened();
      },
    };
  }

  // --------------------------------------------------------------- controls

  function wire() {
    const picker = $("open-input");
    $("open-button").addEventListener("click", () => picker.click());
    picker.addEventListener("change", async () => {
      const list = Array.from(picker.files || []);
      picker.value = "";
      if (await opening.open(list)) { launch(); }
    });
    $("open-demo").addEventListener("click", async (e) => {
      await opening.demo();
      launch();
      after(e);
    });
    $("restart").addEventListener("click", () => launch());
    $("export-button").addEventListener("click", (e) => { exportPackage(); after(e); });
    if ($("prepare")) {
      $("prepare").addEventListener("click", (e) => {
        preparing = true;
        launch();
        after(e);
      });
    }
    bilan.wire(launch, after);
    $("notice").querySelector("button").addEventListener("click", (e) => {
      $("notice").hidden = true;
      after(e);
    });
    const reading = $("reading");
    reading.checked = store.local.getItem("pc:lecture") === "1";
    screen.setReading(reading.checked);
    reading.addEventListener("change", () => {
      try { store.local.setItem("pc:lecture", reading.checked ? "1" : "0"); } catch (err) { /* full */ }
      if (reading.checked) font("PCReading", "reading").then(() => screen.setReading(reading.checked));
      else screen.setReading(false);
    });
    reading.addEventListener("click", after);
    const app = $("app");
    document.addEventListener("dragover", (e) => {
      if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes("Files")) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
      app.classList.add("dropping");
    });
    document.addEventListener("dragleave", (e) => {
      if (!e.relatedTarget) app.classList.remove("dropping");
    });
    document.addEventListener("drop", async (e) => {
      app.classList.remove("dropping");
      if (!e.dataTransfer || !e.dataTransfer.files.length) return;
      e.preventDefault();
      if (!scorm.active && (await opening.open(e.dataTransfer.files))) launch();
    });
    $("screen-box").addEventListener("pointerdown", (e) => {
      if (e.target.closest("#notice, #ended")) return;
      e.preventDefault();
      keys.focus();
    });
    for (const b of document.querySelectorAll("#keybar button")) {
      b.addEventListener("pointerdown", (e) => e.preventDefault());
      b.addEventListener("click", () => { keys.pushNamed(b.dataset.key); keys.focus(); });
    }
    // The screen's focus ring shows for those who move with the keyboard.
    document.addEventListener("keydown", (e) => {
      if (e.key === "Tab" && !keys.inScreen()) document.body.classList.add("by-keys");
    }, true);
    document.addEventListener("pointerdown", () => document.body.classList.remove("by-keys"), true);
    window.addEventListener("resize", screen.layout);
    let wasInScreen = true;
    window.addEventListener("blur", () => { wasInScreen = keys.inScreen(); });
    window.addEventListener("focus", () => { if (wasInScreen && running) keys.focus(); });
    if (!store.kept) notice(keptNote());
  }

  const fonts = new Map();
  function font(family, name) {
    if (!fonts.has(name)) {
      fonts.set(name, (async () => {
        if (typeof FontFace === "undefined" || !PCFonts[name]) return;
        try {
          const face = await new FontFace(family, PC.fromBase64(PCFonts[name]).buffer).load();
          document.fonts.add(face);
        } catch (err) { /* the browser's own monospace font */ }
      })());
    }
    return fonts.get(name);
  }

  // The program starts at once; its main waits for the fonts and for what
  // the address or this tab opened.
  function run(create) {
    factory = create;
    // The module's WebAssembly compiles while the page readies the rest.
    launch();
    wire();
    // The reading view's font only when it is chosen.
    const faces = [font("PCGlyphs", "glyphs")];
    if ($("reading").checked) faces.push(font("PCReading", "reading"));
    const opened = opening.gather().catch((err) => {
      opening.refused();
      notice(err && err.message ? err.message : String(err));
    });
    ready = Promise.all(faces.concat([opened]));
  }

  window.pcScreen = {
    rows: () => screen.rows(),
    width: () => screen.width(),
    cell: () => screen.cell(),
  };
  // What the page sent to the sound queue, for tests.
  window.pcSound = { recorded: () => sound.recorded() };

  return { run: run, instance: instance };
})();
