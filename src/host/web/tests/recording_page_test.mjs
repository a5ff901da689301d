// Recordings in the page, in Debian's Chromium: a game played in the page is saved as a
// recording that the desktop game's --check plays to the same last screen, and a golden game
// opened in the page plays back to the screen it was recorded to end on.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium, ServePage} from './page_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../../..');
const pageDir = process.env.GORMELAX_PAGE_DIR ?? path.join(root, 'build-web/page');
const golden = path.join(root, 'src/host/recording/golden');
const kWait = {timeout: 60000};

let server;
let browser;
let url;

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: make web`);
  server = await ServePage(pageDir);
  url = server.url;
  browser = await LaunchChromium();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// The last screen's digest as --check prints it: FNV-1a of every cell's character and
// attribute, row after row.
function ScreenDigest(page) {
  return page.evaluate(() => {
    const grid = window.gormelax.grid();
    let hash = 14695981039346656037n;
    for (let r = 0; r < 25; ++r) {
      for (let c = 0; c < 80; ++c) {
        for (const byte of [grid.rows[r].charCodeAt(c), grid.attributes[r][c]]) {
          hash = ((hash ^ BigInt(byte)) * 1099511628211n) & 0xFFFFFFFFFFFFFFFFn;
        }
      }
    }
    return hash.toString(16).padStart(16, '0');
  });
}

async function Ended(page) {
  await page.waitForFunction(() => window.gormelax.endedWith() !== null, null, kWait);
  return page.evaluate(() => window.gormelax.endedWith());
}

// The desktop game's check of a recording, when a desktop build is there.
function DesktopCheck(file) {
  for (const build of ['build', 'build-test']) {
    const game = path.join(root, build, 'gormelax');
    if (existsSync(game)) {
      return spawnSync(game, ['--replay', file, '--check'], {encoding: 'utf8'});
    }
  }
  return null;
}

test('a game played in the page saves as a recording that replays to its last screen',
     async () => {
  const page = await browser.newPage();
  await page.goto(url);
  const screen = page.locator('#screen');
  await page.waitForFunction(() => window.gormelax.ready(), null, kWait);
  await screen.press('c');
  await page.waitForFunction(() => window.gormelax.grid().rows[21].includes('Press Any Key'),
                             null, kWait);
  await screen.press('x');
  await page.waitForFunction(() => window.gormelax.grid().rows.some((r) => r.includes('GAME MENU')),
                             null, kWait);
  await screen.press('2');
  await page.waitForFunction(() => window.gormelax.grid().rows[21].includes('Lives'), null, kWait);
  for (const key of ['6', '6', ' ', '4', '8']) await screen.press(key);
  await screen.press('q');
  await page.waitForFunction(() => window.gormelax.grid().rows.some(
      (r) => r.includes('You have decided to admit')), null, kWait);
  await screen.press('1');
  assert.equal(await Ended(page), 0);
  const digest = await ScreenDigest(page);

  const saving = page.waitForEvent('download');
  await page.locator('#save-recording').click();
  const file = await (await saving).path();
  const text = readFileSync(file, 'utf8');
  assert.match(text, /^GORMELAX recording 1 gormelax \S+\n/);
  assert.match(text, /\nx 0\n$/);
  const check = DesktopCheck(file);
  if (check) {
    assert.equal(check.status, 0, check.stderr);
    assert.match(check.stdout, new RegExp(`\\nscreen ${digest}\\n`));
  }
  await page.close();
});

test('a recording opened in the page plays back to the screen it was recorded to end on',
     async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.locator('#open-recording + input').setInputFiles(path.join(golden, 'break.rec'));
  await page.waitForFunction(() => window.gormelaxRecording?.replaying(), null, kWait);
  assert.ok(await page.locator('#replay-note').isVisible());
  // The player's keys do not reach the game.
  await page.locator('#screen').press('2');
  assert.equal(await Ended(page), 0);
  const expected = readFileSync(path.join(golden, 'break.expected'), 'utf8');
  assert.match(expected, new RegExp(`\\nscreen ${await ScreenDigest(page)}\\n`));
  assert.equal(await page.evaluate(() => window.gormelaxRecording.text()), null,
               'a playback records nothing');
  assert.deepEqual(errors, []);
  await page.close();
});
