// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, as a person uses it: its first frame and the card
// cursor against the desktop driver's shots, the board drawn before the game's
// code is in (a click meanwhile kept for it), the pictures decoded through Blobs
// where there is no ImageDecoder, a missing pack reported, a round with pointer
// events (one of them touch), a press shown pressed and cancelled, the pointer's
// hand, a card back, a theme and a set chosen, the keyboard reaching Replay and
// turning a card, Exit, the sound of a turned card and M, the sounds as they play
// (mixed, on time, the first tap heard, M by its place and once when held), and a
// start with the network gone.
// usage: node browser_test.mjs SITE_FOLDER [DESKTOP_DRIVER]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { PNG } from 'pngjs';
import { launchChromium, openGame, serve } from './site.mjs';

const [site, desktopDriver] = process.argv.slice(2);
const width = 954, height = 607; // the window's client area in pixels

let server, browser;
const consoleErrors = [];

before(async () => {
  server = await serve(site);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Every error a page writes to its console fails the last test.
function watchConsole(page) {
  page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
}

async function newGamePage(viewport = { width, height, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  watchConsole(page);
  await openGame(page, server.url);
  return page;
}

const frameOf = (page) => page.evaluate(() => window.murvane.frame());
const controlIn = (frame, name) => frame.controls.find((control) => control.name === name);

// A point of a control in the page's own coordinates, its middle by default.
async function centreOf(page, name, [fx, fy] = [0.5, 0.5]) {
  const frame = await frameOf(page);
  const control = controlIn(frame, name);
  assert.ok(control, `${name} is on the board`);
  const box = await page.$eval('#board', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [x, y, w, h] = control.box;
  return { x: box.left + ((x + w * fx) * box.width) / frame.width, y: box.top + ((y + h * fy) * box.height) / frame.height };
}

async function click(page, name) {
  const { x, y } = await centreOf(page, name);
  await page.mouse.click(x, y);
}

async function tap(page, name) {
  const { x, y } = await centreOf(page, name);
  await page.touchscreen.tap(x, y);
}

async function waitUntil(page, predicate, what) {
  for (let tries = 0; tries < 100; ++tries) {
    if (predicate(await frameOf(page))) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`timed out waiting until ${what}`);
}

// The desktop driver's shot after `keys`, or null when there is no desktop driver.
function desktopShot(keys) {
  if (!desktopDriver || !existsSync(desktopDriver)) return null;
  const scratch = mkdtempSync(join(tmpdir(), 'murvane-shot-'));
  try {
    const script = keys.map(([driverKey]) => `key ${driverKey}\n`).join('') + 'shot desktop.png\n';
    writeFileSync(join(scratch, 'shot.script'), script);
    execFileSync(resolve(desktopDriver), ['shot.script'], { cwd: scratch, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    return PNG.sync.read(readFileSync(join(scratch, 'desktop.png')));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// The canvas as the page shows it now against a desktop shot. Both draw the same
// steps of the core's description; they may differ only where two text engines lay
// out and antialias a caption, where two libraries scale a picture, and along the
// antialiased edge of a smoothed shape (the options' marks). Everywhere else
// (fills, bevels, the focus frame's dots, the card cursor, the background) no
// channel of any pixel may be more than 8 levels apart; a mark's edge no more than
// 48; and a pixel more than 48 levels away counts as different, of which there
// may be at most 1% of the scaled pictures' pixels and 2% of the captions'.
async function assertLooksLike(t, page, desktop) {
  const web = PNG.sync.read(await (await page.$('#board')).screenshot({ type: 'png' }));
  assert.equal(web.width, desktop.width);
  assert.equal(web.height, desktop.height);
  const frame = await frameOf(page);
  // What each pixel shows on top: 2 a caption (its box widened for halos and
  // overhanging letters), 1 a scaled picture, 3 a smoothed mark, 0 anything else,
  // step by step from the bottom up as the frame is drawn.
  const area = new Uint8Array(web.width * web.height);
  const mark = ([x, y, w, h], value, margin = 0) => {
    for (let py = Math.max(0, Math.floor(y - margin)); py < Math.min(web.height, Math.ceil(y + h + margin)); ++py)
      for (let px = Math.max(0, Math.floor(x - margin)); px < Math.min(web.width, Math.ceil(x + w + margin)); ++px)
        area[py * web.width + px] = value;
  };
  for (const step of frame.steps) {
    // The background is drawn at its own size, unscaled.
    if ('picture' in step) mark(step.box, step.naturalSize ? 0 : 1, 1);
    else if ('text' in step) mark(step.box, 2, 4);
    else if ('fill' in step) mark(step.fill, 0);
    else if ('ellipse' in step) mark(step.ellipse, 3, 1); // smoothed: its edge is antialiased
    else if ('outline' in step) { // its four sides only
      const [x, y, w, h] = step.outline, d = step.width;
      for (const side of [[x, y, w, 0], [x, y + h, w, 0], [x, y, 0, h], [x + w, y, 0, h]]) mark(side, 0, d / 2);
    } else if ('line' in step) {
      const [x1, y1, x2, y2] = step.line;
      mark([Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1)], 0, step.width);
    } else if ('dots' in step) for (let i = 0; i < step.dots.length; i += 2) mark([step.dots[i], step.dots[i + 1], 1, 1], 0);
  }
  const kinds = ['elsewhere', 'pictures', 'captions', 'marks'];
  const counts = [0, 0, 0, 0], far = [0, 0, 0, 0], worst = [0, 0, 0, 0];
  for (let i = 0, p = 0; i < web.data.length; i += 4, ++p) {
    const apart = Math.max(...[0, 1, 2].map((c) => Math.abs(web.data[i + c] - desktop.data[i + c])));
    ++counts[area[p]];
    if (apart > 48) ++far[area[p]];
    worst[area[p]] = Math.max(worst[area[p]], apart);
  }
  const share = (k) => far[k] / Math.max(1, counts[k]);
  t.diagnostic(kinds.map((kind, k) => `${kind}: at most ${worst[k]} levels apart, ${(share(k) * 100).toFixed(2)}% more than 48`).join('; '));
  assert.ok(worst[0] <= 8, `a pixel outside captions, pictures and marks is ${worst[0]} levels apart`);
  assert.ok(worst[3] <= 48, `a mark's pixel is ${worst[3]} levels apart`);
  assert.ok(share(1) <= 0.01, `${(share(1) * 100).toFixed(2)}% of the pictures' pixels differ`);
  assert.ok(share(2) <= 0.02, `${(share(2) * 100).toFixed(2)}% of the captions' pixels differ`);
}

// The page after `keys` against the desktop driver's shot after the same keys.
async function compareWithDesktop(t, keys) {
  const desktop = desktopShot(keys);
  if (!desktop) return t.skip('no desktop driver built to compare with');
  const page = await newGamePage();
  await page.focus('#board');
  for (const [, pageKey] of keys) await page.keyboard.press(pageKey);
  await assertLooksLike(t, page, desktop);
  await page.close();
}

test('the first frame is the desktop shot of the same state', (t) => compareWithDesktop(t, []));

// The focus frame is on Replay in the first frame; here the card cursor is drawn instead.
test('the card cursor is drawn as the desktop draws it', (t) => compareWithDesktop(t, [['f6', 'F6'], ['left', 'ArrowLeft']]));

// The page draws the board from the first frame it carries while the game's code
// is still on its way (held back here): that frame is the desktop's too, a card
// clicked meanwhile turns once the game runs and says its number, and the game's
// own first frame is the one carried.
test('the board shows before the game\'s code is in, and a click meanwhile waits for it', async (t) => {
  // A context of its own: no service worker of an earlier visit serves the code.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  watchConsole(page);
  await page.evaluateOnNewDocument(instrumentSound);
  let letCodeIn;
  const codeHeld = new Promise((resolve) => { letCodeIn = resolve; });
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (request.url().endsWith('/murvane-web.js')) await codeHeld;
    request.continue();
  });
  // The page's load event waits for the game's code, fetched beside the first frame.
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => performance.getEntriesByName('murvane-first-frame').length > 0);
  assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined, 'the game does not run yet');
  const desktop = desktopShot([]);
  if (desktop) await assertLooksLike(t, page, desktop);
  await click(page, 'Image1(3)');
  letCodeIn();
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  assert.equal(await page.evaluate(() => window.murvane.carriedAsStarted()), true);
  await waitUntil(page, (frame) => !/^back-/.test(controlIn(frame, 'Image1(3)').picture), 'the card clicked early is face up');
  // and says its number as soon as its sound is in.
  await page.waitForFunction(() => window.soundTest.sounds.some((s) => s.file === 'ar-3.wav'), { timeout: 5000 });
  await context.close();
});

// Browsers without ImageDecoder decode the pack's pictures through Blobs: the
// same board.
test('the first frame is the same where pictures are decoded through Blobs', async (t) => {
  const desktop = desktopShot([]);
  if (!desktop) return t.skip('no desktop driver built to compare with');
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => { delete window.ImageDecoder; });
  await openGame(page, server.url);
  assert.equal(await page.evaluate(() => typeof ImageDecoder), 'undefined');
  await assertLooksLike(t, page, desktop);
  await context.close();
});

// A site missing its pack (a copy cut short, say) says so on the page.
test('a first frame that cannot load is reported on the page', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith('/first-frame.pack')) request.respond({ status: 404, body: '' });
    else request.continue();
  });
  await page.goto(server.url);
  await page.waitForSelector('#failed:not([hidden])', { timeout: 30000 });
  assert.match(await page.$eval('#report', (report) => report.textContent), /first-frame\.pack: 404/);
  assert.equal(await page.$eval('#board', (canvas) => canvas.hidden), true);
  await context.close();
});

