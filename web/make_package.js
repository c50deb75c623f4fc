// scripts/web.sh scorm: a package for a school's learning platform (SCORM
// 1.2) of a soniverb exercise (with the recording the program takes for it)
// or a lisorama text, made as the page's "Exporter pour la plateforme
// (SCORM)…" makes it (web/page/package.js). Each file is read by the
// program's own reader (package_info.js, built from web/package_info_main.cpp).
//
//   node make_package.js BUILD_DIR START_DIR [--soniverb|--lisorama] [--test] FILE... [-o PACKAGE.zip]
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const PC = require("./page/package.js");

function fail(message) {
  process.stderr.write("web.sh scorm : " + message + "\n");
  process.exit(2);
}

const [build, start, ...args] = process.argv.slice(2);
let mode = "auto", out = "", test = false;
const given = [];
for (let i = 0; i < args.length; i++) {
  const a = args[i];
  if (a === "-o" || a === "--output") {
    if (i + 1 >= args.length) fail("-o attend le nom du paquetage (.zip).");
    out = args[++i];
  } else if (a === "--soniverb" || a === "--lisorama") {
    mode = a.slice(2);
  } else if (a === "--test") {
    test = true;
  } else if (a.startsWith("-")) {
    fail("option inconnue : « " + a + " » (--soniverb, --lisorama, --test, -o PAQUETAGE.zip).");
  } else {
    given.push(path.resolve(start, a));
  }
}
const AUDIO = /\.(ogg|oga|opus|mp3|flac|wav|m4a|aac|webm)$/i;
const documents = given.filter((f) => !AUDIO.test(f));
if (!documents.length) fail("un exercice ou un texte attendu (scripts/web.sh scorm FICHIER... -o PAQUETAGE.zip).");

function info(mode, file) {
  let text;
  try {
    text = execFileSync("node", [path.join(build, "package_info.js"), mode, file], { encoding: "utf8" });
  } catch (err) {
    fail("« " + file + " » : lecture impossible.");
  }
  return JSON.parse(text);
}

// A name inside a folder, really (symbolic links followed): its path, or null.
function insideFolder(folder, name) {
  try {
    const real = fs.realpathSync(path.join(folder, name));
    const base = fs.realpathSync(folder);
    if (!real.startsWith(base + path.sep) || !fs.statSync(real).isFile()) return null;
    return real;
  } catch (err) {
    return null;
  }
}

let program = "";
const main = [], others = [], titles = [];
let mastery = -1;
const used = new Set();
for (const file of documents) {
  if (!fs.existsSync(file)) fail("« " + path.basename(file) + " » : fichier introuvable.");
  const answer = info(mode, file);
  if (answer.problem) fail(answer.problem);
  if (program && answer.program !== program)
    fail("« " + path.basename(file) + " » n'est pas pour " + program + " comme les autres fichiers (--soniverb ou --lisorama pour le dire).");
  program = answer.program;
  titles.push(answer.title);
  main.push({ name: path.basename(file), bytes: fs.readFileSync(file) });
  if (program !== "soniverb") continue;
  if (documents.length === 1) mastery = answer.mastery;
  // The first of the recordings the program looks for that is there.
  const before = others.length;
  let found = false;
  for (const name of answer.recordings) {
    const real = insideFolder(path.dirname(file), name);
    if (!real) continue;
    const inPackage = path.posix.normalize(name.split(path.sep).join("/"));
    if (!used.has(inPackage)) {
      used.add(inPackage);
      others.push({ name: inPackage, bytes: fs.readFileSync(real) });
    }
    found = true;
    break;
  }
  if (!found && before === others.length)
    process.stderr.write("web.sh scorm : « " + path.basename(file) + " » : aucun enregistrement à côté (" +
                         answer.recordings.join(", ") + ") ; le paquet sera sans son.\n");
}
for (const f of given.filter((f) => AUDIO.test(f)))
  if (!others.some((o) => path.basename(o.name) === path.basename(f)))
    process.stderr.write("web.sh scorm : « " + path.basename(f) + " » : aucun exercice ne le prend ; laissé de côté.\n");

const title = titles.join(", ").slice(0, 200);
const page = fs.readFileSync(path.join(build, program + ".html"));
let zip;
try {
  zip = PC.scormPackage({ program, title, mastery, test, page, main, others, when: new Date() });
} catch (err) {
  fail(err.message);
}
const target = path.resolve(start, out || PC.scormPackageName(title));
try {
  fs.writeFileSync(target, zip);
} catch (err) {
  const why = { ENOENT: "dossier introuvable", EACCES: "permission refusée", EPERM: "permission refusée",
                ENOSPC: "disque plein", EISDIR: "c'est un dossier", EROFS: "disque en lecture seule" };
  fail("« " + target + " » : écriture impossible (" + (why[err.code] || err.code || err.message) + ").");
}
process.stdout.write(target + " : " + program + ", « " + title + " », " + (main.length + others.length + 1) +
                     " fichiers et imsmanifest.xml\n");
