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
      var finish = function () {
        if (done) return;
        done = true;
        clearTimeout(timer);
        page.wake = null;
        wakeUp();
      };
      var timer = ms >= 0 ? setTimeout(finish, ms) : null;
      if (page.keys.length > 0) finish();
      else page.wake = finish;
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

  // Fetches a file served beside the page into the file system; 1 when it came, else 0.
  gormelax_fetch_music__deps: ['$FS'],
  gormelax_fetch_music: function (name) {
    var file = UTF8ToString(name);
    return Asyncify.handleSleep(function (wakeUp) {
      fetch(file).then(function (response) {
        if (!response.ok) throw new Error(response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        FS.writeFile(file, new Uint8Array(bytes));
        wakeUp(1);
      }).catch(function (e) {
        err('gormelax: ' + file + ': ' + e);
        wakeUp(0);
      });
    });
  },

  gormelax_program_ended: function (code) {
    Module.page.ended(code);
  },
});
