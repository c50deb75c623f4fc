// One instance of the program: its hooks (Module.pc) come from the page,
// which gets the instance's file system through them. Files to open are put
// in place before main starts.
if (Module["pcAsk"]) {
  // An instance the page only asks a question of the program (which
  // recordings an exercise needs, what each of the files opened together
  // is): the files are put in its folder, the program's function answers
  // (lines of text), and main never runs.
  Module["noInitialRun"] = true;
  Module["onRuntimeInitialized"] = function () {
    var ask = Module["pcAsk"];
    var lines = [];
    try {
      ask.files.forEach(function (file) {
        var parts = file.path.split("/");
        for (var i = 2; i < parts.length; i++) {
          try { FS.mkdir(parts.slice(0, i).join("/")); } catch (err) { /* already there */ }
        }
        FS.writeFile(file.path, file.bytes);
      });
      var args = ask.args.map(function (text) { return allocateUTF8(text); });
      var answer = UTF8ToString(Module["_" + ask.call].apply(null, args));
      args.forEach(function (p) { _free(p); });
      lines = answer.split("\n").filter(function (line) { return line !== ""; });
    } catch (err) {
      // Not readable here: the program says what is wrong once it starts.
    } finally {
      ask.done(lines);
    }
  };
} else {
  Module["pc"] = PCPage.instance({
    fs: function () { return FS; },
    addDependency: function (id) { addRunDependency(id); },
    removeDependency: function (id) { removeRunDependency(id); }
  });
  Module["preRun"] = [].concat(Module["preRun"] || [], [function () { Module["pc"].preRun(); }]);
}
