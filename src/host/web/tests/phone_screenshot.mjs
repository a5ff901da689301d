// node phone_screenshot.mjs FILE.png: the README's picture of the page on a phone held
// sideways, in a round, with ▶ held, taken in Debian's headless Chromium.
import {execFileSync} from 'node:child_process';
import {createReadStream, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(here, '../../../../build-web/page');
const out = process.argv[2];
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css'};

const server = createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(pageDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(pageDir) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  const type = kTypes[path.extname(file)] ?? 'application/octet-stream';
  response.writeHead(200, {'Content-Type': type});
  createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(),
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
});
try {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, hasTouch: true,
                                            isMobile: true, deviceScaleFactor: 2});
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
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
  server.close();
}