test('a whole round played with the pointer, one card by touch', async () => {
  const page = await newGamePage({ width, height, deviceScaleFactor: 1, hasTouch: true });
  for (let n = 1; n <= 10; ++n) {
    await (n === 5 ? tap : click)(page, `Image1(${n})`);
    await click(page, `Image1(${n + 10})`);
    // The pair leaves the board at the next tick; the last one re-deals it.
    if (n < 10) await waitUntil(page, (frame) => !controlIn(frame, `Image1(${n})`), `pair ${n} is gone`);
  }
  await waitUntil(page, (frame) => controlIn(frame, 'Image12(0)'), 'the first star shows');
  const frame = await frameOf(page);
  assert.equal(frame.controls.filter((c) => /^Image1\(([1-9]|1\d|20)\)$/.test(c.name)).length, 20);
  // The page heard the round's end from the core, in the order the child saw it.
  const kinds = (await page.evaluate(() => window.murvane.moments())).map((moment) => moment.kind);
  assert.deepEqual(kinds.slice(-5), ['pair', 'gone', 'round', 'deal', 'star']);
  await page.close();
});

// One pixel of the canvas as the page shows it, at a point of the client area.
async function pixelAt(page, x, y) {
  const shot = PNG.sync.read(await (await page.$('#board')).screenshot({ type: 'png' }));
  const i = (Math.floor(y) * shot.width + Math.floor(x)) * 4;
  return [...shot.data.subarray(i, i + 3)];
}
const brightness = ([r, g, b]) => r + g + b;

