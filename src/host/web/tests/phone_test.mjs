// The page on a phone, in Debian's Chromium with touch emulation: the game played by taps on
// the on-screen keypad, its layouts, held keys and two fingers, the keypad shown and hidden,
// fullscreen, and the page kept still under the fingers.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {kWait, kSideways, kUpright, phones, UsePhones, OpenPhone, Fingers, CentreOf, KeyAt,
        TapKeys, TapPicture, Screen, ScreenHas, CannonAt, KeypadLog,
        StartRound} from './phone_fixture.mjs';

UsePhones();

// The page as the player sees it: not scrolled, not zoomed, nothing selected.
function Stillness(page) {
  return page.evaluate(() => ({
    scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
    offsetLeft: window.visualViewport.offsetLeft, offsetTop: window.visualViewport.offsetTop,
    selected: String(document.getSelection()),
  }));
}
const kStill = {scrollX: 0, scrollY: 0, scale: 1, offsetLeft: 0, offsetTop: 0,
                selected: ''};

// Holds a key until the keypad has sent `presses` of it and at least `ms` have passed.
async function Hold(page, fingers, key, code, presses, ms) {
  const before = (await KeypadLog(page)).keys.length;
  const id = await fingers.Press(await KeyAt(page, key));
  const since = Date.now();
  await page.waitForFunction(([n, c, want]) =>
    GormelaxKeypad.log().keys.slice(n).filter((k) => k.code === c).length >= want,
  [before, code, presses], kWait);
  const left = ms - (Date.now() - since);
  if (left > 0) await new Promise((resolve) => setTimeout(resolve, left));
  await fingers.Lift(id);
  const log = await KeypadLog(page);
  return {hold: log.holds.at(-1), sent: log.keys.slice(before).filter((k) => k.code === code)};
}

// The presses a hold of `held` ms gives: the press, then the repeats due by its schedule.
function PressesFor(held, delayMs, periodMs) {
  return 1 + (held < delayMs ? 0 : 1 + Math.floor((held - delayMs) / periodMs));
}

