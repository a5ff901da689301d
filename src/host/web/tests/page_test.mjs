// The page in Debian's Chromium: the prompt on the canvas, keys into the game, the speaker's
// schedule, and the page kept still while the game has the keys. Every wait is for a
// condition, with room for a slow machine.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {createReadStream, existsSync, readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium} from './page_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.GORMELAX_PAGE_DIR ?? path.resolve(here, '../../../../build-web/page');
const kWait = {timeout: 60000};

// The PC's sixteen colours, as the window shows them.
const kPcRgb = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.mod': 'application/octet-stream',
};

// The page's files; broken, for the rows that ask: a file's name to {status}, {body} (sent in
// its place), {truncate} (the first part of it, as if that were all), {cut} (its full length
// promised, part sent, the connection closed) or {hang} (never answered).
function ServePage(broken = {}) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(pageDir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(pageDir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
    const wrong = broken[path.basename(file)];
    if (wrong?.hang) return;
    if (wrong?.status) {
      response.writeHead(wrong.status).end();
      return;
    }
    if (wrong) {
      const whole = readFileSync(file);
      const part = wrong.body ?? whole.subarray(0, Math.floor(whole.length * (wrong.truncate ??
                                                                           wrong.cut)));
      response.writeHead(200, {'Content-Type': type,
                               'Content-Length': wrong.cut ? whole.length : part.length});
      response.write(part, () => (wrong.cut ? response.destroy() : response.end()));
      return;
    }
    response.writeHead(200, {'Content-Type': type});
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A server of its own for a test that breaks the page's files; closed with the test.
async function ServeBroken(t, broken) {
  const own = await ServePage(broken);
  t.after(() => {
    own.closeAllConnections?.();
    own.close();
  });
  return `http://127.0.0.1:${own.address().port}/`;
}

let server;
let browser;
let url;

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: make web`);
  server = await ServePage();
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await LaunchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function OpenPage(viewport = {width: 1280, height: 900}, address = url) {
  const page = await browser.newPage({viewport});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(address);
  return {page, errors};
}

function RowHas(page, row, text) {
  return page.waitForFunction(
      ([r, t]) => window.gormelax.ready() && window.gormelax.grid().rows[r - 1].includes(t),
      [row, text], kWait);
}

async function Row(page, row) {
  return page.evaluate((r) => window.gormelax.grid().rows[r - 1], row);
}

async function Press(page, key) {
  await page.locator('#screen').press(key);
}

// The picture's pixels of a cell against its glyph in its colours: the ninth column repeats
// the eighth for 0xC0-0xDF and is background for the rest.
async function CellMismatches(page, row, column) {
  return page.evaluate(([r, c, rgb]) => {
    const grid = window.gormelax.grid();
    const code = grid.rows[r - 1].charCodeAt(c - 1);
    const attribute = grid.attributes[r - 1][c - 1];
    const glyph = window.gormelax.glyph(code);
    const pixels = window.gormelax.picture((c - 1) * 9, (r - 1) * 16, 9, 16);
    const wrong = [];
    for (let y = 0; y < 16; ++y) {
      for (let x = 0; x < 9; ++x) {
        const bit = x < 8 ? (glyph[y] >> (7 - x)) & 1
                          : (code >= 0xC0 && code <= 0xDF ? glyph[y] & 1 : 0);
        const want = rgb[bit ? attribute & 15 : (attribute >> 4) & 7];
        const at = 4 * (y * 9 + x);
        const got = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
        if (got !== want) wrong.push(`(${x},${y}) ${got.toString(16)} not ${want.toString(16)}`);
      }
    }
    return {code, lit: glyph.some((g) => g !== 0), wrong};
  }, [row, column, kPcRgb]);
}

// Whether a cell's pixels show its glyph in its colours ('shown'), only its background
// ('hidden'), or neither.
async function CellLook(page, row, column) {
  return page.evaluate(([r, c, rgb]) => {
    const grid = window.gormelax.grid();
    const code = grid.rows[r - 1].charCodeAt(c - 1);
    const attribute = grid.attributes[r - 1][c - 1];
    const glyph = window.gormelax.glyph(code);
    const pixels = window.gormelax.picture((c - 1) * 9, (r - 1) * 16, 8, 16);
    let shown = true;
    let hidden = true;
    for (let y = 0; y < 16; ++y) {
      for (let x = 0; x < 8; ++x) {
        const at = 4 * (y * 8 + x);
        const got = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
        const lit = (glyph[y] >> (7 - x)) & 1;
        if (got !== rgb[lit ? attribute & 15 : (attribute >> 4) & 7]) shown = false;
        if (got !== rgb[(attribute >> 4) & 7]) hidden = false;
      }
    }
    return shown ? 'shown' : hidden ? 'hidden' : 'neither';
  }, [row, column, kPcRgb]);
}

// In the page: the first cell that blinks with a glyph that shows, or null.
function FindBlinkingCell() {
  {
    const grid = window.gormelax.grid();
    for (let r = 0; r < 25; ++r) {
      for (let c = 0; c < 80; ++c) {
        const code = grid.rows[r].charCodeAt(c);
        const glyph = window.gormelax.glyph(code);
        const fg = grid.attributes[r][c] & 15;
        const bg = (grid.attributes[r][c] >> 4) & 7;
        if ((grid.attributes[r][c] & 0x80) && fg !== bg && glyph.some((g) => g !== 0)) {
          return {row: r + 1, column: c + 1};
        }
      }
    }
    return null;
  }
}

describe('the page', () => {
  test('shows the prompt on the canvas in the window\'s glyphs', async () => {
    const started = Date.now();
    const {page, errors} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    const shownMs = await page.evaluate(() => window.gormelax.shownAtMs());
    console.log(`# the prompt was drawn ${shownMs.toFixed(0)} ms after navigation began; ` +
                `${Date.now() - started} ms after a new tab was asked for`);
    assert.equal((await Row(page, 8)).substr(33, 7), '[C]olor');
    const cells = [
      {name: 'a letter', row: 6, column: 28},
      {name: 'the box\'s top left corner', row: 4, column: 21},
      {name: 'the box\'s top line', row: 4, column: 22},
      {name: 'the box\'s side', row: 5, column: 21},
      {name: 'a blank', row: 7, column: 30},
    ];
    for (const cell of cells) {
      const seen = await CellMismatches(page, cell.row, cell.column);
      assert.deepEqual(seen.wrong, [], cell.name);
      if (cell.name !== 'a blank') assert.ok(seen.lit, `${cell.name} has lit pixels`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('plays a round from the prompt to the end', async () => {
    const {page, errors} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    // The title's music plays until a key; that key is the music's, and the menu follows.
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    // Its frame blinks on the canvas: both phases come.
    await page.waitForFunction(`(${FindBlinkingCell})() !== null`, null, kWait);
    const blinking = await page.evaluate(FindBlinkingCell);
    for (const phase of ['hidden', 'shown', 'hidden']) {
      for (let look = ''; look !== phase;) look = await CellLook(page, blinking.row, blinking.column);
    }
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    assert.equal((await page.evaluate(() => window.gormelax.music())).playing, 0, 'music stopped');

    await Press(page, '2');
    // The cannon on row 20, inside the frame's two columns each side.
    const cannonAt = () => window.gormelax.grid().rows[19].slice(2, 78).search(/\S/);
    await page.waitForFunction(`(${cannonAt})() >= 0`, null, kWait);
    const before = await page.evaluate(`(${cannonAt})()`);
    await Press(page, '6');
    await page.waitForFunction(`(${cannonAt})() > ${before}`, null, kWait);
    // The keypad's 4 is a 4 too, as the instructions promise.
    await Press(page, 'Numpad4');
    await page.waitForFunction(`(${cannonAt})() === ${before}`, null, kWait);

    await Press(page, ' ');
    // The shot rises as a double line up the column of the cannon's centre.
    await page.waitForFunction(() => {
      const rows = window.gormelax.grid().rows;
      return rows.slice(2, 19).some((r) => r.slice(2, 78).includes('\u00ba'));
    }, null, kWait);

    await Press(page, 'q');
    await page.waitForFunction(() => window.gormelax.grid().rows.some(
        (r) => r.includes('You have decided to admit')), null, kWait);
    await Press(page, '1');
    await page.waitForFunction(() => window.gormelax.endedWith() !== null, null, kWait);
    assert.equal(await page.evaluate(() => window.gormelax.endedWith()), 0);
    assert.ok(await page.locator('#again').isVisible(), 'the page offers to start again');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a wrong menu key buzzes: 110 ms of a 100 Hz square wave', async () => {
    const {page} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    await Press(page, 'z');
    await page.waitForFunction(() => window.gormelax.audioLog().length > 0, null, kWait);
    // Only the menu's "z" sounded: the title's "x" was the music's, as on the desktop, and
    // would have buzzed first.
    const notes = await page.evaluate(() => window.gormelax.audioLog());
    assert.equal(notes.length, 1, JSON.stringify(notes));
    assert.equal(notes[0].type, 'square');
    assert.equal(notes[0].frequency, 100);
    assert.ok(Math.abs(notes[0].stop - notes[0].start - 0.110) < 1e-6, JSON.stringify(notes));
    await page.close();
  });

  test('keys the game uses do not scroll the page while the game has them', async () => {
    // Too low for the page, so that it could scroll.
    const {page} = await OpenPage({width: 900, height: 300});
    await RowHas(page, 6, 'Moniter Type: ');
    await page.evaluate(() => {
      document.body.style.minHeight = '3000px';
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push([e.code, e.defaultPrevented]));
    });
    const keys = ['ArrowDown', 'ArrowUp', 'PageDown', 'Space', 'End', 'Home', 'Backspace', 'Tab',
                  'F5', 'ArrowRight'];
    for (const key of keys) await Press(page, key);
    const seen = await page.evaluate(() => window.seen);
    assert.deepEqual(seen, keys.map((k) => [k, true]), 'each key was kept from the browser');
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    assert.ok(await page.evaluate(() => document.activeElement.id === 'screen'));
    // Without the focus the keys are the browser's again.
    await page.evaluate(() => document.getElementById('screen').blur());
    await page.keyboard.press('End');
    await page.waitForFunction(() => window.scrollY > 0, null, kWait);
    await page.close();
  });

  test('Ctrl+C breaks; the page says the program ended; a phone\'s width fits', async () => {
    const {page, errors} = await OpenPage({width: 640, height: 360});
    await RowHas(page, 6, 'Moniter Type: ');
    const box = await page.locator('#screen').boundingBox();
    assert.ok(box.x + box.width <= 640 && box.y + box.height <= 360, JSON.stringify(box));
    const place = await page.evaluate(() => window.gormelax.placement());
    assert.ok(Math.abs(place.height / place.width - 0.75) < 0.01, 'shown at 4:3');
    await Press(page, 'Control+c');
    await page.waitForFunction(() => window.gormelax.grid().rows.some((r) => r.includes('*Break*')),
                               null, kWait);
    // The report ignores keys for its first moments: press until one ends it.
    for (let tries = 0; tries < 60; ++tries) {
      await Press(page, 'x');
      const ended = await page.waitForFunction(() => window.gormelax.endedWith() !== null, null,
                                               {timeout: 1000}).then(() => true, () => false);
      if (ended) break;
    }
    assert.equal(await page.evaluate(() => window.gormelax.endedWith()), 1);
    assert.ok(await page.locator('#again').isVisible());
    assert.deepEqual(errors, []);
    await page.close();
  });
});