test('a press shows pressed, and a release over another control clicks neither', async () => {
  const page = await newGamePage();
  const pictures = (frame) => ['Image1(1)', 'Image1(2)'].map((name) => controlIn(frame, name).picture);
  const before = pictures(await frameOf(page));
  const [x, y, w, h] = controlIn(await frameOf(page), 'Image1(1)').box;
  const unpressed = await pixelAt(page, x + w / 2, y + h / 2);
  const from = await centreOf(page, 'Image1(1)'), to = await centreOf(page, 'Image1(2)');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  assert.equal(controlIn(await frameOf(page), 'Image1(1)').pressed, true);
  assert.ok(brightness(await pixelAt(page, x + w / 2, y + h / 2)) < brightness(unpressed), 'the card darkens');
  await page.mouse.move(to.x, to.y);
  assert.equal((await frameOf(page)).controls.some((c) => c.pressed), false, 'shown pressed only while over it');
  await page.mouse.up();
  assert.deepEqual(pictures(await frameOf(page)), before, 'both cards still face down');
  await page.close();
});

test('the pointer is a hand over what answers a click', async () => {
  const page = await newGamePage();
  const pointer = () => page.$eval('#board', (canvas) => getComputedStyle(canvas).cursor);
  // The board's corner, beside the cards, answers no click.
  const places = [['Image1(1)', 'pointer'], ['Image11', 'default', [0.005, 0.005]], ['Command3', 'pointer']];
  for (const [name, shape, at] of places) {
    const { x, y } = await centreOf(page, name, at);
    await page.mouse.move(x, y);
    assert.equal(await pointer(), shape, name);
  }
  await page.close();
});

