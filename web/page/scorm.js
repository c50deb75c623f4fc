// The school's learning platform, when it launched the page: its SCORM 1.2
// run-time (the `API` object of a parent window, up to 7 levels up, or of
// the window that opened this one and its parents), told what the learner
// does. Without one, nothing here does anything.
//
// What goes to the platform (the program's reports, Platform::report):
//   cmi.core.student_name     read, never written: the learner's name
//                             ("Dupont, Marie" given as "Marie Dupont"), so
//                             that no name is typed
//   cmi.core.lesson_status    "incomplete" at the first launch; once a
//                             session ends with a result, "passed" or
//                             "failed" against the pass mark (the exercise's
//                             réussite, or else the platform's mastery
//                             score), "completed" without one; a text is
//                             "completed" after its first activity
//   cmi.core.score.raw/min/max  the best result of this launch (or of the
//                             attempt, launched again once it has one), 0 to 100
//   cmi.interactions.n.*      one a line the learner typed: id "ligne-N" (N
//                             the line of the exercise), type "fill-in",
//                             student_response what was typed (the first try
//                             of each word), result "correct" (every word
//                             right at the first try) or "wrong", correct_responses.0.pattern
//                             the line's text, time
//   cmi.core.session_time     the time since the launch (HHHH:MM:SS.SS)
//   cmi.core.exit             "" once a result is given, "suspend" before
// committed after every report, when the program ends and when the page is
// hidden; LMSFinish when the page is left.
PC.makeScorm = function (win) {
  "use strict";
  function find(w) {
    try {
      for (let up = 0; w; up++) {
        if (w.API && typeof w.API.LMSInitialize === "function") return w.API;
        if (up >= 7 || !w.parent || w.parent === w) return null;
        w = w.parent;
      }
    } catch (err) { /* another site's window: no platform there */ }
    return null;
  }
  let api = find(win);
  if (!api) {
    try { if (win.opener) api = find(win.opener); } catch (err) { api = null; }
  }
  const none = { active: false, learner: "", report: () => {}, commit: () => {} };
  // Letters of Latin alphabets code page 437 has no form of, as their base.
  const NO_CP437 = { "\u0141": "L", "\u0142": "l", "\u0110": "D", "\u0111": "d", "\u00d8": "O",
                     "\u00f8": "o", "\u0126": "H", "\u0127": "h", "\u0131": "i", "\u00de": "Th",
                     "\u00fe": "th", "\u00d0": "D", "\u00f0": "d" };
  function learnerName(given) {
    // "Dupont, Marie" (the form platforms give) as "Marie Dupont"; one space
    // between words; a lone comma left out.
    const name = given.replace(new RegExp("[" + Object.keys(NO_CP437).join("") + "]", "g"), (ch) => NO_CP437[ch])
      .replace(/[\u0000-\u001f\u007f-\u009f\s]+/g, " ").trim();
    const parts = name.split(",").map((p) => p.trim());
    if (parts.length !== 2) return name;
    return parts[1] && parts[0] ? parts[1] + " " + parts[0] : parts[0] || parts[1];
  }
  if (!api) return none;
  let started = false;
  try { started = String(api.LMSInitialize("")) === "true"; } catch (err) { started = false; }
  if (!started) return none;

  const get = (name) => { try { return String(api.LMSGetValue(name) || ""); } catch (err) { return ""; } };
  const set = (name, value) => { try { api.LMSSetValue(name, String(value)); } catch (err) { /* refused */ } };
  const since = Date.now();
  let finished = false;
  let best = -1;
  let done = false;  // a result was given in this launch (or before)

  const learner = learnerName(get("cmi.core.student_name"));

  const status = get("cmi.core.lesson_status");
  if (status === "" || status === "not attempted") set("cmi.core.lesson_status", "incomplete");
  else if (status === "passed" || status === "failed" || status === "completed") done = true;
  // The same attempt launched again keeps its best score: a worse session
  // never takes it (nor "passed") back.
  const kept = get("cmi.core.score.raw").trim();
  if (done && /^\d+(\.\d+)?$/.test(kept)) best = Math.min(100, Number(kept));
  const platformMastery = parseInt(get("cmi.student_data.mastery_score"), 10);
  let interaction = parseInt(get("cmi.interactions._count"), 10);
  if (!(interaction >= 0)) interaction = 0;

  const two = (n) => (n < 10 ? "0" : "") + n;
  function timespan(ms) {
    const cs = Math.floor(ms / 10);
    const h = Math.min(9999, Math.floor(cs / 360000)), m = Math.floor(cs / 6000) % 60;
    const s = Math.floor(cs / 100) % 60, c = cs % 100;
    return ("000" + h).slice(-4) + ":" + two(m) + ":" + two(s) + "." + two(c);
  }
  const cut = (text) => String(text).slice(0, 255);

  function commit() {
    if (finished) return;
    set("cmi.core.session_time", timespan(Date.now() - since));
    set("cmi.core.exit", done ? "" : "suspend");
    try { api.LMSCommit(""); } catch (err) { /* the platform will take it at the end */ }
  }
  function finish() {
    if (finished) return;
    commit();
    finished = true;
    try { api.LMSFinish(""); } catch (err) { /* gone already */ }
  }

  function report(r) {
    if (finished) return;
    const now = new Date();
    for (const line of r.lines || []) {
      const n = "cmi.interactions." + interaction++ + ".";
      set(n + "id", "ligne-" + line.number);
      set(n + "type", "fill-in");
      set(n + "time", two(now.getHours()) + ":" + two(now.getMinutes()) + ":" + two(now.getSeconds()));
      set(n + "correct_responses.0.pattern", cut(line.expected));
      set(n + "student_response", cut(line.typed));
      set(n + "result", line.correct ? "correct" : "wrong");
    }
    if (r.finished) {
      if (r.score >= 0) {
        best = Math.max(best, Math.min(100, r.score));
        set("cmi.core.score.min", "0");
        set("cmi.core.score.max", "100");
        set("cmi.core.score.raw", String(best));
        const mastery = r.mastery >= 0 ? r.mastery : platformMastery >= 0 ? platformMastery : -1;
        set("cmi.core.lesson_status", mastery < 0 ? "completed" : best >= mastery ? "passed" : "failed");
      } else if (!done) {
        set("cmi.core.lesson_status", "completed");
      }
      done = true;
    }
    commit();
  }

  // The page's own ways to other files are not the platform's activity.
  win.document.documentElement.classList.add("on-platform");
  win.document.addEventListener("visibilitychange", () => {
    if (win.document.visibilityState === "hidden") commit();
  });
  win.addEventListener("pagehide", (e) => { if (e.persisted) commit(); else finish(); });
  win.addEventListener("beforeunload", finish);

  return { active: true, learner: learner, report: report, commit: commit };
};
