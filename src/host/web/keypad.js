// The on-screen PC keypad of a touch screen. Its keys are PC keys, handed to the game through
// the page's key queue as the keyboard's are, so they meet the same 15-key buffer. It shows
// with the first touch (at once on a screen that has only touch) and hides at the first key
// of a real keyboard. A tap on the picture is Enter, the "any key" of the game's waits. The
// fullscreen button is here too, and a phone held sideways asks for fullscreen at its first tap.
var GormelaxKeypad = (function () {
  'use strict';

  // A held ◀ or ▶ repeats as a PC keyboard's keys do by default: after half a second, 10.9
  // times a second. The repeats keep to that schedule from the touch: a late timer catches
  // up, so the presses a hold gives depend only on how long it was held.
  var kRepeatDelayMs = 500;
  var kRepeatPeriodMs = 1000 / 10.9;
  var kShift = 4;
  // A touch on the picture that stays within this distance is a tap.
  var kTapSlopPx = 16;

  // The keys in their groups: what each shows, the DOM key it stands for (its code, and the
  // character it types as a key event has it), and whether it repeats when held.
  var kKeys = [
    {group: 'move', name: 'left', label: '\u25c0', code: 'Digit4', text: '4', repeats: true},
    {group: 'move', name: 'right', label: '\u25b6', code: 'Digit6', text: '6', repeats: true},
    {group: 'act', name: 'shield', label: 'SHIELD', code: 'Digit8', text: '8'},
    {group: 'act', name: 'fire', label: 'FIRE', code: 'Space', text: ' ', note: 'SPACE'},
    // What the menus, the boxes and the configuration's answers take besides digits.
    {group: 'letters-a', name: 'fullscreen', label: '\u2922', action: 'fullscreen'},
    Letter('letters-a', 'P'),
    Letter('letters-a', 'Q'),
    Letter('letters-a', 'C'),
    Letter('letters-a', 'M'),
    Letter('letters-a', 'E'),
    Letter('letters-a', 'B'),
    Letter('letters-a', 'X'),
    Letter('letters-b', 'D'),
    Letter('letters-b', 'H'),
    Letter('letters-b', 'O'),
    {group: 'letters-b', label: '&', code: 'Digit7', text: '&', shift: true},
    {group: 'letters-b', label: '-', code: 'Minus', text: '-'},
    {group: 'letters-b', label: '.', code: 'Period', text: '.'},
    {group: 'letters-b', name: 'Backspace', label: '\u232b', code: 'Backspace'},
    {group: 'letters-b', name: 'Enter', label: '\u21b5', code: 'Enter', wide: true},
  ];
  '1234567890'.split('').forEach(function (d) {
    kKeys.push({group: 'digits', label: d, code: 'Digit' + d, text: d});
  });

  // A capital, as typed with Shift.
  function Letter(group, letter) {
    return {group: group, label: letter, code: 'Key' + letter, text: letter, shift: true};
  }

  var page = null;
  var canvas = null;
  var pad = null;
  var firstTapDone = false;
  // For the page's tests: the latest keys handed over, and holds of a repeating key.
  var kLogLength = 1000;
  var log = {keys: [], holds: []};
  function Log(list, entry) {
    list.push(entry);
    if (list.length > kLogLength) list.shift();
  }

  function Send(key, reason) {
    var character = key.text ? key.text.codePointAt(0) : 0;
    page.pressKey(key.code, character, key.shift ? kShift : 0);
    Log(log.keys, {code: key.code, reason: reason, at: performance.now()});
  }

  // One finger on one key: the press, then for a repeating key its repeats until it lifts.
  function Hold(key, element, downAt) {
    var sent = 0;  // repeats so far
    var timer = null;
    function Due(now) {
      return now < downAt + kRepeatDelayMs ? 0
           : 1 + Math.floor((now - downAt - kRepeatDelayMs) / kRepeatPeriodMs);
    }
    function CatchUp(now) {
      for (var due = Due(now); sent < due; ++sent) Send(key, 'repeat');
    }
    function Next() {
      var at = downAt + kRepeatDelayMs + sent * kRepeatPeriodMs;
      timer = setTimeout(function () {
        CatchUp(performance.now());
        Next();
      }, Math.max(0, at - performance.now()));
    }
    element.classList.add('down');
    Send(key, 'press');
    if (key.repeats) Next();
    return function Lift(upAt) {
      clearTimeout(timer);
      if (key.repeats) {
        CatchUp(upAt);
        Log(log.holds, {code: key.code, downAt: downAt, upAt: upAt, repeats: sent});
      }
      element.classList.remove('down');
    };
  }

  function Build() {
    pad = document.createElement('div');
    pad.id = 'keypad';
    pad.hidden = true;
    var groups = {};
    ['digits', 'letters-a', 'letters-b', 'move', 'act'].forEach(function (name) {
      var group = document.createElement('div');
      group.className = 'keys ' + name;
      groups[name] = group;
      pad.appendChild(group);
    });
    kKeys.forEach(function (key) {
      var element = document.createElement('div');
      element.className = 'key' + (key.wide ? ' wide' : '');
      element.setAttribute('role', 'button');
      element.setAttribute('aria-label', key.name || key.label);
      element.textContent = key.label;
      element.dataset.key = key.name || key.text || key.code || key.action;
      // The play keys say which PC key they are, as the instructions name them.
      if (key.group === 'act' || key.group === 'move') {
        var small = document.createElement('small');
        small.textContent = key.note || key.text;
        element.appendChild(small);
      }
      if (key.action === 'fullscreen' && !CanFullscreen()) element.hidden = true;
      Touchable(element, key);
      groups[key.group].appendChild(element);
    });
    document.body.appendChild(pad);
  }

  // The keys held now, by the pointer holding each.
  var lifts = {};

  // Each finger is followed by its pointer id, so that two keys can be held at once. The
  // touch's own default (a mouse click, the focus leaving the canvas, a zoom) is kept from
  // the browser.
  function Touchable(element, key) {
    element.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (key.action === 'fullscreen') return;
      if (lifts[e.pointerId]) lifts[e.pointerId](e.timeStamp);
      lifts[e.pointerId] = Hold(key, element, e.timeStamp);
    });
    var up = function (e) {
      if (key.action === 'fullscreen' && e.type === 'pointerup') ToggleFullscreen();
      var lift = lifts[e.pointerId];
      if (!lift) return;
      delete lifts[e.pointerId];
      lift(e.timeStamp);
    };
    element.addEventListener('pointerup', up);
    element.addEventListener('pointercancel', up);
    element.addEventListener('mousedown', function (e) { e.preventDefault(); });
    element.addEventListener('touchstart', function (e) { e.preventDefault(); },
                             {passive: false});
  }

  // A page put away lets go of its keys: no finger it can follow is on them any more.
  function LiftAll() {
    var now = performance.now();
    Object.keys(lifts).forEach(function (id) {
      var lift = lifts[id];
      delete lifts[id];
      lift(now);
    });
  }

  function Show(shown) {
    if (shown === !pad.hidden) return;
    pad.hidden = !shown;
    document.body.classList.toggle('keypad', shown);
    // The picture takes what the keypad leaves: page.js fits it on a resize.
    window.dispatchEvent(new Event('resize'));
  }

  // Fullscreen as the browser has it: Safari on an iPad still by its own names, an iPhone's
  // not at all for a page (there the key is left out).
  function FullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function CanFullscreen() {
    var root = document.documentElement;
    return Boolean(root.requestFullscreen || root.webkitRequestFullscreen);
  }

  function ToggleFullscreen() {
    if (FullscreenElement()) {
      var exit = document.exitFullscreen || document.webkitExitFullscreen;
      if (exit) Promise.resolve(exit.call(document)).catch(function () {});
    } else {
      AskFullscreen();
    }
  }

  // Where allowed, fullscreen also holds the phone sideways.
  function AskFullscreen() {
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask) return;
    Promise.resolve(ask.call(root, {navigationUI: 'hide'})).then(function () {
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock('landscape');
      }
    }).catch(function () {});
  }

  function IsPhoneSideways() {
    return window.matchMedia('(pointer: coarse) and (orientation: landscape)').matches;
  }

  function Install(thePage, theCanvas) {
    page = thePage;
    canvas = theCanvas;
    Build();
    window.addEventListener('keydown', function (e) {
      if (e.isTrusted) Show(false);
    }, true);
    window.addEventListener('pointerdown', function (e) {
      if (e.pointerType === 'touch') Show(true);
    }, true);
    // The first tap is a user's gesture that may ask for fullscreen: it ends at pointerup.
    // On the fullscreen key it is that key's.
    window.addEventListener('pointerup', function (e) {
      if (e.pointerType !== 'touch' || firstTapDone) return;
      firstTapDone = true;
      if (e.target.closest && e.target.closest('[data-key="fullscreen"]')) return;
      if (IsPhoneSideways() && !FullscreenElement()) AskFullscreen();
    }, true);
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) LiftAll();
    });
    window.addEventListener('blur', LiftAll);
    // A screen with touch alone: the keypad before any touch (no key has been typed yet).
    if (window.matchMedia('(pointer: coarse)').matches &&
        !window.matchMedia('(any-pointer: fine)').matches) {
      Show(true);
    }

    // A tap on the picture: Enter. A long press would select or open a menu; neither here.
    var taps = {};
    canvas.addEventListener('pointerdown', function (e) {
      if (e.pointerType === 'touch') taps[e.pointerId] = {x: e.clientX, y: e.clientY};
    });
    canvas.addEventListener('pointerup', function (e) {
      var tap = taps[e.pointerId];
      delete taps[e.pointerId];
      if (!tap || Math.hypot(e.clientX - tap.x, e.clientY - tap.y) > kTapSlopPx) return;
      Send({code: 'Enter'}, 'tap');
    });
    canvas.addEventListener('pointercancel', function (e) { delete taps[e.pointerId]; });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  return {
    install: Install,
    shown: function () { return pad !== null && !pad.hidden; },
    log: function () { return log; },
    repeatDelayMs: kRepeatDelayMs,
    repeatPeriodMs: kRepeatPeriodMs,
  };
})();