test('F6, the arrows and Space turn a card from the keyboard', async () => {
  const page = await newGamePage();
  await page.focus('#board');
  // The browser's own use of F6 gives way to the game's.
  await page.evaluate(() => window.addEventListener('keydown', (event) => { window.f6Taken = event.defaultPrevented; }));
  await page.keyboard.press('F6');
  assert.equal(await page.evaluate(() => window.f6Taken), true);
  let frame = await frameOf(page);
  assert.equal(frame.inBoard, true);
  const first = frame.controls.find((c) => c.cursor);
  assert.ok(first && /^Image1\(/.test(first.name), 'the cursor is on a card');
  await page.keyboard.press('ArrowLeft');
  frame = await frameOf(page);
  const card = frame.controls.find((c) => c.cursor);
  assert.notEqual(card.name, first.name, 'the cursor moved');
  // The yellow frame round the card under the cursor, as the desktop draws it.
  const [x, y, , h] = card.box;
  const [r, g, b] = await pixelAt(page, x + 1, y + h / 2);
  assert.ok(r > 200 && g > 170 && b < 60, `a yellow frame at the card's edge, not rgb(${r},${g},${b})`);
  const back = card.picture;
  await page.keyboard.press('Space');
  assert.notEqual(controlIn(await frameOf(page), card.name).picture, back, 'the card turned face up');
  await page.keyboard.press('F6');
  assert.equal((await frameOf(page)).inBoard, false);
  await page.close();
});

test('a card back, a theme and a set chosen', async () => {
  const page = await newGamePage();
  await click(page, 'Image3(7)');
  let frame = await frameOf(page);
  assert.equal(controlIn(frame, 'Image1(1)').picture, 'back-7.jpg');
  await click(page, 'Command4(1)');
  frame = await frameOf(page);
  // The core paints the buttons and options in the theme's red.
  const faceOf = (name) => frame.steps.find((step) => 'fill' in step
    && step.fill.every((edge, i) => Math.abs(edge - controlIn(frame, name).box[i]) < 1)).colour; // on whole pixels
  assert.equal(faceOf('Command1'), '#c00000ff');
  assert.equal(faceOf('Option6'), '#c00000ff');
  await click(page, 'Option5');
  frame = await frameOf(page);
  assert.equal(controlIn(frame, 'Option5').value, true);
  assert.equal(controlIn(frame, 'Option1').value, false);
  await page.close();
});

test('Tab and Space reach Replay, which re-deals', async () => {
  const page = await newGamePage();
  await page.focus('#board');
  await page.keyboard.press('Tab');
  assert.equal((await frameOf(page)).controls.find((c) => c.focus).name, 'Option1');
  // Round the whole tab order back to Replay.
  for (let step = 0; step < 40; ++step) {
    if ((await frameOf(page)).controls.find((c) => c.focus)?.name === 'Command1') break;
    await page.keyboard.press('Tab');
  }
  assert.equal((await frameOf(page)).controls.find((c) => c.focus).name, 'Command1');
  const before = controlIn(await frameOf(page), 'Image1(1)').box;
  await page.keyboard.press('Space');
  assert.notDeepEqual(controlIn(await frameOf(page), 'Image1(1)').box, before);
  await page.close();
});

test('Exit shows the closed screen, and the game can start again', async () => {
  const page = await newGamePage();
  await click(page, 'Command3');
  await page.waitForSelector('#closed:not([hidden])');
  assert.equal(await page.$eval('#board', (canvas) => canvas.hidden), true);
  await page.click('#again');
  await page.waitForSelector('#board:not([hidden])');
  assert.equal((await frameOf(page)).state, 'running');
  await page.close();
});

test('the page is installable: manifest, icons and a service worker in control', async () => {
  const page = await newGamePage();
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const { url, errors, data } = await client.send('Page.getAppManifest');
  assert.match(url, /manifest\.webmanifest$/);
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
  assert.equal(await page.$eval('html', (html) => html.lang), 'ar');
  assert.ok(await page.$eval('meta[name="description"]', (meta) => meta.content.length > 0));
  await page.close();
});

test('a turned card speaks its number, and M turns sound off for this visit and the next', async () => {
  const page = await newGamePage();
  assert.equal(await page.evaluate(() => murvaneSound.audioState()), 'not started', 'no sound before a gesture');
  await click(page, 'Image1(3)'); // three red diamonds, spoken in Arabic
  await page.waitForFunction(() => murvaneSound.asked().includes('ar-3.wav'), { timeout: 10000 });
  assert.notEqual(await page.evaluate(() => murvaneSound.audioState()), 'not started', 'the click started the audio');
  await page.keyboard.press('m');
  assert.equal(await page.evaluate(() => murvaneSound.muted()), true);
  assert.match(await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent)), /Sound off/);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  assert.equal(await page.evaluate(() => murvaneSound.muted()), true, 'the choice is kept');
  await page.keyboard.press('m');
  assert.equal(await page.evaluate(() => murvaneSound.muted()), false);
  await page.close();
});

