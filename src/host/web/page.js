// The page around the game: the canvas (drawn by page_picture.js), the keys typed on it, the
// game stood still while the player is away, Web Audio, and the note when the program has
// ended or could not be loaded. The web host reaches these through web_library.js.
(function () {
  var kSpeakerLatencyS = 0.03;

  var canvas = document.getElementById('screen');
  var settings = new URLSearchParams(location.search);
  // ?whole: whole factors only; ?square: square pixels instead of a PC monitor's 4:3.
  var picture = GormelaxPicture(canvas, {wholeFactors: settings.has('whole'),
                                         squarePixels: settings.has('square')});
  var audio = null;
  var speakerOffsetS = null;  // audio time minus host time, fixed for a run of notes
  var speakerNodes = [];
  var musicNodes = [];
  var musicUntil = 0;

  var page = {
    keys: [],
    wake: null,
    memory: null,
    audioLog: [],
    musicPieces: 0,
    endedWith: null,
    shownAtMs: null,
    trace: null,  // for the tests: the waits, keys and pictures in order
    gameKeys: [],
    audioStates: [],
    away: false,
    awayMs: 0,  // how long the game has stood still, not counting the present stay away
    awaySinceMs: 0,
  };
  Module.page = page;

  page.show = function (pixels, x, y, width, height) {
    picture.show(pixels, x, y, width, height);
    page.shownAtMs = performance.now();
    if (page.trace) page.trace.push({what: 'show'});
  };

  // While the canvas has the focus every key is the game's, as on a PC, so that arrows, SPACE,
  // Backspace, Tab and the F-keys neither scroll nor navigate; the modifiers alone and the
  // system key stay the browser's.
  var kModifierCodes = /^(Shift|Control|Alt|Meta|OS|CapsLock|NumLock|ScrollLock|Fn)/;
  function IsGameKey(e) {
    return !e.metaKey && !kModifierCodes.test(e.code);
  }

  canvas.addEventListener('keydown', function (e) {
    if (!IsGameKey(e)) return;
    e.preventDefault();
    page.resume();
    UnlockAudio();
    var character = [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
    var modifiers = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
        (e.getModifierState('NumLock') ? 8 : 0);
    page.keys.push({code: e.code, character: character, modifiers: modifiers});
    if (page.trace) page.trace.push({what: 'key'});
    if (page.wake) page.wake();
  });
  canvas.addEventListener('mousedown', function () {
    canvas.focus();
    page.resume();
  });
  canvas.focus();

  // Away from the player (the keys gone elsewhere, the tab hidden) the game stands still, as
  // Ctrl+Z stops it in a terminal: its clock and the music stop, and a notice says how to go
  // on. The key or click that brings the player back goes on from where it was.
  var awayNote = document.getElementById('away');
  page.suspend = function () {
    if (page.away || page.endedWith !== null) return;
    page.away = true;
    page.awaySinceMs = performance.now();
    if (audio) audio.suspend();
    awayNote.hidden = false;
  };
  page.resume = function () {
    if (!page.away) return;
    page.away = false;
    page.awayMs += performance.now() - page.awaySinceMs;
    awayNote.hidden = true;
    if (audio) {
      audio.resume();
      RestWhenSilent();
    }
    if (page.wake) page.wake();
  };
  // The game's clock: the page's, less the time away.
  page.gameNowMs = function () {
    return (page.away ? page.awaySinceMs : performance.now()) - page.awayMs;
  };
  canvas.addEventListener('blur', page.suspend);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') page.suspend();
  });

  // A PC key from the on-screen keypad, into the queue the keyboard's keys take.
  page.pressKey = function (code, character, modifiers) {
    UnlockAudio();
    page.resume();
    page.keys.push({code: code, character: character, modifiers: modifiers});
    if (page.trace) page.trace.push({what: 'key'});
    if (page.wake) page.wake();
  };
  if (window.GormelaxKeypad) GormelaxKeypad.install(page, canvas);

  // Browsers hold sound back until the player does something: the first key press.
  function UnlockAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      audio = new Context();
      audio.addEventListener('statechange', function () { page.audioStates.push(audio.state); });
    }
    if (audio.state === 'suspended') audio.resume();
    RestWhenSilent();
  }

  // A running AudioContext costs the browser a few percent of a core even in silence: it is
  // held while nothing is to play, and woken by the next sound.
  var kRestAfterMs = 2000;
  var restTimer = null;
  function Wake() {
    clearTimeout(restTimer);
    restTimer = null;
    if (audio.state === 'suspended') audio.resume();
  }
  function RestWhenSilent() {
    if (speakerNodes.length > 0 || musicNodes.length > 0 || restTimer) return;
    restTimer = setTimeout(function () {
      restTimer = null;
      if (speakerNodes.length === 0 && musicNodes.length === 0) audio.suspend();
    }, kRestAfterMs);
  }

  page.audioRate = function () {
    return audio ? audio.sampleRate : 0;
  };

  page.note = function (frequency, startMs, lengthMs, nowMs) {
    if (!audio) return;
    Wake();
    // Host time to audio time: fixed for a run of notes, so that their lengths and gaps are
    // kept; a note the audio clock has already passed moves the rest later.
    var now = audio.currentTime;
    var start = startMs / 1000;
    if (speakerOffsetS === null || speakerNodes.length === 0) {
      speakerOffsetS = now + kSpeakerLatencyS - nowMs / 1000;
    }
    if (start + speakerOffsetS < now) speakerOffsetS = now + kSpeakerLatencyS - start;
    var from = start + speakerOffsetS;
    var to = from + lengthMs / 1000;
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    var gain = audio.createGain();
    gain.gain.value = 0.15;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(from);
    oscillator.stop(to);
    speakerNodes.push(oscillator);
    oscillator.onended = function () {
      speakerNodes.splice(speakerNodes.indexOf(oscillator), 1);
      RestWhenSilent();
    };
    page.audioLog.push({type: oscillator.type, frequency: oscillator.frequency.value,
                        start: from, stop: to, scheduledAt: now});
  };

  page.silence = function () {
    speakerNodes.forEach(function (node) { node.stop(); });
    speakerNodes = [];
    speakerOffsetS = null;
    if (audio) RestWhenSilent();
  };

  page.queueMusic = function (samples, frames, rate) {
    if (!audio) return 0;
    Wake();
    var buffer = audio.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0);
    var right = buffer.getChannelData(1);
    for (var i = 0; i < frames; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    musicUntil = Math.max(musicUntil, audio.currentTime + 0.05);
    source.start(musicUntil);
    page.musicPieces += 1;
    musicUntil += frames / rate;
    musicNodes.push(source);
    source.onended = function () {
      musicNodes.splice(musicNodes.indexOf(source), 1);
      RestWhenSilent();
    };
    return page.musicAheadMs();
  };

  page.musicAheadMs = function () {
    return audio ? Math.max(0, (musicUntil - audio.currentTime) * 1000) : 0;
  };

  page.stopMusic = function () {
    musicNodes.forEach(function (node) { node.stop(); });
    musicNodes = [];
    musicUntil = 0;
    if (audio) RestWhenSilent();
  };

  // code is the program's exit status, or 'error' when a fault of its own stopped it.
  page.ended = function (code) {
    if (window.gormelaxLoadFailed) return;  // that says more
    page.endedWith = code;
    document.getElementById('ended-note').textContent =
        code === 'error' ? 'The game has stopped with an error.' :
        code === 0 ? 'The game has ended.' : 'The game has ended (exit status ' + code + ').';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  };
  Module.onAbort = function () { page.ended('error'); };

  // gormelax.wasm is fetched and compiled here, so that a broken download can say what broke:
  // the server's answer, a download cut short, or a file that is no WebAssembly.
  Module.instantiateWasm = function (imports, receive) {
    var file = 'gormelax.wasm';
    var Failed = function (why, retry) {
      var e = new Error(why);
      e.retry = retry;
      return e;
    };
    fetch(file, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw Failed(GormelaxHttpWhy(response), GormelaxRetryHelps(response));
      // A download cut short may come whole next time.
      return response.arrayBuffer().catch(function () { throw Failed('incomplete', true); });
    }, function () {
      throw Failed('could not be fetched', true);
    }).then(function (bytes) {
      var head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
      var magic = [0x00, 0x61, 0x73, 0x6D];  // "\0asm"
      if (!head.every(function (b, i) { return b === magic[i]; })) {
        throw Failed('not WebAssembly', false);
      }
      // Served cut short: asking again brings the same.
      if (bytes.byteLength < 8) throw Failed('incomplete', false);
      return WebAssembly.instantiate(bytes, imports).catch(function () {
        throw Failed('incomplete', false);
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (e) {
      GormelaxLoadFailed(file, e.message, e.retry);
    });
    return {};
  };

  // For the page's tests: the grid as text and attributes, the cursor, the glyphs.
  window.gormelax = {
    ready: function () { return page.memory !== null; },
    grid: function () {
      var m = page.memory;
      var rows = [];
      var attributes = [];
      for (var r = 0; r < 25; ++r) {
        var text = '';
        var row = [];
        for (var c = 0; c < 80; ++c) {
          var at = m.grid + 2 * (r * 80 + c);
          text += String.fromCharCode(HEAPU8[at]);
          row.push(HEAPU8[at + 1]);
        }
        rows.push(text);
        attributes.push(row);
      }
      return {rows: rows, attributes: attributes};
    },
    cursor: function () {
      var at = page.memory.cursor >> 2;
      return {row: HEAP32[at], column: HEAP32[at + 1], visible: HEAPU8[page.memory.cursor + 8] !== 0};
    },
    // The picture as drawn, 720 x 400, and its place on the canvas in device pixels.
    picture: function (x, y, width, height) {
      var area = new Uint8Array(4 * width * height);
      for (var row = 0; row < height; ++row) {
        var from = 4 * ((y + row) * 720 + x);
        area.set(picture.pixels.subarray(from, from + 4 * width), 4 * row * width);
      }
      return area;
    },
    placement: function () { return picture.placement(); },
    glyph: function (code) {
      return Array.from(HEAPU8.subarray(page.memory.glyphs + 16 * code,
                                        page.memory.glyphs + 16 * code + 16));
    },
    audioLog: function () { return page.audioLog; },
    audioStates: function () { return page.audioStates; },
    // From now on, the waits, keys and pictures in order, and the keys the console got.
    trace: function () {
      if (!page.trace) page.trace = [];
      return {events: page.trace, gameKeys: page.gameKeys};
    },
    // Pieces of music queued so far, and how many are still to play or playing.
    music: function () { return {queued: page.musicPieces, playing: musicNodes.length}; },
    endedWith: function () { return page.endedWith; },
    // The game's clock in ms, and whether it stands still with the player away.
    gameNowMs: function () { return page.gameNowMs(); },
    away: function () { return page.away; },
    // When the picture last changed, in ms since the page was asked for.
    shownAtMs: function () { return page.shownAtMs; },
  };
})();
