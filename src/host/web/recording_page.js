// The page's recordings: every game is recorded (web_main.cpp writes it to the file system);
// once it has ended "Save the recording" downloads it, and "Open a recording" plays one back
// in a fresh page.
(function () {
  var kRecordingPath = '/gormelax.rec';
  var page = Module.page;

  var opener = document.createElement('input');
  opener.type = 'file';
  opener.accept = '.rec,text/plain';
  opener.hidden = true;
  opener.addEventListener('change', function () {
    var file = opener.files[0];
    if (!file) return;
    file.text().then(function (text) {
      sessionStorage.setItem('gormelax-replay', text);
      location.reload();
    });
  });
  var open = document.createElement('button');
  open.id = 'open-recording';
  open.textContent = 'Open a recording';
  open.addEventListener('click', function () { opener.click(); });
  var note = document.createElement('span');
  note.id = 'replay-note';
  note.textContent = 'Playing a recording: your keys do not reach the game; Ctrl+C ends it. ';
  note.hidden = true;
  var bar = document.createElement('p');
  bar.appendChild(note);
  bar.appendChild(open);
  bar.appendChild(opener);
  document.querySelector('header').appendChild(bar);

  function Recording() {
    try {
      return FS.readFile(kRecordingPath, {encoding: 'utf8'});
    } catch (e) {
      return null;  // a playback writes none
    }
  }

  var save = document.createElement('button');
  save.id = 'save-recording';
  save.textContent = 'Save the recording';
  save.hidden = true;
  save.addEventListener('click', function () {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Recording()], {type: 'text/plain'}));
    link.download = 'gormelax.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
  });
  document.getElementById('ended').appendChild(save);

  var ended = page.ended;
  page.ended = function (code) {
    ended(code);
    save.hidden = Recording() === null;
  };

  // For the page's tests.
  window.gormelaxRecording = {
    text: Recording,
    replaying: function () { return page.replaying === true; },
  };
})();