// -- The sounds as they play, through an instrumented audio context: every sound
// started, stopped (cut) or ended, with its file and the page's clock, and when the
// board showed what: a card leaving, a star appearing.
function instrumentSound() {
  const files = new WeakMap(); // the fetched bytes, then the decoded buffer -> its file
  const arrayBuffer = Response.prototype.arrayBuffer;
  Response.prototype.arrayBuffer = async function () {
    const bytes = await arrayBuffer.call(this);
    const file = /\/sounds\/([^/?]+)$/.exec(this.url);
    if (file) files.set(bytes, file[1]);
    return bytes;
  };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (bytes, ...rest) {
    const file = files.get(bytes);
    return decode.call(this, bytes, ...rest).then((buffer) => { files.set(buffer, file); return buffer; });
  };
  const sounds = [];
  const entries = new WeakMap();
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const entry = { file: files.get(this.buffer), duration: this.buffer.duration * 1000, started: performance.now(), stopped: null, ended: null };
    sounds.push(entry);
    entries.set(this, entry);
    this.addEventListener('ended', () => { entry.ended = performance.now(); });
    return start.apply(this, args);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    const entry = entries.get(this);
    if (entry && entry.ended === null && entry.stopped === null) entry.stopped = performance.now();
    return stop.apply(this, args);
  };
  // What the board shows, looked at after each of the page's animation frames
  // (where it wakes for a timer tick and draws what the tick changed): when each
  // card and star came into sight or left it.
  const shown = [];
  let last = new Set();
  const look = () => {
    const frame = window.murvane?.frame();
    const now = new Set((frame?.controls ?? []).map((control) => control.name).filter((name) => /^Image1(2)?\(/.test(name)));
    const at = performance.now();
    for (const name of now) if (!last.has(name)) shown.push({ name, came: true, at });
    for (const name of last) if (!now.has(name)) shown.push({ name, came: false, at });
    last = now;
  };
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (draw) => requestFrame.call(window, (time) => { draw(time); look(); });
  // When the person pressed and let go, as the page got it.
  const pointer = [];
  for (const type of ['pointerdown', 'pointerup']) document.addEventListener(type, () => pointer.push({ type, at: performance.now() }), { capture: true });
  window.soundTest = { sounds, shown, pointer };
}

