// What the phone's tests share: the page served, Chromium as a phone (touch emulation, its
// viewport), fingers on its screen through the DevTools protocol as a touch screen's would
// come, and the game's grid read back. Every wait is for a condition, with room for a slow
// machine.
import {after, before} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium, ServePage} from './page_server.mjs';

export {ServePage};

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../../../..');
export const pageDir = process.env.GORMELAX_PAGE_DIR ?? path.join(sourceDir, 'build-web/page');
export const kWait = {timeout: 60000};
export const kSideways = {width: 844, height: 390};
export const kUpright = {width: 390, height: 844};

// The built page's server and the browser, for the test file that calls UsePhones.
export const phones = {server: null, browser: null};

export function UsePhones() {
  before(async () => {
    assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: make web`);
    phones.server = await ServePage(pageDir);
    phones.browser = await LaunchChromium();
  });
  after(async () => {
    await phones.browser?.close();
    await phones.server?.stop();
  });
}

// A phone: touch only, its viewport, twice the pixels.
export async function OpenPhone(viewport, url = phones.server.url) {
  const context = await phones.browser.newContext({viewport, hasTouch: true, isMobile: true,
                                            deviceScaleFactor: 2});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (url) await page.goto(url);
  const cdp = await context.newCDPSession(page);
  return {context, page, cdp, errors};
}

// The fingers on the screen: each touch event names every finger still down.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
    this.nextId = 1;
  }
  async Points() {
    return [...this.down.entries()].map(([id, at]) => ({x: at.x, y: at.y, id}));
  }
  async Press(at) {
    const id = this.nextId++;
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart',
                                                      touchPoints: await this.Points()});
    return id;
  }
  // One finger of several lifts by a touchEnd that names it; Chromium's other input path
  // refuses that and takes a move of the fingers that stay.
  async Lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    if (this.down.size === 0) {
      await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      return;
    }
    try {
      await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd',
                                                        touchPoints: [{...at, id}]});
    } catch (e) {
      if (!/must not have any touch points/.test(e.message)) throw e;
      await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove',
                                                        touchPoints: await this.Points()});
    }
  }
  async Tap(at) {
    await this.Lift(await this.Press(at));
  }
  async Move(id, at) {
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove',
                                                      touchPoints: await this.Points()});
  }
  // Fingers put down at `from` and moved in ten steps by `by` each, then lifted.
  async Drag(from, by) {
    const ids = [];
    for (const at of from) ids.push(await this.Press(at));
    for (let step = 1; step <= 10; ++step) {
      for (let i = 0; i < ids.length; ++i) {
        await this.Move(ids[i], {x: from[i].x + by[i].x * step / 10,
                                 y: from[i].y + by[i].y * step / 10});
      }
      await new Promise((resolve) => setTimeout(resolve, 16));
    }
    for (const id of ids) await this.Lift(id);
  }
}

export async function CentreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is on the page`);
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

// A key of the keypad: "left", "right", "shield", "fire", "fullscreen", "Enter",
// "Backspace", or the character it types.
export function KeyAt(page, name) {
  return CentreOf(page, `#keypad .key[data-key="${name}"]`);
}

export async function TapKeys(page, fingers, keys) {
  for (const key of keys) await fingers.Tap(await KeyAt(page, key));
}

export async function TapPicture(page, fingers) {
  await fingers.Tap(await CentreOf(page, '#screen'));
}

export function Screen(page, test) {
  return page.waitForFunction(
      `window.gormelax.ready() && (${test})(window.gormelax.grid().rows)`, null, kWait);
}

export function ScreenHas(page, text) {
  return Screen(page, `(rows) => rows.some((r) => r.includes(${JSON.stringify(text)}))`);
}

// The cannon's column on row 20, inside the frame's two columns each side.
export const CannonAt = () => window.gormelax.grid().rows[19].slice(2, 78).search(/\S/);

export function KeypadLog(page) {
  return page.evaluate(() => GormelaxKeypad.log());
}

// Asks the page until `condition` (an async function of `arg`) holds.
export async function Until(page, condition, arg) {
  for (const start = Date.now(); !(await page.evaluate(condition, arg));) {
    assert.ok(Date.now() - start < kWait.timeout, `never: ${condition}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// From the prompt to a round, by taps alone.
export async function StartRound(page, fingers) {
  await ScreenHas(page, 'Moniter Type: ');
  await TapKeys(page, fingers, ['C']);
  await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
  await TapPicture(page, fingers);
  await ScreenHas(page, '1)  Play Game');
  await TapKeys(page, fingers, ['2']);
  await page.waitForFunction(`(${CannonAt})() >= 0`, null, kWait);
}
