// The page's side of the game module: the store's folder kept in IndexedDB,
// written back after writes, on a hidden tab and when the page goes away.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  // The saved game is read before the game starts.
  addRunDependency("sl-store");
  FS.syncfs(true, function (err) {
    if (err) console.warn("serpent-legion: cannot read the saved game from IndexedDB: " + err);
    removeRunDependency("sl-store");
  });
});

(function () {
  var syncing = false;
  var again = false;
  var stamp = "";

  // The store folder's files and their change times: a change means a write to keep.
  function storeStamp() {
    var out = "";
    try {
      var dir = "/data/serpent-legion";
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var st = FS.stat(dir + "/" + name);
        out += name + ":" + st.size + ":" + st.mtime.getTime() + ";";
      });
    } catch (e) {
      // No folder yet.
    }
    return out;
  }

  Module.slPersist = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    stamp = storeStamp();
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("serpent-legion: cannot write the saved game to IndexedDB: " + err);
      Module.slPersisted = (Module.slPersisted || 0) + 1;
      if (again) {
        again = false;
        Module.slPersist();
      }
    });
  };

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // Each write is in the module's memory at once; it reaches IndexedDB within a second.
    setInterval(function () {
      if (storeStamp() !== stamp) Module.slPersist();
    }, 1000);
    document.addEventListener("visibilitychange", function () {
      Module._sl_page_visibility(document.hidden ? 1 : 0);
    });
    window.addEventListener("pagehide", function () {
      Module._sl_page_hide();
    });
  });
})();