// The picture's rectangle on a canvas of room device pixels: the largest of its shape, or
// with whole factors the largest whole multiple of 720 x 540 (720 x 400) that fits.
function WantedPlace(room, square, whole) {
  const shownHeight = square ? 400 : 540;
  const k = Math.floor(Math.min(room.width / 720, room.height / shownHeight));
  if (whole && k >= 1) return {width: 720 * k, height: shownHeight * k};
  const aspect = 720 / shownHeight;
  return room.width <= room.height * aspect ?
      {width: room.width, height: Math.round(room.width / aspect)} :
      {width: Math.round(room.height * aspect), height: room.height};
}

// In the page: how the canvas shows the picture against the picture itself. Where the scale
// is whole in both axes, every pixel must be the picture's nearest; where it is whole across,
// each picture column's run of canvas columns must be alike.
function CompareWithPicture() {
  const place = window.gormelax.placement();
  const canvas = document.getElementById('screen');
  const shown = canvas.getContext('2d').getImageData(place.x, place.y, place.width,
                                                     place.height).data;
  const picture = window.gormelax.picture(0, 0, 720, 400);
  const across = place.width / 720;
  const down = place.height / 400;
  let wrong = 0;
  let compared = 0;
  for (let y = 0; y < place.height; ++y) {
    for (let x = 0; x < place.width; ++x) {
      let want;
      if (Number.isInteger(across) && Number.isInteger(down)) {
        want = 4 * (Math.floor(y / down) * 720 + Math.floor(x / across));
      } else if (Number.isInteger(across)) {
        want = -4 * (y * place.width + across * Math.floor(x / across));
      } else {
        continue;
      }
      const at = 4 * (y * place.width + x);
      const from = want >= 0 ? picture : shown;
      want = Math.abs(want);
      ++compared;
      if (from[want] !== shown[at] || from[want + 1] !== shown[at + 1] ||
          from[want + 2] !== shown[at + 2]) {
        ++wrong;
      }
    }
  }
  return {wrong, compared};
}

