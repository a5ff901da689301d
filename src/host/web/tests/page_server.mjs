// What the page's tests and benchmarks share: the built page served on loopback, Debian's
// Chromium found on PATH, and the CPU a process tree has used.
import {execFileSync} from 'node:child_process';
import {createReadStream, existsSync, readdirSync, readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {chromium} from 'playwright-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A static server of a page folder; stop() drops its open connections too, as a server gone
// away would.
export function ServePage(dir, port = 0) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
    response.writeHead(200, {'Content-Type': type});
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      port: server.address().port,
      url: `http://127.0.0.1:${server.address().port}/`,
      stop: () => new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
    }));
  });
}

export function ChromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

export function LaunchChromium() {
  return chromium.launch({
    executablePath: ChromiumOnPath(),
    headless: true,
    // Chromium's sandbox cannot run as root; as anyone else it stays on.
    chromiumSandbox: process.getuid() !== 0,
  });
}

// CPU seconds of every process under root (not root itself), from /proc.
export function TreeCpuSeconds(root) {
  const kTicksPerSecond = 100;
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
    for (const s of stats) {
      if (!inTree.has(s.pid) && inTree.has(s.parent)) inTree.add(s.pid), grew = true;
    }
  }
  return stats.filter((s) => inTree.has(s.pid) && s.pid !== root)
             .reduce((t, s) => t + s.ticks, 0) / kTicksPerSecond;
}
