// What the web host asks of the browser: the page's keys, the canvas, Web Audio, the music
// file. The page itself (page.js) keeps the state these share in Module.page.
mergeInto(LibraryManager.library, {
  // Sleeps until the time is up (never, for a negative time) or a key or the player's return
  // comes, whichever is first. Called only by the host's
  // waits; the game's code sleeps through it unchanged (Asyncify).
  gormelax_wait: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var page = Module.page;
      var done = false;
      var finish = function (by) {
        if (done) return;
        done = true;
        clearTimeout(timer);
        page.wake = null;
        if (page.trace) page.trace.push({what: 'woke', by: by});
        wakeUp();
      };
      if (page.trace) page.trace.push({what: 'wait', ms: ms});
      var timer = ms >= 0 ? setTimeout(function () { finish('timer'); }, ms) : null;
      if (page.keys.length > 0) finish('key');
      else page.wake = function () { finish('key'); };
    });
  },

  // The game's clock, in ms: it stands still while the player is away from the page.
  gormelax_now_ms: function () {
    return Module.page.gameNowMs();
  },

  // 1 while the player is away (the canvas without the keys, the tab hidden).
  gormelax_away: function () {
    return Module.page.away ? 1 : 0;
  },

  // The oldest key event not yet taken: its DOM code, its character (0 for none) and its
  // modifiers (1 Ctrl, 2 Alt, 4 Shift). Returns 0 when there is none.
  gormelax_take_key: function (code, code_size, character, modifiers) {
    var e = Module.page.keys.shift();
    if (!e) return 0;
    stringToUTF8(e.code, code, code_size);
    HEAP32[character >> 2] = e.character;
    HEAP32[modifiers >> 2] = e.modifiers;
    return 1;
  },

  // The 720 x 400 picture, 4 bytes a pixel (red, green, blue, opaque), of which the area
  // given changed.
  gormelax_show_picture: function (pixels, x, y, width, height) {
    Module.page.show(HEAPU8.subarray(pixels, pixels + 720 * 400 * 4), x, y, width, height);
  },

  // Where the test hook reads the grid (80 x 25 cells of character and attribute), the cursor
  // (row, column, shown) and the glyph table (256 x 16 rows).
  gormelax_publish: function (grid, cursor, glyphs) {
    Module.page.memory = {grid: grid, cursor: cursor, glyphs: glyphs};
  },

  // Sample rate of the unlocked audio, 0 while the browser still holds it back.
  gormelax_audio_rate: function () {
    return Module.page.audioRate();
  },

  // A speaker note: a square wave of the frequency starting at host time start_ms.
  gormelax_play_note: function (frequency, start_ms, length_ms, now_ms) {
    Module.page.note(frequency, start_ms, length_ms, now_ms);
  },

  gormelax_silence: function () {
    Module.page.silence();
  },

  // Interleaved 16-bit stereo music, to play after what is queued; returns how many
  // milliseconds are queued ahead.
  gormelax_queue_music: function (samples, frames, rate) {
    return Module.page.queueMusic(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2),
                                  frames, rate);
  },

  gormelax_music_ahead_ms: function () {
    return Module.page.musicAheadMs();
  },

  gormelax_stop_music: function () {
    Module.page.stopMusic();
  },

  // Starts fetching a file served beside the page into the file system; the page's wait
  // wakes when it is done. Only one at a time.
  gormelax_fetch_start__deps: ['$FS'],
  gormelax_fetch_start: function (name) {
    var page = Module.page;
    var file = UTF8ToString(name);
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var fetching = {state: 0, why: '', controller: controller};
    page.fetching = fetching;
    var done = function (state, why) {
      if (fetching.state !== 0) return;  // abandoned
      fetching.state = state;
      fetching.why = why;
      if (why) err('gormelax: ' + file + ': ' + why);
      if (page.wake) page.wake();
    };
    fetch(file, controller ? {signal: controller.signal} : {}).then(function (response) {
      if (!response.ok) {
        done(2, 'HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
        return;
      }
      return response.arrayBuffer().then(function (bytes) {
        if (fetching.state !== 0) return;
        FS.writeFile(file, new Uint8Array(bytes));
        done(1, '');
      }, function () { done(2, 'incomplete'); });
    }, function () { done(2, 'could not be fetched'); });
  },

  // 0 while the file comes, 1 once it has, 2 when it failed (why it did in the buffer).
  gormelax_fetch_state: function (why, why_size) {
    var fetching = Module.page.fetching;
    if (fetching.state === 2) stringToUTF8(fetching.why, why, why_size);
    return fetching.state;
  },

  gormelax_fetch_abandon: function () {
    var fetching = Module.page.fetching;
    if (fetching.state !== 0) return;
    fetching.state = 3;
    if (fetching.controller) fetching.controller.abort();
  },

  // A key as the console has it, for the page's tests.
  gormelax_key_seen: function (key, length) {
    var page = Module.page;
    if (page.trace) page.gameKeys.push(Array.from(HEAPU8.subarray(key, key + length)));
  },

  gormelax_program_ended: function (code) {
    Module.page.ended(code);
  },
});
