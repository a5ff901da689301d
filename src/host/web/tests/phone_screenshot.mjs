// node phone_screenshot.mjs FILE.png: the README's picture of the page on a phone held
// sideways, in a round, with ▶ held, taken in Debian's headless Chromium.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium, ServePage} from './page_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(here, '../../../../build-web/page');
const out = process.argv[2];
const server = await ServePage(pageDir);
const browser = await LaunchChromium();
try {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, hasTouch: true,
                                            isMobile: true, deviceScaleFactor: 2});
  const page = await context.newPage();
  await page.goto(server.url);
  const cdp = await context.newCDPSession(page);
  const Touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  const At = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  };
  const Tap = async (selector) => {
    await Touch('touchStart', [await At(selector)]);
    await Touch('touchEnd', []);
  };
  const Grid = (test) => page.waitForFunction(
      `window.gormelax.ready() && (${test})(window.gormelax.grid().rows)`, null, {timeout: 60000});
  await Grid((rows) => rows[5].includes('Moniter Type: '));
  await Tap('#keypad .key[data-key="C"]');
  await page.waitForFunction(() => window.gormelax.music().queued > 0);
  await Tap('#screen');
  await Grid((rows) => rows[8].includes('1)  Play Game'));
  await Tap('#keypad .key[data-key="2"]');
  await Grid((rows) => rows[19].slice(2, 78).trim() !== '' && rows[21].includes('SHIELD'));
  // ▶ held while the picture is taken, so that it shows lit.
  await Touch('touchStart', [await At('#keypad .key[data-key="right"]')]);
  await page.waitForFunction(() => document.querySelector('#keypad .key[data-key="right"]')
                                       .classList.contains('down'));
  await page.waitForTimeout(300);
  await page.screenshot({path: out});
  await Touch('touchEnd', []);
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
