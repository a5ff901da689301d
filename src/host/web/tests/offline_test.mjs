// The page installed and offline, in Debian's Chromium as a phone: the manifest and its
// icons, the page playing with its server gone, and a new build taking the old one's place.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {sourceDir, pageDir, kSideways, UsePhones, ServePage, OpenPhone, Fingers, ScreenHas, Until,
        StartRound} from './phone_fixture.mjs';

UsePhones();

describe('the page installed and offline', () => {
  test('installable: the manifest, its icons drawn from the game\'s, and the worker', async () => {
    const {context, page, cdp, errors} = await OpenPhone(kSideways);
    await ScreenHas(page, 'Moniter Type: ');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const {errors: manifestErrors, manifest} = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    assert.equal(manifest.name, 'GORMELAX');
    assert.equal(manifest.display, 'kFullscreen');
    assert.equal(manifest.orientation, 'LANDSCAPE');
    for (const icon of manifest.icons) {
      const png = readFileSync(path.join(pageDir, new URL(icon.url).pathname));
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      assert.equal(size, icon.sizes, icon.url);
    }
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'), 'a large icon');
    // A browser's private window never installs a page; nothing else may stand in the way.
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('offline: once visited it loads and plays with no server, and a new build replaces it',
       async () => {
    // A copy of the page, so that it can be rebuilt here.
    const dir = mkdtempSync(path.join(tmpdir(), 'gormelax-page-'));
    try {
      cpSync(pageDir, dir, {recursive: true});
      let site = await ServePage(dir);
      const port = site.port;
      const {context, page, cdp, errors} = await OpenPhone(kSideways, site.url);
      const fingers = new Fingers(cdp);
      await ScreenHas(page, 'Moniter Type: ');
      await page.evaluate(() => navigator.serviceWorker.ready);
      const files = /var kFiles = \[(.*)\];/.exec(
          readFileSync(path.join(dir, 'service_worker.js'), 'utf8'))[1]
          .split(',').map((f) => f.trim().slice(1, -1));
      const Cached = () => page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('gormelax-'));
        const cached = {};
        for (const name of names) {
          const keys = await (await caches.open(name)).keys();
          cached[name] = keys.map((r) => new URL(r.url).pathname.slice(1)).sort();
        }
        return cached;
      });
      await Until(page, async (n) => {
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length === n;
      }, files.length);
      const first = await Cached();
      assert.deepEqual(Object.values(first), [[...files].sort()], 'the whole page is kept');

      await site.stop();
      const PlaysOffline = async () => {
        await page.reload();
        await StartRound(page, fingers);
        return page.title();
      };
      assert.equal(await PlaysOffline(), 'GORMELAX');

      // A rebuilt page: a changed file, and the service worker written again as the build
      // writes it.
      const index = path.join(dir, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<title>GORMELAX</title>',
                                                               '<title>GORMELAX 2</title>'));
      execFileSync('cmake', [`-DPAGE_DIR=${dir}`,
                             `-DTEMPLATE=${path.join(sourceDir, 'src/host/web/service_worker.js')}`,
                             `-DFILES=${files.join(',')}`,
                             '-P', path.join(sourceDir, 'cmake/web_service_worker.cmake')]);
      site = await ServePage(dir, port);
      await page.reload();
      // The browser looks for a new worker after a visit; once it is in, only its copy is kept.
      await Until(page, async (old) => {
        const ours = (await caches.keys()).filter((n) => n.startsWith('gormelax-'));
        return ours.length === 1 && ours[0] !== old;
      }, Object.keys(first)[0]);
      await site.stop();
      assert.equal(await PlaysOffline(), 'GORMELAX 2', 'the new build, offline');
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      rmSync(dir, {recursive: true, force: true});
    }
  });
});
