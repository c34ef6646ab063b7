// Fills the elements marked data-zeb-var="name" from the small variable files
// the console writes into the templates folder ("venuenumber.txt",
// "flashtext.txt": lines of "&name=value", a value may go on over the
// following lines). When a file cannot be read (page opened straight from
// disk, file not written yet) the page keeps its own wording. Text is only
// ever set as text, never as markup.
(function () {
  "use strict";

  function decode(buffer) {
    try {
      return new TextDecoder("utf-8", { fatal: true }).decode(buffer);
    } catch (e) {
      return new TextDecoder("windows-1252").decode(buffer);
    }
  }

  function parse(text) {
    var vars = {};
    var current = null;
    text.split(/\r\n|\n|\r/).forEach(function (line) {
      var m = /^&([A-Za-z0-9_]+)=(.*)$/.exec(line);
      if (m) {
        current = m[1];
        vars[current] = m[2];
      } else if (current !== null) {
        vars[current] += "\n" + line;
      }
    });
    Object.keys(vars).forEach(function (name) {
      vars[name] = vars[name].replace(/\s+$/, "").replace(/&$/, "");
    });
    return vars;
  }

  function apply(vars) {
    document.querySelectorAll("[data-zeb-var]").forEach(function (el) {
      var name = el.getAttribute("data-zeb-var");
      if (Object.prototype.hasOwnProperty.call(vars, name)) {
        el.textContent = vars[name];
      }
    });
  }

  var files = (document.body.getAttribute("data-zeb-files") || "").split(/\s+/).filter(Boolean);
  files.forEach(function (file) {
    fetch(file, { cache: "no-store" })
      .then(function (response) {
        if (!response.ok) throw new Error(response.status);
        return response.arrayBuffer();
      })
      .then(function (buffer) { apply(parse(decode(buffer))); })
      .catch(function () { /* keep the built-in wording */ });
  });
})();
