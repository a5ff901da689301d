// The page's CPU at the idle game menu, from Chromium's own count of the time its main thread
// spent on tasks (the DevTools protocol's TaskDuration), over 10 s of waiting; and how long
// after the page was asked for the monitor-type prompt was on the canvas.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium, ServePage, TreeCpuSeconds} from './page_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.GORMELAX_PAGE_DIR ?? path.resolve(here, '../../../../build-web/page');
const kIdleMs = 10000;

const server = await ServePage(pageDir);
const browser = await LaunchChromium();
const page = await browser.newPage();
await page.goto(server.url);
await page.waitForFunction(() => window.gormelax.ready() &&
                                 window.gormelax.grid().rows[5].includes('Moniter Type'));
const promptMs = await page.evaluate(() => window.gormelax.shownAtMs());
await page.locator('#screen').press('c');
await page.waitForFunction(() => window.gormelax.music().queued > 0);
await page.locator('#screen').press('x');
await page.waitForFunction(() => window.gormelax.grid().rows[8].includes('1)  Play Game'));

const cdp = await page.context().newCDPSession(page);
const root = process.pid;  // Chromium runs under this process

// The main thread's task time and all of Chromium's CPU over kIdleMs, as fractions of it.
async function Idle(on, cdpSession) {
  await cdpSession.send('Performance.enable');
  const Task = async () => (await cdpSession.send('Performance.getMetrics')).metrics
                               .find((m) => m.name === 'TaskDuration').value;
  const startTask = await Task();
  const startCpu = TreeCpuSeconds(root);
  const start = Date.now();
  await on.waitForTimeout(kIdleMs);
  const wall = (Date.now() - start) / 1000;
  return {main: ((await Task()) - startTask) / wall, all: (TreeCpuSeconds(root) - startCpu) / wall};
}
const game = await Idle(page, cdp);
// Beside it, in the same browser: an empty page that has also made an AudioContext.
const blank = await browser.newPage();
await blank.setContent('<p>blank</p>');
await blank.evaluate(() => { window.audio = new AudioContext(); });
await page.close();
const empty = await Idle(blank, await blank.context().newCDPSession(blank));
console.log(`prompt on the canvas ${promptMs.toFixed(0)} ms after navigation began`);
const Percent = (x) => `${(100 * x).toFixed(2)}%`;
console.log(`idle game menu: main thread ${Percent(game.main)}, all of Chromium ${Percent(game.all)}`);
console.log(`empty page with audio: main thread ${Percent(empty.main)}, all of Chromium ${Percent(empty.all)}`);
await browser.close();
await server.stop();