// A page of the game with its sound instrumented; its sound files held back until
// `soundsHeld` settles, when given (a slow network).
async function newSoundPage(context, soundsHeld = null) {
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true });
  watchConsole(page);
  await page.evaluateOnNewDocument(instrumentSound);
  if (soundsHeld) {
    await page.setRequestInterception(true);
    page.on('request', async (request) => {
      if (request.url().includes('/sounds/')) await soundsHeld;
      request.continue();
    });
  }
  await openGame(page, server.url);
  return page;
}

const soundLog = (page) => page.evaluate(() => window.soundTest);
const lastShown = (log, name, came) => log.shown.filter((s) => s.name === name && s.came === came).at(-1);

// A round played to its end: each pair's whoosh starts as the pair leaves the
// board, and the fanfare as the star appears; a card tapped on the new board 0.45 s
// later speaks over the fanfare, which plays to its end, as do the whoosh and the
// shuffle.
test('the whoosh sounds as the pair leaves, and a card tapped at once leaves the fanfare whole', async () => {
  const context = await browser.createBrowserContext();
  const page = await newSoundPage(context);
  const lags = [];
  for (let n = 1; n <= 9; ++n) {
    await click(page, `Image1(${n})`);
    await click(page, `Image1(${n + 10})`);
    await page.waitForFunction((name) => window.soundTest.shown.some((s) => s.name === name && !s.came), {}, `Image1(${n})`);
    await page.waitForFunction((count) => window.soundTest.sounds.filter((s) => s.file === 'whoosh.wav').length >= count, {}, n);
    const log = await soundLog(page);
    const gone = lastShown(log, `Image1(${n})`, false).at;
    const whoosh = log.sounds.filter((s) => s.file === 'whoosh.wav').at(-1);
    lags.push(Math.round(whoosh.started - gone));
  }
  console.log(`# whoosh start minus the frame showing the pair gone (ms): ${lags.join(' ')}`);
  for (const lag of lags) assert.ok(Math.abs(lag) <= 50, `the whoosh starts within 50 ms of the pair leaving (${lags.join(', ')} ms)`);

  await click(page, 'Image1(10)');
  await click(page, 'Image1(20)');
  await page.waitForFunction(() => window.soundTest.shown.some((s) => s.name === 'Image12(0)' && s.came), { polling: 'raf' });
  const starAt = lastShown(await soundLog(page), 'Image12(0)', true).at;
  const card = await centreOf(page, 'Image1(1)');
  await page.evaluate(async (until) => { while (performance.now() < until) await new Promise((resolve) => setTimeout(resolve, 2)); }, starAt + 430);
  await page.touchscreen.tap(card.x, card.y);
  await page.waitForFunction(() => {
    const star = window.soundTest.sounds.find((s) => s.file === 'star.wav');
    return star && (star.ended !== null || star.stopped !== null);
  }, { timeout: 10000 }).catch(() => { /* told below */ });
  const log = await soundLog(page);
  const star = log.sounds.find((s) => s.file === 'star.wav');
  assert.ok(star, 'the fanfare starts');
  const tappedAt = log.pointer.filter((p) => p.type === 'pointerup').at(-1).at;
  console.log(`# the fanfare starts ${Math.round(star.started - starAt)} ms after the star appears, ` +
    `the card is tapped ${Math.round(tappedAt - starAt)} ms after it, and the fanfare ends after ${Math.round(star.ended - star.started)} of its ${Math.round(star.duration)} ms`);
  assert.ok(Math.abs(star.started - starAt) <= 50, 'the fanfare starts as the star appears');
  assert.equal(star.stopped, null, 'the card tapped does not cut the fanfare');
  assert.ok(star.ended - star.started >= star.duration - 50, 'the fanfare plays to its end');
  const said = log.sounds.filter((s) => /^(ar|en)-/.test(s.file) && s.started > starAt);
  assert.equal(said.length, 1, 'the card tapped says its number');
  assert.ok(said[0].started < star.ended, 'over the fanfare');
  for (const file of ['whoosh.wav', 'shuffle.wav']) {
    const effect = log.sounds.filter((s) => s.file === file).at(-1);
    assert.ok(Math.abs(effect.started - starAt) <= 50, `${file} starts with the round's end`);
    assert.equal(effect.stopped, null, `${file} plays to its end`);
  }
  await context.close();
});

