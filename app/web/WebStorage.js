// The game's data folder (/data) kept in the browser's persistent storage (IndexedDB). It is
// loaded before the game starts and written back after every change to the stored settings and
// whenever the page is hidden (WebMain.cpp asks for that), so a reload goes on where the player
// was. Linked in front of the game's JavaScript (--pre-js).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = '/data';
  const storedSettings = folder + '/prefs.sqlite3';  // with its journal files
  const storage = {
    // Off until the saved game is loaded (loading writes the files: saving then would drop the
    // ones not loaded yet), and for good when it could not be read: saving would overwrite it.
    usable: false,
    saving: false,
    again: false,
    scheduled: false,
    save() {
      if (!storage.usable) return;
      if (storage.saving) {
        storage.again = true;
        return;
      }
      storage.saving = true;
      FS.syncfs(false, function (error) {
        storage.saving = false;
        if (error) console.warn('Storage: the game could not be saved (' + error + ')');
        if (storage.again) {
          storage.again = false;
          storage.save();
        }
      });
    },
  };
  Module.wildshiftStorage = storage;

  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('wildshift-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('Storage: the saved game cannot be read (' + error + '); '
                   + 'this visit is not kept');
    } else {
      storage.usable = true;
    }
    removeRunDependency('wildshift-storage');
  });

  // Every write to the stored settings schedules one save after the current frame's work. A save
  // copies the files whose modification time differs from the stored copy's, so each write moves
  // the time on by at least a millisecond: two writes in one millisecond must not look like one.
  const write = FS.write;
  FS.write = function (stream, buffer, offset, length, position, canOwn) {
    const before = stream.node ? stream.node.timestamp : 0;
    const written = write.apply(this, arguments);
    if (storage.usable && stream.path && stream.path.startsWith(storedSettings)) {
      stream.node.timestamp = Math.max(stream.node.timestamp, before + 1);
      if (!storage.scheduled) {
        storage.scheduled = true;
        setTimeout(function () {
          storage.scheduled = false;
          storage.save();
        }, 0);
      }
    }
    return written;
  };
});