// In the page: a second picture on a canvas laid over the first, of the same size and
// settings, shown stripes of white rows (or columns) ten apart, one phase at a time; the
// total brightness each picture row (column) gets on the canvas is its weight.
async function StripeWeights([square, whole, acrossToo]) {
  const screen = document.getElementById('screen');
  const box = screen.getBoundingClientRect();
  const canvas = document.createElement('canvas');
  canvas.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;` +
                         `width:${box.width}px;height:${box.height}px`;
  document.body.appendChild(canvas);
  const picture = GormelaxPicture(canvas, {squarePixels: square, wholeFactors: whole});
  while (picture.placement().width === 0) await new Promise(requestAnimationFrame);
  const place = picture.placement();
  const context = canvas.getContext('2d');
  const Weights = (rows) => {
    const count = rows ? 400 : 720;
    const scale = rows ? place.height / 400 : place.width / 720;
    const weights = new Array(count).fill(0);
    for (let phase = 0; phase < 10; ++phase) {
      const pixels = new Uint8Array(720 * 400 * 4);
      for (let i = 0; i < 720 * 400; ++i) {
        const lit = (rows ? Math.floor(i / 720) : i % 720) % 10 === phase;
        pixels.fill(lit ? 255 : 0, 4 * i, 4 * i + 3);
        pixels[4 * i + 3] = 255;
      }
      picture.show(pixels, 0, 0, 720, 400);
      const line = rows ? context.getImageData(place.x + (place.width >> 1), place.y, 1,
                                               place.height).data
                        : context.getImageData(place.x, place.y + (place.height >> 1),
                                               place.width, 1).data;
      for (let n = phase; n < count; n += 10) {
        const from = Math.max(0, Math.floor((n - 2) * scale));
        const to = Math.min(line.length / 4, Math.ceil((n + 3) * scale));
        for (let p = from; p < to; ++p) weights[n] += line[4 * p] / 255;
      }
    }
    return weights;
  };
  const result = {rows: Weights(true), columns: acrossToo ? Weights(false) : null};
  canvas.remove();
  return result;
}

// How many pixels of the picture on the screen differ from the canvas's, from a screenshot
// in device pixels; the browser may put the canvas up to a pixel off the CSS position.
async function ScreenDiffersFromCanvas(page, seen) {
  // The whole window: a clip of fractional size would be scaled to whole pixels.
  const png = await page.screenshot({scale: 'device'});
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(data)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const shot = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const place = window.gormelax.placement();
    const shown = document.getElementById('screen').getContext('2d')
                      .getImageData(place.x, place.y, place.width, place.height).data;
    const box = document.getElementById('screen').getBoundingClientRect();
    const left = Math.round(box.left * window.devicePixelRatio) + place.x;
    const top = Math.round(box.top * window.devicePixelRatio) + place.y;
    let fewest = Infinity;
    for (let dy = -2; dy <= 2; ++dy) {
      for (let dx = -2; dx <= 2; ++dx) {
        let differ = 0;
        for (let y = 0; y < place.height && differ < fewest; ++y) {
          const sy = y + top + dy;
          for (let x = 0; x < place.width; ++x) {
            const sx = x + left + dx;
            const from = 4 * (sy * bitmap.width + sx);
            const to = 4 * (y * place.width + x);
            if (sx < 0 || sy < 0 || sx >= bitmap.width || sy >= bitmap.height ||
                shot[from] !== shown[to] || shot[from + 1] !== shown[to + 1] ||
                shot[from + 2] !== shown[to + 2]) {
              ++differ;
            }
          }
        }
        fewest = Math.min(fewest, differ);
      }
    }
    return fewest;
  }, `data:image/png;base64,${png.toString('base64')}`);
}

describe('the picture at every size', () => {
  const kSizes = [
    {name: '720 x 400', width: 720, height: 400},
    {name: '1440 x 1080', width: 1440, height: 1080},
    {name: '1440 x 1080, whole factors', width: 1440, height: 1080, query: '?whole'},
    {name: '1600 x 1200', width: 1600, height: 1200},
    {name: '1600 x 1200, whole factors, square', width: 1600, height: 1200,
     query: '?whole&square', screenshot: true},
    {name: '800 x 500', width: 800, height: 500},
    {name: '800 x 500, whole factors, square', width: 800, height: 500, query: '?whole&square'},
    {name: '640 x 360', width: 640, height: 360},
    {name: '320 x 240', width: 320, height: 240},
    {name: '1280 x 800 fills at 4:3', width: 1280, height: 800},
    {name: '1280 x 800 at a pixel ratio of 1.5', width: 1280, height: 800, ratio: 1.5},
    {name: '1280 x 800 at 1.5, whole factors, square', width: 1280, height: 800, ratio: 1.5,
     query: '?whole&square', screenshot: true},
  ];
  for (const size of kSizes) {
    test(size.name, async () => {
      const page = await browser.newPage({viewport: {width: size.width, height: size.height},
                                          deviceScaleFactor: size.ratio ?? 1});
      await page.goto(url + (size.query ?? ''));
      await RowHas(page, 6, 'Moniter Type: ');
      const square = (size.query ?? '').includes('square');
      const whole = (size.query ?? '').includes('whole');
      const seen = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        return {width: canvas.width, height: canvas.height, box: box.toJSON(),
                ratio: window.devicePixelRatio, place: window.gormelax.placement(),
                viewport: {width: window.innerWidth, height: window.innerHeight}};
      });
      const where = `${size.name}: ${JSON.stringify(seen)}`;
      // The canvas in device pixels, inside the window.
      assert.ok(Math.abs(seen.width - seen.box.width * seen.ratio) <= 1, where);
      assert.ok(Math.abs(seen.height - seen.box.height * seen.ratio) <= 1, where);
      assert.ok(seen.box.right <= seen.viewport.width && seen.box.bottom <= seen.viewport.height,
                where);
      // The largest rectangle of its shape, centred.
      const want = WantedPlace({width: seen.width, height: seen.height}, square, whole);
      assert.deepEqual([seen.place.width, seen.place.height], [want.width, want.height], where);
      assert.ok(Math.abs(2 * seen.place.x + seen.place.width - seen.width) <= 1, where);
      assert.ok(Math.abs(2 * seen.place.y + seen.place.height - seen.height) <= 1, where);

      const compared = await page.evaluate(CompareWithPicture);
      assert.equal(compared.wrong, 0, `${where}: ${JSON.stringify(compared)}`);
      if (!square && seen.place.height > 400) {
        const weights = await page.evaluate(StripeWeights, [square, whole, seen.place.width > 720 &&
                                                            seen.place.width % 720 !== 0]);
        for (const [axis, list] of Object.entries(weights)) {
          if (!list) continue;
          const even = list.slice(2, list.length - 2);
          const spread = Math.max(...even) / Math.min(...even) - 1;
          assert.ok(spread < 0.05, `${size.name}: the ${axis}' weights differ by ` +
                    `${(100 * spread).toFixed(1)} %: ` +
                    `${even.map((w) => w.toFixed(2)).slice(0, 30)}`);
        }
      }
      if (size.screenshot) {
        // What the browser shows on the screen is the canvas pixel for pixel.
        assert.equal(await ScreenDiffersFromCanvas(page, seen), 0, `${where}: on the screen`);
      }
      await page.close();
    });
  }
});

