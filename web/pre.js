// Runs inside the game's module before main: the assets' folder, and the data folder (/data)
// mounted over the browser's IndexedDB and read back before the game starts.
//
// Saving: the game asks for a save after each frame that wrote to its store
// (platform/web/Storage.cpp); the page saves too when it is hidden or closed. A save copies
// the folder's changed files to IndexedDB in the background; one runs at a time, and a request
// made meanwhile runs right after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['PAWPATH_ASSETS'] = '/assets';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pawpath-saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('Pawpath: the saved data could not be read (' + error + '); starting without it');
    removeRunDependency('pawpath-saved-data');
  });
});

var pawpathSave = { running: false, again: false, count: 0 };
Module['pawpathSaveData'] = function () {
  if (pawpathSave.running) {
    pawpathSave.again = true;
    return;
  }
  pawpathSave.running = true;
  FS.syncfs(false, function (error) {
    pawpathSave.running = false;
    pawpathSave.count += 1;
    if (error) console.error('Pawpath: the data could not be saved (' + error + ')');
    if (Module['onDataSaved']) Module['onDataSaved'](pawpathSave.count, error);
    if (pawpathSave.again) {
      pawpathSave.again = false;
      Module['pawpathSaveData']();
    }
  });
};
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['pawpathSaveData']();
  });
  window.addEventListener('pagehide', function () { Module['pawpathSaveData'](); });
}
