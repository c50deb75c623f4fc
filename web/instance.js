// One instance of the program: its hooks (Module.pc) come from the page,
// which gets the instance's file system through them. Files to open are put
// in place before main starts.
Module["pc"] = PCPage.instance({
  fs: function () { return FS; },
  addDependency: function (id) { addRunDependency(id); },
  removeDependency: function (id) { removeRunDependency(id); }
});
Module["preRun"] = [].concat(Module["preRun"] || [], [function () { Module["pc"].preRun(); }]);
