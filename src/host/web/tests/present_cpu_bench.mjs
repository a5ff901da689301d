// The page's CPU per present in play, at 1440 x 1080 and 640 x 360: the main thread's task
// time (the DevTools protocol's TaskDuration) and all of Chromium's CPU, over 8 s of a round
// with a key every 150 ms, divided by the pictures the game presented meanwhile. With
// GORMELAX_BASELINE_PAGE_DIR set, another build of the page is measured beside this one, the
// rounds interleaved, and the ratios printed.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {LaunchChromium, ServePage, TreeCpuSeconds} from './page_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pages = {
  'this page': process.env.GORMELAX_PAGE_DIR ?? path.resolve(here, '../../../../build-web/page'),
};
if (process.env.GORMELAX_BASELINE_PAGE_DIR) pages.baseline = process.env.GORMELAX_BASELINE_PAGE_DIR;
const kPlayMs = 8000;
const kRounds = 2;
const kSizes = [{width: 1440, height: 1080}, {width: 640, height: 360}];

const servers = {};
for (const [name, dir] of Object.entries(pages)) servers[name] = await ServePage(dir);
const browser = await LaunchChromium();

async function Round(name, viewport) {
  const page = await browser.newPage({viewport});
  await page.goto(servers[name].url);
  await page.waitForFunction(() => window.gormelax?.ready() &&
                                   window.gormelax.grid().rows[5].includes('Moniter Type'));
  const screen = page.locator('#screen');
  await screen.press('c');
  await page.waitForFunction(() => window.gormelax.music().queued > 0);
  await screen.press('x');
  await page.waitForFunction(() => window.gormelax.grid().rows[8].includes('1)  Play Game'));
  await screen.press('2');
  await page.waitForFunction(() => window.gormelax.grid().rows[19].slice(2, 78).trim() !== '');
  await page.evaluate(() => {
    window.presents = 0;
    const Show = Module.page.show;
    Module.page.show = function (...args) {
      window.presents += 1;
      return Show.apply(this, args);
    };
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const Task = async () => (await cdp.send('Performance.getMetrics')).metrics
                               .find((m) => m.name === 'TaskDuration').value;
  const task = await Task();
  const cpu = TreeCpuSeconds(process.pid);
  const keys = ['6', '6', '4', '4', ' '];
  for (let at = 0, n = 0; at < kPlayMs; at += 150, ++n) {
    await screen.press(keys[n % keys.length]);
    await page.waitForTimeout(150);
  }
  const presents = await page.evaluate(() => window.presents);
  const result = {main: (await Task()) - task, all: TreeCpuSeconds(process.pid) - cpu, presents};
  await page.close();
  return result;
}

for (const size of kSizes) {
  const sums = {};
  for (let round = 0; round < kRounds; ++round) {
    for (const name of Object.keys(pages)) {
      const r = await Round(name, size);
      sums[name] ??= {main: 0, all: 0, presents: 0};
      for (const k of Object.keys(r)) sums[name][k] += r[k];
    }
  }
  const Per = (s, k) => (1000 * s[k] / s.presents);
  const line = Object.entries(sums).map(([name, s]) =>
      `${name}: ${Per(s, 'main').toFixed(3)} ms main thread, ${Per(s, 'all').toFixed(3)} ms all ` +
      `of Chromium per present (${s.presents} presents)`).join('; ');
  let ratio = '';
  if (sums.baseline) {
    ratio = `; this page / baseline: main ${(Per(sums['this page'], 'main') /
                                             Per(sums.baseline, 'main')).toFixed(2)}, all ` +
            `${(Per(sums['this page'], 'all') / Per(sums.baseline, 'all')).toFixed(2)}`;
  }
  console.log(`${size.width} x ${size.height}: ${line}${ratio}`);
}
await browser.close();
await Promise.all(Object.values(servers).map((s) => s.stop()));
