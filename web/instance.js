// One instance of the program: its hooks (Module.pc) come from the page,
// which gets the instance's file system through them. Files to open are put
// in place before main starts.
if (Module["pcAsk"]) {
  // An instance the page only asks which recordings an exercise needs (and
  // its title and pass mark): the exercise is put in its folder, and main
  // never runs.
  Module["noInitialRun"] = true;
  Module["onRuntimeInitialized"] = function () {
    var ask = Module["pcAsk"];
    var names = [], info = null;
    try {
      var parts = ask.path.split("/");
      for (var i = 2; i < parts.length; i++) FS.mkdir(parts.slice(0, i).join("/"));
      FS.writeFile(ask.path, ask.bytes);
      var path = allocateUTF8(ask.path);
      var answer = UTF8ToString(Module["_soniverb_recording_names"](path));
      names = answer.split("\n").filter(function (name) { return name !== ""; });
      // For a package of the exercise: its title and pass mark too.
      info = JSON.parse(UTF8ToString(Module["_soniverb_exercise_info"](path)));
      _free(path);
    } catch (err) {
      // Not readable here: the program says what is wrong once it starts.
    } finally {
      ask.done(names, info);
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