// In the page: each letter of the game menu on the canvas against a reference reduction of
// the picture (each canvas pixel the average of the picture area it covers) with that cell's
// glyph in turn replaced by every printable character: the letter must be the closest, and
// close. Returns the letters misread and the worst error of a letter read right.
function ReadMenuLetters([rgb, firstRow, lastRow]) {
  const grid = window.gormelax.grid();
  const place = window.gormelax.placement();
  const shown = document.getElementById('screen').getContext('2d')
                    .getImageData(place.x, place.y, place.width, place.height).data;
  const picture = window.gormelax.picture(0, 0, 720, 400);
  const across = place.width / 720;
  const down = place.height / 400;
  const misread = [];
  let worst = 0;
  for (let r = firstRow - 1; r < lastRow; ++r) {
    for (let c = 0; c < 80; ++c) {
      const code = grid.rows[r].charCodeAt(c);
      if (!/[A-Za-z0-9]/.test(grid.rows[r][c])) continue;
      const attribute = grid.attributes[r][c];
      const colours = [rgb[(attribute >> 4) & 7], rgb[attribute & 15]];
      // The picture's pixel at (x, y) with the cell showing the glyph of code g.
      const PixelWith = (g, x, y) => {
        if (Math.floor(x / 9) !== c || Math.floor(y / 16) !== r) {
          const at = 4 * (y * 720 + x);
          return [picture[at], picture[at + 1], picture[at + 2]];
        }
        const row = window.gormelax.glyph(g)[y % 16];
        const lit = x % 9 < 8 && (row >> (7 - x % 9)) & 1;
        const colour = colours[lit ? 1 : 0];
        return [colour >> 16, (colour >> 8) & 255, colour & 255];
      };
      // Canvas pixels whose centres fall inside the cell.
      const pixels = [];
      for (let y = Math.ceil(r * 16 * down - 0.5); (y + 0.5) / down < (r + 1) * 16; ++y) {
        for (let x = Math.ceil(c * 9 * across - 0.5); (x + 0.5) / across < (c + 1) * 9; ++x) {
          pixels.push([x, y]);
        }
      }
      const ErrorOf = (g) => {
        let error = 0;
        for (const [x, y] of pixels) {
          const want = [0, 0, 0];
          const x0 = x / across, x1 = (x + 1) / across, y0 = y / down, y1 = (y + 1) / down;
          for (let py = Math.floor(y0); py < y1 && py < 400; ++py) {
            const h = Math.min(y1, py + 1) - Math.max(y0, py);
            for (let px = Math.floor(x0); px < x1 && px < 720; ++px) {
              const w = h * (Math.min(x1, px + 1) - Math.max(x0, px)) * across * down;
              const p = PixelWith(g, px, py);
              for (let k = 0; k < 3; ++k) want[k] += w * p[k];
            }
          }
          const at = 4 * (y * place.width + x);
          for (let k = 0; k < 3; ++k) error += Math.abs(want[k] - shown[at + k]);
        }
        return error / (3 * pixels.length);
      };
      let best = code;
      let bestError = ErrorOf(code);
      for (let g = 0x21; g < 0x7F; ++g) {
        const e = g === code ? bestError : ErrorOf(g);
        if (e < bestError) best = g, bestError = e;
      }
      if (best !== code) misread.push(`${grid.rows[r][c]} read as ${String.fromCharCode(best)}`);
      else worst = Math.max(worst, bestError);
    }
  }
  return {misread, worst};
}