// A fresh visit (nothing cached, no service worker) whose first action is a 30 ms
// tap on a card: the number starts every time, however soon the tap comes; in
// every other visit the sound files come only 300 ms after the tap (a slow
// network), and the number starts as soon as its file is in.
test('the first card tapped in a fresh visit speaks, however short the tap', async () => {
  const visits = Number(process.env.MURVANE_FRESH_VISITS || 5);
  const delays = [];
  for (let visit = 0; visit < visits; ++visit) {
    const context = await browser.createBrowserContext();
    let letSoundsIn = null;
    const slow = visit % 2 === 1;
    const page = await newSoundPage(context, slow ? new Promise((resolve) => { letSoundsIn = resolve; }) : null);
    const card = await centreOf(page, `Image1(${1 + (visit % 20)})`);
    await page.touchscreen.touchStart(card.x, card.y);
    await new Promise((resolve) => setTimeout(resolve, 30));
    await page.touchscreen.touchEnd();
    if (slow) setTimeout(letSoundsIn, 300);
    const file = await page.evaluate(() => murvaneSound.asked()[0]);
    assert.match(file ?? '', /^(ar|en)-\d+\.wav$/, 'the tap turned a card');
    await page.waitForFunction((said) => window.soundTest.sounds.some((s) => s.file === said), { timeout: 5000 }, file)
      .catch(() => assert.fail(`visit ${visit + 1}: ${file} never started`));
    const log = await soundLog(page);
    const releasedAt = log.pointer.find((p) => p.type === 'pointerup').at;
    delays.push(Math.round(log.sounds.find((s) => s.file === file).started - releasedAt) + (slow ? ' (slow)' : ''));
    await context.close();
  }
  console.log(`# ${visits} fresh visits, the number started each time, at (ms after the release): ${delays.join(', ')}`);
});

// M is known by its place: under an Arabic layout the key gives "ة" and still turns
// sound off; held down (the keyboard repeating it) it turns sound off once; another
// tab of the game follows the choice.
test('M by its place under an Arabic layout, once when held, and every tab follows', async () => {
  const context = await browser.createBrowserContext();
  const page = await newSoundPage(context);
  const other = await newSoundPage(context);
  await page.bringToFront();
  const cdp = await page.createCDPSession();
  const m = (type, extra = {}) => cdp.send('Input.dispatchKeyEvent',
    { type, code: 'KeyM', key: 'ة', windowsVirtualKeyCode: 77, ...(type === 'keyDown' ? { text: 'ة' } : {}), ...extra });
  const muted = (tab) => tab.evaluate(() => murvaneSound.muted());
  assert.equal(await muted(page), false);
  await m('keyDown');
  await m('keyUp');
  assert.equal(await muted(page), true, 'the key in M\'s place, giving "ة", turns sound off');
  assert.match(await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent)), /Sound off/);
  await other.waitForFunction(() => murvaneSound.muted() === true, { timeout: 5000 });
  await m('keyDown');
  for (let repeat = 0; repeat < 5; ++repeat) await m('keyDown', { autoRepeat: true });
  await m('keyUp');
  assert.equal(await muted(page), false, 'M held turns sound on once, not once per repeat');
  await other.waitForFunction(() => murvaneSound.muted() === false, { timeout: 5000 });
  await context.close();
});

test('after one visit the game starts and plays with the network gone', async () => {
  const page = await newGamePage();
  const back = controlIn(await frameOf(page), 'Image1(3)').picture;
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((resolve) => setTimeout(resolve, 50));
  });
  await server.close();
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  await click(page, 'Image1(3)');
  const frame = await frameOf(page);
  assert.notEqual(controlIn(frame, 'Image1(3)').picture, back, 'the card turned face up');
  await page.close();
});

test('the console shows no error', () => {
  assert.deepEqual(consoleErrors, []);
});