describe('the page on a phone', () => {
  test('the layouts: within the safe areas, the picture clear of the keys', async () => {
    const cases = [
      {name: 'sideways', viewport: kSideways, insets: {}},
      {name: 'sideways, notch on the left', viewport: kSideways,
       insets: {left: 47, right: 47, bottom: 21}},
      {name: 'upright', viewport: kUpright, insets: {}},
      {name: 'upright, notch and home bar', viewport: kUpright, insets: {top: 47, bottom: 34}},
    ];
    for (const c of cases) {
      const {context, page, cdp} = await OpenPhone(c.viewport, null);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: c.insets});
      await page.goto(phones.server.url);
      await ScreenHas(page, 'Moniter Type: ');
      const seen = await page.evaluate(() => {
        const Box = (e) => e.getBoundingClientRect().toJSON();
        return {
          picture: Box(document.getElementById('screen')),
          keys: [...document.querySelectorAll('#keypad .key')].map((e) => ({key: e.dataset.key,
                                                                          ...Box(e)})),
        };
      });
      const safe = {left: c.insets.left ?? 0, top: c.insets.top ?? 0,
                    right: c.viewport.width - (c.insets.right ?? 0),
                    bottom: c.viewport.height - (c.insets.bottom ?? 0)};
      const Inside = (b) => b.left >= safe.left - 0.5 && b.top >= safe.top - 0.5 &&
                            b.right <= safe.right + 0.5 && b.bottom <= safe.bottom + 0.5;
      const Overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                                a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
      assert.ok(Inside(seen.picture), `${c.name}: the picture ${JSON.stringify(seen.picture)}`);
      assert.ok(seen.picture.width >= c.viewport.width * 0.4, `${c.name}: a picture to read`);
      for (const [i, k] of seen.keys.entries()) {
        assert.ok(Inside(k), `${c.name}: ${k.key} ${JSON.stringify(k)}`);
        assert.ok(k.width >= 32 && k.height >= 32, `${c.name}: ${k.key} big enough to touch`);
        assert.ok(!Overlap(k, seen.picture), `${c.name}: ${k.key} clear of the picture`);
        for (const other of seen.keys.slice(i + 1)) {
          assert.ok(!Overlap(k, other), `${c.name}: ${k.key} clear of ${other.key}`);
        }
      }
      const Key = (name) => seen.keys.find((k) => k.key === name);
      if (c.viewport.width > c.viewport.height) {
        // The play keys under the thumbs: at the sides, at the bottom of the safe area.
        assert.ok(Key('left').right <= seen.picture.left && Key('right').right <= seen.picture.left,
                  `${c.name}: ◀ ▶ left of the picture`);
        assert.ok(Key('shield').left >= seen.picture.right &&
                  Key('fire').left >= seen.picture.right,
                  `${c.name}: SHIELD and FIRE right of the picture`);
      } else {
        assert.ok(seen.keys.every((k) => k.top >= seen.picture.bottom),
                  `${c.name}: the keypad under the picture`);
      }
      for (const name of ['left', 'right', 'shield', 'fire']) {
        assert.ok(safe.bottom - Key(name).bottom <= 4, `${c.name}: ${name} at the bottom`);
      }
      await context.close();
    }
  });

  test('a whole game by taps alone, held sideways', async () => {
    const {context, page, cdp, errors} = await OpenPhone(kSideways);
    const fingers = new Fingers(cdp);
    assert.ok(await page.evaluate(() => GormelaxKeypad.shown()), 'a touch screen has the keypad');
    await StartRound(page, fingers);

    // ▶ held for a second moves the cannon as a held key does: a press, and after the
    // delay the repeats, every one of them a column.
    const from = await page.evaluate(`(${CannonAt})()`);
    const {hold, sent} = await Hold(page, fingers, 'right', 'Digit6', 6, 1000);
    const timing = await page.evaluate(() => [GormelaxKeypad.repeatDelayMs,
                                              GormelaxKeypad.repeatPeriodMs]);
    // Every press the hold's schedule gave; past those, only repeats a timer sent after the
    // finger lifted and before the page had heard of it.
    const due = PressesFor(hold.upAt - hold.downAt, ...timing);
    assert.ok(sent.length >= due, `${sent.length} presses, ${due} due: ${JSON.stringify(hold)}`);
    assert.ok(sent.slice(due).every((k) => k.at >= hold.upAt), JSON.stringify([hold, sent]));
    assert.ok(sent.length >= 6, `several presses: ${sent.length}`);
    for (let i = 1; i < sent.length; ++i) {
      assert.ok(sent[i].at - hold.downAt >= timing[0] + (i - 1) * timing[1] - 1,
                `repeat ${i} keeps to the schedule`);
    }
    await page.waitForFunction(`(${CannonAt})() === ${from + sent.length}`, null, kWait);

    await fingers.Tap(await KeyAt(page, 'fire'));
    await Screen(page, (rows) => rows.slice(2, 19).some((r) => r.slice(2, 78).includes('\u00ba')));
    await fingers.Tap(await KeyAt(page, 'shield'));
    await ScreenHas(page, 'SHIELD ON');
    // The pause box goes with a tap on the picture, its "any key".
    await TapKeys(page, fingers, ['P']);
    await ScreenHas(page, 'Press Any Key To Continue');
    await TapPicture(page, fingers);
    await Screen(page, (rows) => !rows.some((r) => r.includes('Press Any Key To Continue')));
    // The keypad's taps leave the keyboard's focus on the picture.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await TapKeys(page, fingers, ['Q']);
    await ScreenHas(page, 'You have decided to admit');
    await TapKeys(page, fingers, ['1']);
    await page.waitForFunction(() => window.gormelax.endedWith() !== null, null, kWait);
    assert.equal(await page.evaluate(() => window.gormelax.endedWith()), 0);
    assert.deepEqual(await Stillness(page), kStill);
    // "Play again" is a tap away.
    await fingers.Tap(await CentreOf(page, '#again'));
    await page.waitForFunction(() => window.gormelax?.ready() &&
                               window.gormelax.endedWith() === null &&
                               window.gormelax.grid().rows[5].includes('Moniter Type: '),
                               null, kWait);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the configuration\'s number typed on the keypad, held upright', async () => {
    const {context, page, cdp, errors} = await OpenPhone(kUpright);
    const fingers = new Fingers(cdp);
    await ScreenHas(page, 'Moniter Type: ');
    // The picture above the keypad, the keypad on the screen.
    const picture = await page.locator('#screen').boundingBox();
    const keypad = await page.locator('#keypad .keys.digits').boundingBox();
    assert.ok(picture.y + picture.height <= keypad.y, 'the picture above the keypad');
    const play = await page.locator('#keypad .keys.act').boundingBox();
    assert.ok(play.y + play.height <= kUpright.height, 'the play keys on the screen');

    await TapKeys(page, fingers, ['C']);
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await TapPicture(page, fingers);
    await ScreenHas(page, '1)  Play Game');
    // The instructions wait for SPACE: FIRE.
    await TapKeys(page, fingers, ['3']);
    await ScreenHas(page, 'Press [SPACE] when done.');
    await fingers.Tap(await KeyAt(page, 'fire'));
    await Screen(page, (rows) => !rows.some((r) => r.includes('Press [SPACE] when done.')));
    await TapKeys(page, fingers, ['5']);
    await ScreenHas(page, ' [E]nemy Statistics ');
    await TapKeys(page, fingers, ['E']);
    await ScreenHas(page, ' Variable To Alter: ');
    // A slip taken back with Backspace, and the number in one of its forms.
    await TapKeys(page, fingers, ['1', 'Enter', '&', 'H', '1', '2', '9', 'Backspace', 'Enter']);
    await ScreenHas(page, ' 1) % Slug Droppings =  18 ');
    await TapKeys(page, fingers, ['2', 'Enter', '-', '.', '5', 'Enter']);
    await ScreenHas(page, ' 2) Dropping\'s Speed = -.5 ');
    await TapKeys(page, fingers, ['X', 'Enter', '0', 'Enter']);
    await ScreenHas(page, ' [B]egin Game ');
    await TapKeys(page, fingers, ['B']);
    await page.waitForFunction(`(${CannonAt})() >= 0`, null, kWait);
    await TapKeys(page, fingers, ['Q']);
    await ScreenHas(page, 'You have decided to admit');
    await TapKeys(page, fingers, ['1']);
    await page.waitForFunction(() => window.gormelax.endedWith() !== null, null, kWait);
    assert.equal(await page.evaluate(() => window.gormelax.endedWith()), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('two fingers: ▶ held while FIRE is tapped gives both', async () => {
    const {context, page, cdp, errors} = await OpenPhone(kSideways);
    const fingers = new Fingers(cdp);
    await StartRound(page, fingers);
    const from = await page.evaluate(`(${CannonAt})()`);
    const right = await fingers.Press(await KeyAt(page, 'right'));
    await fingers.Tap(await KeyAt(page, 'fire'));
    await Screen(page, (rows) => rows.slice(2, 19).some((r) => r.slice(2, 78).includes('\u00ba')));
    const Down = () => page.evaluate(() =>
      [...document.querySelectorAll('#keypad .key.down')].map((k) => k.dataset.key));
    assert.deepEqual(await Down(), ['right'], 'FIRE let go, ▶ still held');
    // Still held: the repeats go on after the second finger lifted.
    await page.waitForFunction(() => GormelaxKeypad.log().keys.some((k) => k.reason === 'repeat'),
                               null, kWait);
    await fingers.Lift(right);
    assert.deepEqual(await Down(), []);
    const log = await KeypadLog(page);
    const fire = log.keys.find((k) => k.code === 'Space');
    const hold = log.holds.at(-1);
    assert.ok(hold.downAt < fire.at && fire.at < hold.upAt, JSON.stringify(log));
    const moves = log.keys.filter((k) => k.code === 'Digit6').length;
    await page.waitForFunction(`(${CannonAt})() === ${from + moves}`, null, kWait);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a held key lets go when the page is put away', async () => {
    // Headless Chromium neither hides nor blurs a tab behind another: the page is told so as
    // the browser would tell it.
    const ways = [
      ['the window loses the focus', () => window.dispatchEvent(new Event('blur'))],
      ['the tab is hidden', () => {
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      }],
    ];
    for (const [name, putAway] of ways) {
      const {context, page, cdp, errors} = await OpenPhone(kSideways);
      const fingers = new Fingers(cdp);
      await StartRound(page, fingers);
      await fingers.Press(await KeyAt(page, 'right'));
      await page.waitForFunction(
          () => GormelaxKeypad.log().keys.some((k) => k.reason === 'repeat'), null, kWait);
      await page.evaluate(putAway);
      const Held = () => page.evaluate(() => ({
        down: [...document.querySelectorAll('#keypad .key.down')].map((k) => k.dataset.key),
        sent: GormelaxKeypad.log().keys.length,
        holds: GormelaxKeypad.log().holds.length,
      }));
      const away = await Held();
      assert.deepEqual(away.down, [], name);
      assert.equal(away.holds, 1, `${name}: the hold ended`);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
      assert.equal((await Held()).sent, away.sent, `${name}: no repeats while away`);
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test('a page opened with a mouse gets the keypad at its first touch', async () => {
    const context = await phones.browser.newContext({viewport: {width: 1280, height: 800}});
    const page = await context.newPage();
    await page.goto(phones.server.url);
    await ScreenHas(page, 'Moniter Type: ');
    await page.mouse.click(640, 100);
    await page.keyboard.press('x');
    assert.equal(await page.evaluate(() => GormelaxKeypad.shown()), false, 'no keypad');
    // A touch screen the page did not know of at its start.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await new Fingers(cdp).Tap({x: 640, y: 100});
    await page.waitForFunction(() => GormelaxKeypad.shown(), null, kWait);
    assert.ok(await page.locator('#keypad .key[data-key="fire"]').isVisible());
    await context.close();
  });

  test('the keypad hides after a physical key and comes back with a touch', async () => {
    const {context, page, cdp} = await OpenPhone(kSideways);
    const fingers = new Fingers(cdp);
    await ScreenHas(page, 'Moniter Type: ');
    assert.ok(await page.locator('#keypad .key[data-key="right"]').isVisible());
    // "x" leaves the prompt as it is.
    await page.keyboard.press('x');
    await page.waitForFunction(() => !GormelaxKeypad.shown(), null, kWait);
    assert.ok(!(await page.locator('#keypad .key[data-key="right"]').isVisible()));
    // The picture takes the room the keypad gave up: the largest 4:3 the page now leaves it.
    const fit = await page.waitForFunction(() => {
      const place = window.gormelax.placement(), canvas = document.getElementById('screen');
      const stage = document.getElementById('stage').getBoundingClientRect();
      const fills = place.width >= canvas.width - 1 || place.height >= canvas.height - 1;
      const alone = Math.abs(canvas.width - stage.width * devicePixelRatio) <= 1;
      return fills && alone && {place, width: canvas.width, height: canvas.height};
    }, null, kWait);
    assert.ok(await fit.jsonValue());
    await page.keyboard.press('c');
    await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
    await TapPicture(page, fingers);
    await page.waitForFunction(() => GormelaxKeypad.shown(), null, kWait);
    await ScreenHas(page, '1)  Play Game');
    await context.close();
  });

  test('fullscreen: the first tap of a phone held sideways, and the button', async () => {
    for (const [name, viewport, firstTapAsks] of [['sideways', kSideways, true],
                                                  ['upright', kUpright, false]]) {
      const {context, page, cdp} = await OpenPhone(viewport, null);
      // What the page asks of the screen's orientation, whether or not the browser lets it.
      await page.addInitScript(() => {
        window.locks = [];
        if (screen.orientation) {
          screen.orientation.lock = (o) => { window.locks.push(o); return Promise.resolve(); };
        }
      });
      await page.goto(phones.server.url);
      const fingers = new Fingers(cdp);
      const Full = () => page.evaluate(() => document.fullscreenElement !== null);
      await ScreenHas(page, 'Moniter Type: ');
      await TapKeys(page, fingers, ['C']);
      await page.waitForFunction(() => window.gormelax.music().queued > 0, null, kWait);
      if (firstTapAsks) {
        await page.waitForFunction(() => document.fullscreenElement !== null, null, kWait);
        await page.waitForFunction(() => window.locks.includes('landscape'), null, kWait);
      } else {
        assert.equal(await Full(), false, `${name}: the first tap leaves the page as it is`);
      }
      await fingers.Tap(await KeyAt(page, 'fullscreen'));
      await page.waitForFunction((want) => (document.fullscreenElement !== null) === want,
                                 !firstTapAsks, kWait);
      await fingers.Tap(await KeyAt(page, 'fullscreen'));
      await page.waitForFunction((want) => (document.fullscreenElement !== null) === want,
                                 firstTapAsks, kWait);
      // The button is no key of the game's: the title still waits.
      assert.ok((await page.evaluate(() => window.gormelax.grid().rows))
                    .some((r) => r.includes('Press Any Key To Begin')), name);
      await context.close();
    }
  });

  test('the page never scrolls, zooms or selects during play', async () => {
    const {context, page, cdp, errors} = await OpenPhone(kSideways);
    const fingers = new Fingers(cdp);
    await StartRound(page, fingers);
    // A page longer than the screen, as a page could become, so that it could scroll.
    await page.evaluate(() => { document.documentElement.style.minHeight = '3000px'; });
    const picture = await CentreOf(page, '#screen');
    const fire = await KeyAt(page, 'fire');
    const Apart = (at, d) => [{x: at.x - d, y: at.y}, {x: at.x + d, y: at.y}];
    const gestures = [
      ['a double tap on the picture', () => cdp.send('Input.synthesizeTapGesture',
                                                     {...picture, tapCount: 2})],
      ['a double tap on FIRE', () => cdp.send('Input.synthesizeTapGesture',
                                              {...fire, tapCount: 2})],
      ['a swipe up the picture', () => fingers.Drag([picture], [{x: 0, y: -200}])],
      ['a swipe across the keypad', () => fingers.Drag([fire], [{x: -300, y: 150}])],
      ['a pinch on the picture', () => fingers.Drag(Apart(picture, 10), [{x: -150, y: 0},
                                                                         {x: 150, y: 0}])],
      ['a pinch on the keypad', () => fingers.Drag(Apart(fire, 10), [{x: 0, y: -150},
                                                                     {x: 0, y: 150}])],
      ['a long press on a key', () => cdp.send('Input.synthesizeTapGesture',
                                               {...fire, duration: 1500})],
    ];
    for (const [name, gesture] of gestures) {
      await gesture();
      // What a gesture moves, it moves within a frame or two.
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
      assert.deepEqual(await Stillness(page), kStill, name);
    }
    assert.ok(await page.evaluate(`(${CannonAt})() >= 0`), 'still in play');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
