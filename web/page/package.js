// A SCORM 1.2 package of an exercise or a text, for a school's learning
// platform: a zip (stored entries, CRC-32, UTF-8 names) holding the program's
// self-contained page, the files it opens and imsmanifest.xml (one
// organization, one item, one SCO resource of type webcontent whose href is
// the page opening the files by its address). The same code makes the page's
// "Exporter pour la plateforme (SCORM)…" and scripts/web.sh scorm (in node).
var PC = typeof PC === "object" ? PC : {};
(function (PC) {
  "use strict";

  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  const utf8 = (text) => new TextEncoder().encode(text);

  // A zip of the entries ({ name, bytes }), every entry stored as it is, its
  // time the given date's (local time, as zip tools read it).
  function zip(entries, when) {
    const d = when || new Date();
    const time = (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1);
    const date = ((Math.max(d.getFullYear(), 1980) - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate();
    const parts = [], central = [];
    let offset = 0;
    for (const e of entries) {
      const name = utf8(e.name);
      const crc = crc32(e.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);       // version needed: 1.0 (stored)
      local.setUint16(6, 0x0800, true);   // the name is UTF-8
      local.setUint16(8, 0, true);        // stored
      local.setUint16(10, time, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, e.bytes.length, true);
      local.setUint32(22, e.bytes.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);
      const head = new DataView(new ArrayBuffer(46));
      head.setUint32(0, 0x02014b50, true);
      head.setUint16(4, 0x031e, true);    // made by: Unix, 3.0
      head.setUint16(6, 10, true);
      head.setUint16(8, 0x0800, true);
      head.setUint16(10, 0, true);
      head.setUint16(12, time, true);
      head.setUint16(14, date, true);
      head.setUint32(16, crc, true);
      head.setUint32(20, e.bytes.length, true);
      head.setUint32(24, e.bytes.length, true);
      head.setUint16(28, name.length, true);
      head.setUint32(38, (0o100644 << 16) >>> 0, true);  // an ordinary file, rw-r--r--
      head.setUint32(42, offset, true);
      parts.push(new Uint8Array(local.buffer), name, e.bytes);
      central.push(new Uint8Array(head.buffer), name);
      offset += 30 + name.length + e.bytes.length;
    }
    const centralSize = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    const all = parts.concat(central, [new Uint8Array(end.buffer)]);
    const out = new Uint8Array(all.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of all) { out.set(p, at); at += p.length; }
    return out;
  }

  const xml = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;").replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f]/g, "");
  // A path of the package as a URL relative to the manifest.
  const href = (path) => path.split("/").map(encodeURIComponent).join("/");

  // The manifest of a package: `main` the files the page opens (paths in the
  // package), `files` every file the SCO needs, the launch file first.
  function manifest(p) {
    const key = p.program === "soniverb" ? "exercice" : "doc";
    // Each value is the file's address relative to the page: "%", "#" and
    // "?" of a name are escaped there first, or they would end its path.
    const address = (name) => name.replace(/[%#?]/g, encodeURIComponent);
    let launch = href(p.page) + "?" +
      p.main.map((name) => key + "=" + encodeURIComponent(address(name))).join("&");
    if (p.test) launch += "&test";
    const id = p.program + "-" + p.id;
    const mastery = p.mastery >= 0 && p.mastery <= 100
      ? "\n        <adlcp:masteryscore>" + p.mastery + "</adlcp:masteryscore>" : "";
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
      '<manifest identifier="' + xml(id) + '" version="1.0"\n' +
      '  xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"\n' +
      '  xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"\n' +
      '  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"\n' +
      '  xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd ' +
      'http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd ' +
      'http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">\n' +
      "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n  </metadata>\n" +
      '  <organizations default="organisation">\n' +
      '    <organization identifier="organisation">\n' +
      "      <title>" + xml(p.title) + "</title>\n" +
      '      <item identifier="activite" identifierref="sco" isvisible="true">\n' +
      "        <title>" + xml(p.title) + "</title>" + mastery + "\n" +
      "      </item>\n    </organization>\n  </organizations>\n" +
      "  <resources>\n" +
      '    <resource identifier="sco" type="webcontent" adlcp:scormtype="sco" href="' + xml(launch) + '">\n' +
      p.files.map((f) => '      <file href="' + xml(href(f)) + '"/>\n').join("") +
      "    </resource>\n  </resources>\n</manifest>\n";
  }

  // The package: { program, title, mastery (-1: none), test, page (the
  // page's bytes), main: [{ name, bytes }] the files it opens, others: the
  // recordings beside them, when: the entries' date }. Names are paths of
  // the package ("dictee.txt", "sons/dictee.ogg").
  PC.scormPackage = function (p) {
    const page = p.program + ".html";
    const files = [{ name: page, bytes: p.page }].concat(p.main, p.others || []);
    const seen = new Set();
    for (const f of files) {
      if (seen.has(f.name)) throw new Error("« " + f.name + " » : deux fichiers de ce nom dans le paquetage.");
      seen.add(f.name);
    }
    let sum = 0;
    for (const f of files.slice(1)) sum = (sum * 31 + crc32(f.bytes)) >>> 0;
    const text = manifest({
      program: p.program, title: p.title, mastery: p.mastery, test: p.test, page: page,
      main: p.main.map((f) => f.name), files: files.map((f) => f.name),
      id: ("0000000" + sum.toString(16)).slice(-8),
    });
    return zip([{ name: "imsmanifest.xml", bytes: utf8(text) }].concat(files), p.when);
  };
  // The package's file name: the title's letters and digits.
  PC.scormPackageName = function (title) {
    const plain = String(title).normalize("NFD").replace(/[\u0300-\u036f]/g, "")
      .replace(/[^A-Za-z0-9]+/g, "-").replace(/^-+|-+$/g, "").toLowerCase().slice(0, 60);
    return (plain || "activite") + "-scorm.zip";
  };
  PC.crc32 = crc32;
})(PC);
if (typeof module === "object" && module.exports) module.exports = PC;
// The page's own bytes, as web/make_page.py put it together (its shell, its
// WebAssembly, its scripts), for a package of it.
PC.pageBytes = function () {
  "use strict";
  const text = (id) => document.getElementById(id).textContent;
  const shellData = text("pc-shell");
  const shell = new TextDecoder().decode(PC.fromBase64(shellData));
  const blocks = '<script id="pc-wasm" type="application/octet-stream">' + text("pc-wasm") + "<\/script>\n" +
    '<script id="pc-shell" type="application/octet-stream">' + shellData + "<\/script>\n" +
    '<script id="pc-start">' + text("pc-start") + "<\/script>" +
    '\n<script id="pc-code">' + text("pc-code") + "<\/script>";
  return new TextEncoder().encode(shell.replace("{{{ SCRIPT }}}", () => blocks));
};
