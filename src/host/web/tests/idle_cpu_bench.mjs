// The page's CPU at the idle game menu, from Chromium's own count of the time its main thread
// spent on tasks (the DevTools protocol's TaskDuration), over 10 s of waiting; and how long
// after the page was asked for the monitor-type prompt was on the canvas.
import {createServer} from 'node:http';
import {createReadStream, existsSync, readFileSync, readdirSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.GORMELAX_PAGE_DIR ?? path.resolve(here, '../../../../build-web/page');
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const kIdleMs = 10000;
const kTicksPerSecond = 100;

// CPU seconds of every process under root (not root itself), from /proc.
function TreeCpuSeconds(root) {
  const stats = readdirSync('/proc').filter((d) => /^[0-9]+$/.test(d)).map((pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return {pid: +pid, parent: +fields[1], ticks: +fields[11] + +fields[12]};
    } catch {
      return null;
    }
  }).filter(Boolean);
  const inTree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (!inTree.has(s.pid) && inTree.has(s.parent)) inTree.add(s.pid), grew = true;
  }
  return stats.filter((s) => inTree.has(s.pid) && s.pid !== root).reduce((t, s) => t + s.ticks, 0) / kTicksPerSecond;
}

const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname;
  const file = path.join(pageDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(pageDir) || !existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream'});
  createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(),
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
});
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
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
server.close();
