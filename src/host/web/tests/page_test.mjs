// The page in Debian's Chromium: the prompt on the canvas, keys into the game, the speaker's
// schedule, and the page kept still while the game has the keys. Every wait is for a
// condition, with room for a slow machine.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createReadStream, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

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

function ServePage() {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(pageDir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(pageDir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
    response.writeHead(200, {'Content-Type': type});
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function ChromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

let server;
let browser;
let url;

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: make web`);
  server = await ServePage();
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: ChromiumOnPath(),
    headless: true,
    // Chromium's sandbox cannot run as root; as anyone else it stays on.
    chromiumSandbox: process.getuid() !== 0,
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function OpenPage(viewport = {width: 1280, height: 900}) {
  const page = await browser.newPage({viewport});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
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
    const pixels = document.getElementById('screen').getContext('2d')
                       .getImageData((c - 1) * 9, (r - 1) * 16, 9, 16).data;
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
    const pixels = document.getElementById('screen').getContext('2d')
                       .getImageData((c - 1) * 9, (r - 1) * 16, 8, 16).data;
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
    assert.ok(box.width <= 640 && box.height <= 360, JSON.stringify(box));
    assert.ok(Math.abs(box.height / box.width - 0.75) < 0.01, 'shown at 4:3');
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
