// What the page's recordings ask of the browser: the recording opened in the page, kept over
// the reload that plays it (recording_page.js).
mergeInto(LibraryManager.library, {
  // Writes the opened recording to the file system at `path`; 1 when there was one.
  gormelax_take_opened_recording__deps: ['$FS'],
  gormelax_take_opened_recording: function (path) {
    var text = sessionStorage.getItem('gormelax-replay');
    if (text === null) return 0;
    sessionStorage.removeItem('gormelax-replay');
    FS.writeFile(UTF8ToString(path), text);
    Module.page.replaying = true;
    var note = document.getElementById('replay-note');
    if (note) note.hidden = false;
    return 1;
  },
});