describe('the picture read back', () => {
  test('the game menu reads letter by letter at 640 x 360', async () => {
    const {page} = await OpenPage({width: 640, height: 360});
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    const place = await page.evaluate(() => window.gormelax.placement());
    assert.ok(place.width < 720, `reduced: ${JSON.stringify(place)}`);
    const read = await page.evaluate(ReadMenuLetters, [kPcRgb, 5, 15]);
    assert.deepEqual(read.misread, []);
    assert.ok(read.worst < 4,
              `a letter is off its reference by ${read.worst.toFixed(1)} a channel`);
    console.log(`# the menu's letters at ${place.width} x ${place.height}: worst error ` +
                `${read.worst.toFixed(2)} of 255`);
    await page.close();
  });
});

// Whether the cursor's two rows show on the picture ('shown'), or the cell's own pixels there.
async function CursorLook(page) {
  return page.evaluate((rgb) => {
    const cursor = window.gormelax.cursor();
    const attribute = window.gormelax.grid().attributes[cursor.row - 1][cursor.column - 1];
    const pixels = window.gormelax.picture((cursor.column - 1) * 9, (cursor.row - 1) * 16 + 14,
                                           8, 2);
    for (let at = 0; at < pixels.length; at += 4) {
      const got = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
      if (got !== rgb[attribute & 15]) return 'hidden';
    }
    return 'shown';
  }, kPcRgb);
}

// The cursor blinks twice as fast as the text.
const kCursorHalfPeriodUs = 457143 / 2;

describe('the last picture', () => {
  // The program ends on the key pressed while what blinks is in one phase or the other; the
  // page keeps the last picture as a terminal does, blinking text and cursor shown.
  const kEnds = [
    {name: 'the menu\'s 4 while the cursor is hidden', quitBox: false, phase: 'hidden'},
    {name: 'the menu\'s 4 while the cursor shows', quitBox: false, phase: 'shown'},
    {name: 'the quit box\'s 1 while SHIELD OFF is hidden', quitBox: true, phase: 'hidden'},
    {name: 'the quit box\'s 1 while SHIELD OFF shows', quitBox: true, phase: 'shown'},
  ];
  for (const end of kEnds) {
    test(end.name, async () => {
      const page = await browser.newPage({viewport: {width: 800, height: 600}});
      await page.goto(`${url}?whole&square`);
      await RowHas(page, 6, 'Moniter Type: ');
      await Press(page, 'c');
      await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
      await Press(page, 'x');
      await RowHas(page, 9, '1)  Play Game');
      let blinking = null;
      // The cursor shows only once the program has ended: its phase is the clock's.
      let Look = () => page.evaluate((half) => Math.floor(performance.now() * 1000 / half) % 2 ?
                                               'hidden' : 'shown', kCursorHalfPeriodUs);
      if (end.quitBox) {
        await Press(page, '2');
        await page.waitForFunction(`(${FindBlinkingCell})() !== null`, null, kWait);
        blinking = await page.evaluate(FindBlinkingCell);
        await Press(page, 'q');
        await page.waitForFunction(() => window.gormelax.grid().rows.some(
            (r) => r.includes('You have decided to admit')), null, kWait);
        Look = () => CellLook(page, blinking.row, blinking.column);
      }
      // Just as the phase begins.
      while (await Look() === end.phase);
      while (await Look() !== end.phase);
      await Press(page, end.quitBox ? '1' : '4');
      await page.waitForFunction(() => window.gormelax.endedWith() !== null, null, kWait);
      if (blinking) {
        assert.equal(await CellLook(page, blinking.row, blinking.column), 'shown');
      }
      assert.ok((await page.evaluate(() => window.gormelax.cursor())).visible);
      assert.equal(await CursorLook(page), 'shown');
      // And the canvas shows that picture, at 1 x here.
      assert.deepEqual(await page.evaluate(CompareWithPicture), {wrong: 0, compared: 720 * 400});
      await page.close();
    });
  }
});

