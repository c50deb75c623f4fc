// The printer: what a program prints is gathered as text; half a second
// after the last line the browser's print dialog opens on it (a form feed
// starts a new sheet).
PC.makePrinter = function (page, glyph) {
  "use strict";
  let printed = "", printTimer = null;
  function print(bytes) {
    for (const b of bytes) {
      if (b === 13) continue;
      printed += b === 10 || b === 12 || b === 9 ? String.fromCharCode(b) : glyph(b);
    }
    // A job is what is printed without a pause; then the dialog opens on it.
    if (printTimer) clearTimeout(printTimer);
    printTimer = setTimeout(openPrintDialog, 500);
  }

  function openPrintDialog() {
    printTimer = null;
    page.textContent = "";
    for (const sheet of printed.split("\f")) {
      if (!sheet.trim() && page.childNodes.length) continue;
      const pre = document.createElement("pre");
      pre.textContent = sheet;
      page.appendChild(pre);
    }
    printed = "";
    window.print();
  }

  return { print: print };
};