// In the page: the game has come to its wait for the player's return (tracing).
function ParkedAway() {
  const events = window.gormelax.trace().events;
  return window.gormelax.away() && events.length > 0 &&
         events[events.length - 1].what === 'wait' && events[events.length - 1].ms < 0;
}

describe('the page away from the player', () => {
  // The grid as one string and the game's clock, together.
  const Still = (page) => page.evaluate(() => ({grid: window.gormelax.grid().rows.join('\n'),
                                                clockMs: window.gormelax.gameNowMs()}));

  async function ToPlay(page) {
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    await Press(page, '2');
    await page.waitForFunction(() => window.gormelax.grid().rows[19].slice(2, 78).trim() !== '',
                               null, kWait);
  }

  // Away for 2 s: nothing moves and the game's clock stands; then back as the row says.
  async function StaysStill(page, name) {
    await page.waitForFunction(() => window.gormelax.away(), null, kWait);
    assert.ok(await page.locator('#away').isVisible(), `${name}: the notice shows`);
    assert.equal(await page.locator('#away').textContent(), 'Click to go on');
    await page.waitForFunction(ParkedAway, null, kWait);
    const before = await Still(page);
    await page.waitForTimeout(2000);
    const after = await Still(page);
    assert.equal(after.grid, before.grid, `${name}: the grid moved while away`);
    assert.equal(after.clockMs, before.clockMs, `${name}: the clock moved while away`);
    return before;
  }

  const kWays = [
    {name: 'the canvas loses the keys; a click goes on', leave: (page) => page.evaluate(
        () => document.getElementById('screen').blur()),
     back: (page) => page.locator('#screen').click()},
    {name: 'the tab is hidden; a key goes on, and counts', leave: (page) => page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }), back: (page) => Press(page, '6'), key: true},
  ];
  for (const way of kWays) {
    test(way.name, async () => {
      const {page, errors} = await OpenPage();
      await ToPlay(page);
      const cannonAt = () => window.gormelax.grid().rows[19].slice(2, 78).search(/\S/);
      const cannon = await page.evaluate(`(${cannonAt})()`);
      const Clocks = () => page.evaluate(() => ({page: performance.now(),
                                                 game: window.gormelax.gameNowMs()}));
      const left = await Clocks();
      await page.evaluate(() => window.gormelax.trace());
      await way.leave(page);
      const before = await StaysStill(page, way.name);
      await way.back(page);
      assert.ok(!(await page.evaluate(() => window.gormelax.away())));
      assert.ok(!(await page.locator('#away').isVisible()), 'the notice has gone');
      // The game goes on from where it stood: its clock lost the time away, 2 s and more.
      const back = await Clocks();
      assert.ok(back.game - left.game <= back.page - left.page - 2000,
                `${JSON.stringify(left)} to ${JSON.stringify(back)}`);
      await page.waitForFunction((grid) => window.gormelax.grid().rows.join('\n') !== grid,
                                 before.grid, kWait);
      if (way.key) await page.waitForFunction(`(${cannonAt})() > ${cannon}`, null, kWait);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('the title\'s music pauses while the player is away', async () => {
    const {page} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await page.evaluate(() => window.gormelax.trace());
    await page.evaluate(() => document.getElementById('screen').blur());
    await page.waitForFunction(ParkedAway, null, kWait);
    const queued = (await page.evaluate(() => window.gormelax.music())).queued;
    await page.waitForTimeout(2000);
    assert.equal((await page.evaluate(() => window.gormelax.music())).queued, queued,
                 'no music queued while away');
    await page.locator('#screen').click();
    await page.waitForFunction((n) => window.gormelax.music().queued > n, queued, kWait);
    // The click was no key: the title still plays.
    assert.ok((await page.evaluate(() => window.gormelax.grid().rows)).every(
        (r) => !r.includes('1)  Play Game')));
    await page.close();
  });
});

describe('a broken download', () => {
  test('the title ends at the first key when its music never comes', async (t) => {
    const address = await ServeBroken(t, {'METALSYN.MOD': {hang: true}});
    const {page, errors} = await OpenPage(undefined, address);
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(`(${FindBlinkingCell})() !== null`, null, kWait);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    await page.waitForTimeout(300);
    // The key was the title's: the menu has not taken it as a wrong key.
    assert.deepEqual(await page.evaluate(() => window.gormelax.audioLog()), []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // What the page says, and whether it offers the reload, for each of its files broken.
  const kBroken = [
    {file: 'gormelax.js', how: {status: 404}, says: 'HTTP 404', retry: false},
    {file: 'gormelax.js', how: {truncate: 0.5}, says: 'incomplete', retry: false},
    {file: 'gormelax.js', how: {cut: 0.5}, says: 'incomplete', retry: true},
    {file: 'gormelax.wasm', how: {status: 404}, says: 'HTTP 404', retry: false},
    {file: 'gormelax.wasm', how: {status: 503}, says: 'HTTP 503', retry: true},
    {file: 'gormelax.wasm', how: {truncate: 0.5}, says: 'incomplete', retry: false},
    {file: 'gormelax.wasm', how: {cut: 0.5}, says: 'incomplete', retry: true},
    {file: 'gormelax.wasm', how: {body: ''}, says: 'incomplete', retry: false},
    {file: 'gormelax.wasm', how: {body: '<html>Not here</html>'}, says: 'not WebAssembly',
     retry: false},
  ];
  for (const row of kBroken) {
    test(`${row.file} ${JSON.stringify(row.how)}`, async (t) => {
      const address = await ServeBroken(t, {[row.file]: row.how});
      const page = await browser.newPage();
      await page.goto(address);
      await page.locator('#ended').waitFor({state: 'visible', ...kWait});
      const note = await page.locator('#ended-note').textContent();
      assert.ok(note.includes(`${row.file}: ${row.says}`), note);
      assert.equal(await page.locator('#again').isVisible(), row.retry, note);
      await page.close();
    });
  }

  // The music is the title's: the page says which and why on the title, and the game goes on.
  const kBrokenMusic = [
    {how: {status: 404}, says: 'MP: cannot play METALSYN.MOD: HTTP 404'},
    {how: {cut: 0.5}, says: 'MP: cannot play METALSYN.MOD: incomplete'},
    {how: {truncate: 0.01}, says: 'MP: cannot play METALSYN.MOD: '},
    {how: {body: 'Not a module'}, says: 'MP: cannot play METALSYN.MOD: '},
  ];
  for (const row of kBrokenMusic) {
    test(`METALSYN.MOD ${JSON.stringify(row.how)}`, async (t) => {
      const address = await ServeBroken(t, {'METALSYN.MOD': row.how});
      const {page, errors} = await OpenPage(undefined, address);
      await RowHas(page, 6, 'Moniter Type: ');
      await Press(page, 'c');
      await page.waitForFunction((text) => window.gormelax.grid().rows.some(
          (r) => r.includes(text)), row.says, kWait);
      await Press(page, 'x');
      await RowHas(page, 9, '1)  Play Game');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe('the page\'s keys and sound', () => {
  async function ToMenu(page) {
    await RowHas(page, 6, 'Moniter Type: ');
    await Press(page, 'c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
  }

  test('the key that ends the title is the title\'s alone', async () => {
    const {page} = await OpenPage();
    await ToMenu(page);
    // "2" at the menu would start a round.
    await Press(page, '2');
    await RowHas(page, 9, '1)  Play Game');
    await Press(page, 'z');
    // The menu's buzz for the "z", or the round the "2" would have started.
    await page.waitForFunction(() => window.gormelax.audioLog().length > 0 ||
                                     !window.gormelax.grid().rows[8].includes('1)  Play Game'),
                               null, kWait);
    assert.ok((await Row(page, 9)).includes('1)  Play Game'), 'still the menu');
    assert.equal((await page.evaluate(() => window.gormelax.audioLog())).length, 1);
    await page.close();
  });

  test('keys reach the console as the PC\'s', async () => {
    const {page} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    await page.evaluate(() => window.gormelax.trace());
    // At the prompt, which takes only C and M; Caps Lock's capitals come without Shift.
    const kKeys = [
      {press: 'Home', want: [0, 0x47]},
      {press: 'End', want: [0, 0x4F]},
      {press: 'F1', want: [0, 0x3B]},
      {press: 'F12', want: [0, 0x86]},
      {press: 'Shift+F1', want: [0, 0x54]},
      {press: 'Control+F1', want: [0, 0x5E]},
      {press: 'Alt+F1', want: [0, 0x68]},
      {press: 'Shift+Tab', want: [0, 0x0F]},
      {press: 'Tab', want: [0x09]},
      {press: 'a', want: [0x61]},
      {press: 'Shift+A', want: [0x41]},
      {press: 'Shift+Digit1', want: [0x21]},
      {press: 'Control+a', want: [0x01]},
      {press: 'Control+Shift+A', want: [0x01]},
      {press: 'Alt+Shift+A', want: [0, 0x1E]},
      {press: 'Alt+a', want: [0, 0x1E]},
      {press: 'Numpad4', want: [0x34]},
      {press: 'ArrowLeft', want: [0, 0x4B]},
      {caps: 'Z', want: [0x5A]},
      {caps: 'C', want: [0x43]},
    ];
    for (const key of kKeys) {
      const before = (await page.evaluate(() => window.gormelax.trace().gameKeys)).length;
      if (key.press) {
        await Press(page, key.press);
      } else {
        await page.evaluate((c) => document.getElementById('screen').dispatchEvent(
            new KeyboardEvent('keydown', {code: `Key${c}`, key: c, bubbles: true,
                                          cancelable: true})), key.caps);
      }
      await page.waitForFunction((n) => window.gormelax.trace().gameKeys.length > n, before,
                                 kWait);
      const got = (await page.evaluate(() => window.gormelax.trace().gameKeys)).slice(before);
      assert.deepEqual(got, [key.want], key.press ?? `Caps Lock ${key.caps}`);
    }
    // The Caps Lock "C" answered the prompt.
    await page.waitForFunction(() => window.gormelax.music().queued > 0 ||
                                     window.gormelax.grid().rows.some((r) => r.includes('MP')),
                               null, kWait);
    await page.close();
  });

  test('the browser keeps its own shortcuts and the modifiers alone', async () => {
    const {page} = await OpenPage();
    await RowHas(page, 6, 'Moniter Type: ');
    await page.evaluate(() => {
      window.gormelax.trace();
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push([e.key, e.defaultPrevented]));
    });
    for (const key of ['Meta+r', 'Meta+w', 'Shift', 'Control', 'x']) await Press(page, key);
    await page.waitForFunction(() => window.gormelax.trace().gameKeys.length > 0, null, kWait);
    const seen = await page.evaluate(() => window.seen.filter(([k]) => k !== 'Meta'));
    assert.deepEqual(seen, [['r', false], ['w', false], ['Shift', false], ['Control', false],
                            ['x', true]]);
    assert.deepEqual(await page.evaluate(() => window.gormelax.trace().gameKeys), [[0x78]]);
    await page.close();
  });

  test('a key wakes the game\'s wait at once', async () => {
    const {page} = await OpenPage();
    await ToMenu(page);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    await Press(page, '2');
    const cannonAt = () => window.gormelax.grid().rows[19].slice(2, 78).search(/\S/);
    await page.waitForFunction(`(${cannonAt})() >= 0`, null, kWait);
    await page.evaluate(() => window.gormelax.trace());
    for (const key of ['6', '4', '6', '4']) {
      const at = await page.evaluate(`(${cannonAt})()`);
      await Press(page, key);
      await page.waitForFunction(`(${cannonAt})() !== ${at}`, null, kWait);
      await page.waitForTimeout(100);
    }
    // Each key ends the wait it comes in, and the game answers it, drawing the move, before
    // it sleeps to a deadline again.
    const events = (await page.evaluate(() => window.gormelax.trace().events));
    const keys = events.flatMap((e, i) => (e.what === 'key' ? [i] : []));
    assert.equal(keys.length, 4);
    for (const k of keys) {
      const woke = events.findIndex((e, i) => i > k && e.what === 'woke');
      assert.equal(events[woke].by, 'key', `the wait after key ${k}`);
      const slept = events.findIndex((e, i) => i > woke && e.what === 'woke' && e.by === 'timer');
      const shown = events.findIndex((e, i) => i > woke && e.what === 'show');
      assert.ok(shown >= 0 && (slept < 0 || shown < slept),
                `key ${k}: ${JSON.stringify(events.slice(k, k + 8))}`);
    }
    await page.close();
  });

  test('a buzz after a rest sounds at once', async () => {
    const {page} = await OpenPage();
    await ToMenu(page);
    await Press(page, 'x');
    await RowHas(page, 9, '1)  Play Game');
    for (let n = 1; n <= 2; ++n) {
      await Press(page, 'z');
      await page.waitForFunction((count) => window.gormelax.audioLog().length >= count, n, kWait);
      // Long enough for the first to have ended and the speaker to rest.
      if (n === 1) await page.waitForTimeout(3000);
    }
    for (const note of await page.evaluate(() => window.gormelax.audioLog())) {
      assert.ok(note.start - note.scheduledAt < 0.5, JSON.stringify(note));
    }
    await page.close();
  });

  test('the title\'s music plays on without the audio resting', async () => {
    const {page} = await OpenPage();
    await page.evaluate(() => {
      window.suspends = 0;
      const Suspend = AudioContext.prototype.suspend;
      AudioContext.prototype.suspend = function () {
        window.suspends += 1;
        return Suspend.call(this);
      };
    });
    await ToMenu(page);
    const from = (await page.evaluate(() => window.gormelax.audioStates())).length;
    await page.waitForTimeout(3000);
    const states = (await page.evaluate(() => window.gormelax.audioStates())).slice(from);
    assert.ok(!states.includes('suspended'), JSON.stringify(states));
    assert.equal(await page.evaluate(() => window.suspends), 0, 'the audio was put to rest');
    await page.close();
  });
});

describe('the page at rest', () => {
  // While the game only waits for a key, the page sets no timer; where something blinks, it
  // wakes only as the blink changes (a half period of 457 ms: at most 5 changes in 2 s).
  const kScreens = [
    {name: 'the prompt, after a key it does not take', keys: ['z'], most: 0},
    {name: 'the game menu', keys: ['c', 'x'], menu: true, most: 0},
    {name: 'the quit box, SHIELD OFF blinking', keys: ['c', 'x', '2', 'q'], quitBox: true,
     most: 5},
  ];
  for (const screen of kScreens) {
    test(screen.name, async () => {
      const {page} = await OpenPage();
      await RowHas(page, 6, 'Moniter Type: ');
      for (const [n, key] of screen.keys.entries()) {
        // From the last key on: how the game came to rest.
        if (n === screen.keys.length - 1) await page.evaluate(() => window.gormelax.trace());
        await Press(page, key);
        if (key === 'c') {
          await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
        }
        if (key === 'x') await RowHas(page, 9, '1)  Play Game');
        if (key === '2') {
          await page.waitForFunction(`(${FindBlinkingCell})() !== null`, null, kWait);
        }
      }
      if (screen.quitBox) {
        await page.waitForFunction(() => window.gormelax.grid().rows.some(
            (r) => r.includes('You have decided to admit')), null, kWait);
      }
      // Settled: waiting for a key, or for the blink.
      await page.waitForFunction(() => {
        const events = window.gormelax.trace().events;
        const last = events[events.length - 1];
        return last?.what === 'wait' && (last.ms < 0 || last.ms > 100);
      }, null, kWait);
      const from = (await page.evaluate(() => window.gormelax.trace().events)).length;
      await page.waitForTimeout(2000);
      const events = (await page.evaluate(() => window.gormelax.trace().events)).slice(from);
      const timers = events.filter((e) => e.what === 'woke' && e.by === 'timer').length;
      assert.ok(timers <= screen.most,
                `${timers} timers in 2 s: ${JSON.stringify(events.slice(0, 12))}`);
      await page.close();
    });
  }
});
