// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium or Firefox, as a person uses it: its first frame and the card
// cursor against the desktop driver's shots, the board drawn before the game's
// code is in (a click meanwhile kept for it), the pictures decoded through Blobs
// where there is no ImageDecoder, a missing pack reported, a round with pointer
// events (one of them touch), a press shown pressed and cancelled, the pointer's
// hand, a card back, a theme and a set chosen, the keyboard reaching Replay and
// turning a card, Exit, the sound of a turned card and M, the sounds as they play
// (mixed, on time, the first tap heard, M by its place and once when held), the
// speaker button, a start with the network gone, a new build taken whole at the
// next start, what the page says when its code or a picture cannot be had, and a
// phone held upright and turned, and what a screen reader finds and hears.
// usage: node browser_test.mjs SITE_FOLDER [DESKTOP_DRIVER [SITE_JSON]]
//   SITE_JSON: what the site was written from (web/CMakeLists.txt), to write others
//   MURVANE_BROWSER=firefox: in Firefox ESR rather than Chromium
//   MURVANE_SHOTS=FOLDER: the error screen's pictures are kept there
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { browserName, launchBrowser, openGame, serve } from './site.mjs';

const [site, desktopDriver, siteInputs] = process.argv.slice(2);
const firefox = browserName === 'firefox';
// Files are named by their content: "murvane-web.0123456789.wasm".
const servedAs = (name) => new RegExp(`/${name.replace('.', '\\.[0-9a-f]{10}\\.')}$`);
const width = 954, height = 607; // the window's client area in pixels

let server, browser;
const consoleErrors = [];

before(async () => {
  server = await serve(site);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Every error a page writes to its console fails the last test.
function watchConsole(page) {
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(`${message.text()} ${message.location()?.url ?? ''}`.trim());
  });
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
  // The speaker button lies over the canvas's corner, and is no part of what the
  // core describes: the canvas is compared without it.
  await page.$eval('#sound', (button) => { button.style.visibility = 'hidden'; });
  const web = PNG.sync.read(await (await page.$('#board')).screenshot({ type: 'png' }));
  await page.$eval('#sound', (button) => { button.style.visibility = ''; });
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
    if (servedAs('murvane-web.js').test(request.url())) await codeHeld;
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
    if (servedAs('first-frame.pack').test(request.url())) request.respond({ status: 404, body: '' });
    else request.continue();
  });
  await page.goto(server.url);
  await page.waitForSelector('#failed:not([hidden])', { timeout: 30000 });
  assert.match(await page.$eval('#report', (report) => report.textContent), /first-frame\.[0-9a-f]{10}\.pack: 404/);
  assert.equal(await page.$eval('#board', (canvas) => canvas.hidden), true);
  await context.close();
});

// What a family sees when the game cannot go on: in Arabic and English, what to
// do; a button that loads the page again; the browser's or the engine's own
// report kept under the details, for a bug report. The game's code missing (a
// copy cut short, a failed update), and a card's picture the network does not
// give (asked for three times, with a short wait between; the first frame's
// pictures come in its pack, a card's face only when it is turned).
const turnCard = (page) => click(page, 'Image1(3)');
for (const [what, missing, act, report, tries] of [
  ['the game\'s code', servedAs('murvane-web.wasm'), null, /murvane-web\.[0-9a-f]{10}\.wasm/, null],
  ['a picture asked for in play', /\/pictures\//, turnCard, /pictures\/[\w-]+\.[0-9a-f]{10}\.(jpg|gif)/, 3],
]) {
  test(`the error screen tells what to do when ${what} cannot be had, and its button reloads`, async () => {
    const context = await browser.createBrowserContext(); // no service worker of an earlier visit
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    // Nor one of this visit, whose keeping of every file would ask for them too.
    await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
    server.missing = missing;
    try {
      const askedBefore = new Map(server.asked);
      const asked = () => [...server.asked].filter(([path, times]) => missing.test(path) && times > (askedBefore.get(path) ?? 0))
        .map(([path, times]) => [path, times - (askedBefore.get(path) ?? 0)]);
      await page.goto(server.url);
      if (act) {
        await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
        await act(page);
      }
      await page.waitForSelector('#failed:not([hidden])', { timeout: 30000 });
      assert.equal(await page.$eval('#board', (canvas) => canvas.hidden), true);
      const said = await page.$eval('#failed', (screen) => screen.innerText);
      assert.match(said, /أعد تحميل الصفحة/);
      assert.match(said, /الاتصال بالإنترنت/);
      assert.match(said, /Reload the page/);
      assert.match(said, /check the internet connection/);
      assert.match(await page.$eval('#report', (pre) => pre.textContent), report);
      assert.equal(await page.$eval('#report', (pre) => pre.closest('details')?.open), false, 'the report waits under its details');
      assert.ok(asked().length > 0);
      if (tries) for (const [path, times] of asked()) assert.equal(times, tries, `${path} asked for ${times} times`);
      if (process.env.MURVANE_SHOTS) {
        await page.screenshot({ path: join(process.env.MURVANE_SHOTS, `error-${browserName}-${act ? 'picture' : 'code'}.png`) });
        await page.click('#failed summary');
        await page.screenshot({ path: join(process.env.MURVANE_SHOTS, `error-${browserName}-${act ? 'picture' : 'code'}-details.png`) });
      }
      // With the file back, the button brings the game back.
      server.missing = null;
      await Promise.all([page.waitForNavigation(), page.click('#restart')]);
      await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
      if (act) {
        await act(page);
        await waitUntil(page, (frame) => !/^back-/.test(controlIn(frame, 'Image1(3)').picture), 'the card turned face up');
        assert.equal(await page.$eval('#failed', (screen) => screen.hidden), true);
      }
    } finally {
      server.missing = null;
      await context.close();
    }
  });
}

test('a whole round played with the pointer, one card by touch', async () => {
  const page = await newGamePage({ width, height, deviceScaleFactor: 1, hasTouch: true });
  await page.evaluate(() => {
    window.pointerTypes = new Set();
    document.addEventListener('pointerdown', (event) => window.pointerTypes.add(event.pointerType), true);
  });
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
  assert.deepEqual(await page.evaluate(() => [...window.pointerTypes].sort()), ['mouse', 'touch']);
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
  await page.keyboard.press(' ');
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
  await page.keyboard.press(' ');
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

// Chromium's own check, through its DevTools protocol (Firefox offers no install).
test('the page is installable: manifest, icons and a service worker in control', { skip: firefox && 'Chromium\'s installability check' }, async () => {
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
    const file = /\/sounds\/([^/?]+)\.[0-9a-f]{10}(\.wav)$/.exec(this.url);
    if (file) files.set(bytes, file[1] + file[2]);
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
// Sounds end only where the audio context's clock runs: headless Firefox on a
// machine with no sound device leaves its context suspended, so there it is not tried.
test('the whoosh sounds as the pair leaves, and a card tapped at once leaves the fanfare whole',
  { skip: firefox && 'headless Firefox here keeps its audio context suspended: no sound ends' }, async () => {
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
// The key's place and letter are set apart through Chromium's DevTools protocol.
test('M by its place under an Arabic layout, once when held, and every tab follows', { skip: firefox && 'keys with a place and a letter of their own need Chromium\'s DevTools protocol' }, async () => {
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

// The speaker button in the window's top-right corner turns sound off and on as M
// does (the same notice, the choice kept, every tab following), by a click or a
// tap let go on it, and shows which it is; M turns it too. Muted, what sounds
// stops and a card turned says nothing. It follows the canvas as the page scales,
// and pressing it leaves the keys with the board.
test('the speaker button turns sound off and on, by click and tap, as M does', async () => {
  const context = await browser.createBrowserContext();
  const page = await newSoundPage(context);
  const other = await newSoundPage(context);
  await page.bringToFront();
  const soundCorner = [874, 14, 64, 64];
  const state = (tab) => tab.$eval('#sound', (button) => ({
    pressed: button.getAttribute('aria-pressed'), label: button.getAttribute('aria-label'), hidden: button.hidden,
    cursor: getComputedStyle(button).cursor,
  }));
  const boxOf = (tab) => tab.$eval('#sound', (button) => {
    const r = button.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  // Where the page says the corner is, and where it is on the canvas itself.
  const placed = async (tab) => {
    const wanted = await tab.evaluate((corner) => Object.values(window.murvane.screenBoxOf(corner)), soundCorner);
    const canvas = await tab.$eval('#board', (board) => {
      const r = board.getBoundingClientRect();
      return [r.left, r.top, r.width / 954, r.height / 607];
    });
    const [x, y, w, h] = soundCorner;
    const onCanvas = [canvas[0] + x * canvas[2], canvas[1] + y * canvas[3], w * canvas[2], h * canvas[3]];
    const box = await boxOf(tab);
    // Upright, the corner has a place of its own in the arrangement.
    const whole = (await tab.evaluate(() => window.murvane.arrangement())) === 'wide';
    for (let i = 0; i < 4; ++i) {
      assert.ok(Math.abs(box[i] - wanted[i]) < 1, `the button at ${box}, screenBoxOf says ${wanted}`);
      if (whole) assert.ok(Math.abs(box[i] - onCanvas[i]) < 1, `the button at ${box}, the canvas's corner at ${onCanvas}`);
    }
  };
  assert.deepEqual(await state(page), { pressed: 'true', label: 'sound', hidden: false, cursor: 'pointer' });
  await placed(page);
  const middle = async () => {
    const [left, top, w, h] = await boxOf(page);
    return { x: left + w / 2, y: top + h / 2 };
  };

  // A pair face up: its numbers and its chime sound, then the button stops them.
  await click(page, 'Image1(2)');
  await click(page, 'Image1(12)');
  await page.waitForFunction(() => window.soundTest.sounds.some((s) => s.file === 'chime.wav'), { timeout: 10000 });
  const { x, y } = await middle();
  await page.mouse.click(x, y);
  assert.equal(await page.evaluate(() => murvaneSound.muted()), true);
  assert.equal((await state(page)).pressed, 'false');
  assert.match(await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent)), /Sound off \/ الصوت مكتوم/);
  const unstopped = await page.evaluate(() => window.soundTest.sounds.filter((s) => s.ended === null && s.stopped === null).map((s) => s.file));
  assert.deepEqual(unstopped, [], 'everything sounding stops at once');
  // The keys stay with the game: on the board, or on the node a screen reader
  // finds for the control that has the keyboard, never on the button.
  assert.ok(await page.evaluate(() => document.activeElement.id === 'board' || document.getElementById('access').contains(document.activeElement)),
    'the keys stay with the game');
  const started = (await soundLog(page)).sounds.length;
  await click(page, 'Image1(5)');
  await page.waitForFunction(() => murvaneSound.asked().includes('ar-5.wav'));
  assert.equal((await soundLog(page)).sounds.length, started, 'a card turned while muted says nothing');
  await other.waitForFunction(() => document.getElementById('sound').getAttribute('aria-pressed') === 'false', { timeout: 5000 });

  // A tap turns it back on; M off again, and the button shows it.
  await page.touchscreen.tap(x, y);
  assert.equal(await page.evaluate(() => murvaneSound.muted()), false);
  assert.equal((await state(page)).pressed, 'true');
  await other.waitForFunction(() => document.getElementById('sound').getAttribute('aria-pressed') === 'true', { timeout: 5000 });
  await page.keyboard.press('m');
  assert.equal((await state(page)).pressed, 'false', 'M turns the button');
  assert.equal(await page.evaluate(() => localStorage.getItem('murvane-muted')), '1');

  // Pressed on it and let go elsewhere: nothing.
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x - 200, y + 200);
  await page.mouse.up();
  assert.equal(await page.evaluate(() => murvaneSound.muted()), true);
  // Tab is still the game's.
  const focusBefore = (await frameOf(page)).controls.find((c) => c.focus)?.name;
  await page.keyboard.press('Tab');
  assert.notEqual((await frameOf(page)).controls.find((c) => c.focus)?.name, focusBefore);

  // On another screen, the button keeps the canvas's corner, or its place upright.
  for (const viewport of [{ width: 1280, height: 720, deviceScaleFactor: 1 }, { width: 1024, height: 768, deviceScaleFactor: 2 },
    { width: 768, height: 1024, deviceScaleFactor: 2 }]) {
    await page.setViewport({ ...viewport, hasTouch: true });
    await page.waitForFunction((w) => window.innerWidth === w, {}, viewport.width);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await placed(page);
  }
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

// -- A phone held upright, then turned: the upright arrangement (web/arrangement.js)
// shows the cards across the width and the controls as large rows; taps reach what
// they land on through it, and turning the phone keeps the round.
const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Every caption drawn, with its size on the screen in CSS pixels.
function recordCaptions() {
  window.captionsDrawn = [];
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    const pixels = Number(/(\d+(?:\.\d+)?)px/.exec(this.font)[1]);
    window.captionsDrawn.push({ text, pixels: (pixels * this.getTransform().d) / devicePixelRatio });
    return fillText.call(this, text, ...rest);
  };
}

test('a phone held upright: large cards and rows, taps through the arrangement, turned and back with the round kept', async () => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  watchConsole(page);
  await page.evaluateOnNewDocument(recordCaptions);
  await openGame(page, server.url);
  const arrangement = () => page.evaluate(() => window.murvane.arrangement());
  const screenBox = async (name) => page.evaluate((box) => window.murvane.screenBoxOf(box), controlIn(await frameOf(page), name).box);
  const middle = (box) => [box.left + box.width / 2, box.top + box.height / 2];
  assert.equal(await arrangement(), 'upright');

  // Sizes: today's whole window shows a card 35 pixels wide here.
  const todays = 93 * (360 / 954);
  for (const n of [1, 10, 11, 20]) {
    const card = await screenBox(`Image1(${n})`);
    assert.ok(card.width >= 64 && card.width >= 1.8 * todays, `card ${n} is ${card.width.toFixed(1)} wide`);
  }
  for (const name of ['Option1', 'Option10', 'Image3(8)', 'Command1', 'Command3']) {
    const box = await screenBox(name);
    assert.ok(box.height >= 44, `${name} is ${box.height.toFixed(1)} tall`);
  }
  const frame = await frameOf(page);
  const optionCaptions = new Set(frame.controls.filter((c) => /^Option/.test(c.name)).map((c) => c.caption));
  const drawn = await page.evaluate(() => window.captionsDrawn.slice(-400));
  for (const text of optionCaptions) {
    const sizes = drawn.filter((caption) => caption.text === text).map((caption) => caption.pixels);
    assert.ok(sizes.length > 0 && Math.min(...sizes) >= 16, `"${text}" drawn at ${sizes.join(', ')} px`);
  }
  const buttons = drawn.filter((caption) => /اعادة|خروج/.test(caption.text)).map((caption) => caption.pixels);
  assert.ok(buttons.length > 0 && Math.min(...buttons) >= 16, `Replay and Exit drawn at ${buttons.join(', ')} px`);

  // A tap on an option chooses it; a tap on a card turns that card, drawn where it was tapped.
  await page.touchscreen.tap(...middle(await screenBox('Option5')));
  assert.equal(controlIn(await frameOf(page), 'Option5').value, true);
  const card = await screenBox('Image1(7)');
  const [cx, cy] = middle(card);
  const canvasPixel = async () => pixelAt(page, cx * phone.deviceScaleFactor, cy * phone.deviceScaleFactor);
  const faceDown = await canvasPixel();
  const back = controlIn(await frameOf(page), 'Image1(7)').picture;
  await page.touchscreen.tap(cx, cy);
  let now = await frameOf(page);
  const face = controlIn(now, 'Image1(7)').picture;
  assert.notEqual(face, back, 'the card tapped turned');
  assert.equal(now.controls.filter((c) => /^Image1\(/.test(c.name) && c.picture !== back).length, 1, 'and only that card');
  assert.notDeepEqual(await canvasPixel(), faceDown, 'the card turned where it was tapped');

  // Turned to landscape: the whole window as on the desktop, the card still face up;
  // and back upright.
  await page.setViewport({ ...phone, width: 740, height: 360 });
  await page.waitForFunction(() => window.murvane.arrangement() === 'wide');
  const size = await page.$eval('#board', (canvas) => [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height]);
  assert.deepEqual(size, [Math.floor(954 * (360 / 607)), 360]);
  now = await frameOf(page);
  assert.equal(controlIn(now, 'Image1(7)').picture, face, 'the card is still face up');
  assert.equal(controlIn(now, 'Option5').value, true, 'the set chosen is still chosen');
  await page.setViewport(phone);
  await page.waitForFunction(() => window.murvane.arrangement() === 'upright');
  assert.equal(controlIn(await frameOf(page), 'Image1(7)').picture, face);
  // The card tapped again in the upright arrangement after the turn still answers there.
  await page.touchscreen.tap(...middle(await screenBox('Image1(8)')));
  assert.notEqual(controlIn(await frameOf(page), 'Image1(8)').picture, back);
  await page.close();
});

// Upright, the screen between the window's parts is no part of it: a tap there
// presses nothing, and a press on a card let go there clicks nothing.
test('upright, a tap beside the parts presses nothing, and a press slid off a card onto it is cancelled', async () => {
  const page = await newGamePage(phone);
  const pictures = async () => (await frameOf(page)).controls.map((c) => c.picture);
  const before = await pictures();
  await page.touchscreen.tap(2, 2); // the wood above the board
  const card = await page.evaluate((box) => window.murvane.screenBoxOf(box), controlIn(await frameOf(page), 'Image1(1)').box);
  await page.touchscreen.touchStart(card.left + card.width / 2, card.top + card.height / 2);
  assert.equal(controlIn(await frameOf(page), 'Image1(1)').pressed, true, 'the card shows pressed');
  await page.touchscreen.touchMove(2, 2);
  await page.touchscreen.touchEnd();
  assert.deepEqual(await pictures(), before, 'every card still face down');
  await page.close();
});

// A site deployed again over one that was visited, as a server with no
// Cache-Control serves it (the files' dates old, so that the browser may keep
// what it has for days): one picture of the first frame changed, and so its pack.
// The next start shows the new picture, whole, with no file of the old build; the
// new build then plays offline, and the old one's cache is gone once no page of it
// is open. Every other picture is changed too (a byte added), so that a page of
// the old build left open in another tab, which may still ask for one of its own
// pictures that the server no longer has, is seen to keep its build meanwhile. A
// new build the server cannot give whole (its new picture missing) is not taken
// at all: the build before stays whole in its cache, and offline it plays.
for (const whole of [true, false]) {
  test(whole ? 'a new build is taken whole at the next start, and then plays offline'
    : 'a new build that cannot be had whole is not taken: offline, the build before plays', async (t) => {
    if (!siteInputs) return t.skip('no SITE_JSON to write a site from');
    const inputs = JSON.parse(readFileSync(siteInputs, 'utf8'));
    const scratch = mkdtempSync(join(tmpdir(), 'murvane-deploy-'));
    const live = join(scratch, 'live'), pictures = join(scratch, 'pictures');
    const makePage = join(dirname(fileURLToPath(import.meta.url)), '../../web/make_page.mjs');
    // Writes the site from these pictures into the served folder, every file dated `year`.
    const deploy = (pictureFolder, year) => {
      execFileSync(process.execPath, [makePage, siteInputs, '--pictures', pictureFolder, '--site', live]);
      const date = new Date(Date.UTC(year, 0, 1));
      const age = (folder) => {
        for (const entry of readdirSync(folder)) {
          const path = join(folder, entry);
          if (statSync(path).isDirectory()) age(path);
          utimesSync(path, date, date);
        }
      };
      age(live);
    };
    const firstFrame = JSON.parse(readFileSync(inputs.firstFrame, 'utf8'));
    const shownBack = firstFrame.controls.find((control) => control.name === 'Image1(1)').picture;
    const newBack = shownBack === 'back-7.jpg' ? 'back-6.jpg' : 'back-7.jpg';
    cpSync(inputs.pictures, pictures, { recursive: true });
    cpSync(join(inputs.pictures, newBack), join(pictures, shownBack));
    const packed = new Set(firstFrame.steps.map((step) => step.picture));
    for (const file of readdirSync(pictures).filter((name) => /\.(jpg|gif)$/.test(name) && !packed.has(name))) {
      writeFileSync(join(pictures, file), Buffer.concat([readFileSync(join(pictures, file)), Buffer.from([0])]));
    }

    deploy(inputs.pictures, 2001);
    const deployed = await serve(live);
    // The old build's pictures are in no HTTP cache: a tab of it left open has
    // only what its build's worker kept.
    deployed.noStore = /^\/pictures\//;
    const page = await browser.newPage();
    try {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      watchConsole(page);
      await openGame(page, deployed.url);
      const [x, y, w, h] = controlIn(await frameOf(page), 'Image1(1)').box;
      const cardPixel = () => pixelAt(page, x + w / 2, y + h / 2);
      const oldLook = await cardPixel();
      await click(page, `Image3(${newBack.match(/\d+/)[0]})`);
      const newLook = await cardPixel();
      assert.notDeepEqual(newLook, oldLook, 'the two backs look different');
      const cacheNames = () => page.evaluate(() => caches.keys());
      await page.waitForFunction(async () => navigator.serviceWorker.controller && (await caches.keys()).length === 1,
        { timeout: 30000 });
      const [oldCache] = await cacheNames();
      // Another tab of the old build, open through the update.
      const oldTab = whole ? await browser.newPage() : null;
      if (oldTab) {
        await oldTab.setViewport({ width, height, deviceScaleFactor: 1 });
        watchConsole(oldTab);
        await openGame(oldTab, deployed.url);
        await oldTab.evaluate(() => navigator.serviceWorker.addEventListener('controllerchange', () => { window.handedOver = true; }));
        await page.bringToFront(); // a tab behind others draws no frames in Chromium
      }

      deploy(pictures, 2002);
      deployed.noStore = null;
      if (!whole) {
        const [served] = readdirSync(join(live, 'pictures')).filter((file) => file.startsWith(shownBack.replace('.jpg', '.')));
        deployed.missing = new RegExp(`/pictures/${served.replaceAll('.', '\\.')}$`);
      }
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
      const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
      assert.ok(near(await cardPixel(), newLook), `the new picture shows (${await cardPixel()} against ${newLook})`);
      assert.equal(await page.evaluate(() => window.murvane.carriedAsStarted()), true);
      const onlyNewCache = (old) => page.waitForFunction(async (old) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] !== old;
      }, { timeout: 30000 }, old);
      if (whole) {
        // The new build's worker takes over; the old build's cache stays while
        // its tab is open, and that tab turns a card whose picture only the old
        // build has.
        await oldTab.waitForFunction(() => window.handedOver, { timeout: 30000, polling: 100 });
        assert.equal((await cacheNames()).length, 2);
        await oldTab.bringToFront();
        const [cx, cy, cw, ch] = controlIn(await frameOf(oldTab), 'Image1(3)').box;
        const faceDown = await pixelAt(oldTab, cx + cw / 2, cy + ch / 2);
        await click(oldTab, 'Image1(3)');
        const face = controlIn(await frameOf(oldTab), 'Image1(3)').picture;
        const servedFace = await oldTab.evaluate((file) => murvaneUrl('pictures/' + file), face);
        assert.ok(!/^back-/.test(face), 'the card turned');
        assert.ok(!existsSync(join(live, servedFace)), `${servedFace} is the old build's alone`);
        assert.equal(await oldTab.evaluate((url) => fetch(url).then((response) => response.status), servedFace), 200,
          `the old tab is given ${servedFace}`);
        for (let tries = 0; near(await pixelAt(oldTab, cx + cw / 2, cy + ch / 2), faceDown); ++tries) {
          assert.ok(tries < 50, `the old tab shows ${face}`);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.equal(await oldTab.$eval('#failed', (screen) => screen.hidden), true);
        await oldTab.close();
        await page.bringToFront();
        // With the old tab closed, the next start leaves the new build alone.
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
        await onlyNewCache(oldCache);
      } else {
        // The new build's worker asked for the missing picture and gave up.
        for (let tries = 0; ![...deployed.asked].some(([path]) => deployed.missing.test(path)); ++tries) {
          assert.ok(tries < 300, 'the new build was tried');
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        await page.waitForFunction(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          return !registration.installing && !registration.waiting;
        }, { timeout: 30000 });
        assert.deepEqual(await cacheNames(), [oldCache], 'the build before stays, alone');
      }

      await deployed.close();
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
      assert.ok(near(await cardPixel(), whole ? newLook : oldLook), `offline, the ${whole ? 'new' : 'old'} build`);
      const back = controlIn(await frameOf(page), 'Image1(3)').picture;
      await click(page, 'Image1(3)');
      assert.notEqual(controlIn(await frameOf(page), 'Image1(3)').picture, back, 'the card turned face up');
    } finally {
      await page.close();
      await deployed.close();
      rmSync(scratch, { recursive: true, force: true });
      // The page of the new build asked for the very file of the picture its pack
      // carried, which the server did not have (it keeps the pack's meanwhile):
      // that answer was the one error this test meant.
      if (deployed.missing) {
        for (let i = consoleErrors.length - 1; i >= 0; --i) {
          const url = consoleErrors[i].split(' ').pop();
          if (/status of 404/.test(consoleErrors[i]) && URL.canParse(url) && deployed.missing.test(new URL(url).pathname)) consoleErrors.splice(i, 1);
        }
      }
    }
  });
}

// -- What a screen reader finds: the nodes the page lays over the canvas, named by
// the core in the browser's first language, and the live region.

// The browser's languages as a person set them, and every text the live region
// showed, empty ones left out, recorded as it changed.
function readerPage(languages) {
  return (async () => {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    watchConsole(page);
    await page.evaluateOnNewDocument((chosen) => {
      Object.defineProperty(navigator, 'languages', { get: () => window.languagesNow ?? chosen });
      window.saidTexts = [];
      document.addEventListener('DOMContentLoaded', () => {
        const said = document.getElementById('said');
        // Every text put there, each change on its own (not the region as it
        // stands once they are over).
        new MutationObserver((records) => {
          for (const record of records) {
            const texts = record.type === 'characterData' ? [record.target.data] : [...record.addedNodes].map((n) => n.textContent);
            window.saidTexts.push(...texts.filter(Boolean));
          }
        }).observe(said, { childList: true, characterData: true, subtree: true });
      });
    }, languages);
    await openGame(page, server.url);
    return page;
  })();
}

// The page's accessibility tree as Chromium gives it to a screen reader: every node
// not ignored, with its role, name, properties and children.
async function axTree(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const shown = nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value, name: node.name?.value ?? '', node,
    property: (name) => node.properties?.find((p) => p.name === name)?.value.value,
    parentRole: () => byId.get(node.parentId)?.role?.value,
  }));
  return shown;
}

const arabicLetters = /[\u0600-\u06ff]/, latinLetters = /[A-Za-z]/;
// The layer follows the window once its frame is drawn: a moment after a change.
const settled = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
async function clickNode(page, member) {
  await page.$eval(`[data-member="${member}"]`, (node) => node.click());
  await settled(page);
}

test('a screen reader finds every control named in one language: buttons, three radio groups, the grid and the live region',
  { skip: firefox && 'the accessibility tree is read through Chromium\'s DevTools protocol' }, async () => {
  for (const [languages, replay, sets, other] of [[['en-GB', 'ar'], 'replay', 'card sets', arabicLetters],
    [['ar-EG', 'en'], 'اعادة اللعبة', 'مجموعات البطاقات', latinLetters]]) {
    const page = await readerPage(languages);
    const tree = await axTree(page);
    const ours = tree.filter((n) => ['button', 'radio', 'radiogroup', 'grid', 'row', 'gridcell'].includes(n.role) && n.name);
    for (const n of ours) assert.ok(!other.test(n.name), `${languages[0]}: ${n.role} "${n.name}" is in one language`);
    const named = (role, name) => tree.filter((n) => n.role === role && n.name === name);
    assert.equal(named('button', replay).length, 1, `${replay} is a button`);
    const groups = tree.filter((n) => n.role === 'radiogroup');
    assert.equal(groups.length, 3);
    assert.equal(groups[0].name, sets);
    const radios = tree.filter((n) => n.role === 'radio');
    assert.equal(radios.length, 26);
    assert.ok(radios.every((n) => n.parentRole() === 'radiogroup'));
    assert.equal(radios.filter((n) => n.property('checked') === 'true').length, 2, 'the set and the card back chosen');
    const grid = tree.filter((n) => n.role === 'grid');
    assert.equal(grid.length, 1);
    assert.equal(tree.filter((n) => n.role === 'row').length, 4);
    const cells = tree.filter((n) => n.role === 'gridcell');
    assert.equal(cells.length, 20);
    assert.ok(cells.every((n) => n.parentRole() === 'row'));
    assert.equal(tree.filter((n) => n.property('focused') && n.role !== 'RootWebArea').map((n) => n.name).join(), replay,
      'the focus is on Replay');
    assert.ok(tree.some((n) => n.property('live') === 'polite'), 'a live region');
    // Each node lies over what it stands for, and lets the pointer through.
    const frame = await frameOf(page);
    for (const name of ['Command1', 'Option7', 'Command4(3)', 'Image1(12)', 'Image3(5)']) {
      const [where, expected, under] = await page.evaluate((member, box) => {
        const node = document.querySelector(`[data-member="${member}"]`);
        const r = node.getBoundingClientRect();
        const e = window.murvane.screenBoxOf(box);
        return [[r.left, r.top, r.width, r.height], [e.left, e.top, e.width, e.height],
          document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).id];
      }, name, controlIn(frame, name).box);
      where.forEach((edge, i) => assert.ok(Math.abs(edge - expected[i]) < 0.5, `${name} lies over its control`));
      assert.equal(under, 'board', `the pointer goes through ${name} to the canvas`);
    }
    await page.close();
  }
});

test('a whole round played by the accessible nodes alone, each moment said once',
  { skip: firefox && 'the accessibility tree is read through Chromium\'s DevTools protocol' }, async () => {
  const page = await readerPage(['en-US']);
  await clickNode(page, 'Option2'); // diamonds and balls: a deal, said
  await clickNode(page, 'Image3(4)');
  await clickNode(page, 'Command4(4)');
  let tree = await axTree(page);
  const checked = tree.filter((n) => n.role === 'radio' && n.property('checked') === 'true').map((n) => n.name);
  assert.deepEqual(checked, ['diamonds and balls', 'blue colours', 'card back sunflower']);
  for (let n = 1; n <= 10; ++n) {
    await clickNode(page, `Image1(${n})`);
    assert.match(await page.$eval(`[data-member="Image1(${n})"]`, (node) => node.getAttribute('aria-label')),
      /^[a-z]+, (a red diamond|red diamonds)$/, 'the card turned says its face');
    await clickNode(page, `Image1(${n + 10})`);
    if (n < 10) await waitUntil(page, (frame) => !controlIn(frame, `Image1(${n})`), `pair ${n} is gone`);
  }
  await waitUntil(page, (frame) => controlIn(frame, 'Image12(3)'), 'the star shows');
  await settled(page);
  await page.waitForFunction(() => window.saidTexts.some((text) => text.includes('a star won')));
  const said = await page.evaluate(() => window.saidTexts);
  const count = (words) => said.filter((text) => text.includes(words)).length;
  assert.equal(count('new deal'), 2, said.join(' | ')); // the set chosen, and the round's end
  assert.equal(count('a pair found'), 10);
  for (const left of ['nine', 'eight', 'seven', 'six', 'five', 'four', 'three', 'two']) assert.equal(count(`${left} pairs left`), 1, left);
  assert.equal(count('one pair left'), 1);
  assert.equal(count('all pairs found, new deal, a star won, one star'), 1);
  assert.ok(said.every((text) => !arabicLetters.test(text)), 'all in English');
  tree = await axTree(page);
  assert.equal(tree.filter((n) => n.role === 'gridcell').length, 20, 'the board dealt again');
  assert.ok(tree.some((n) => n.role === 'radio' && n.name === 'diamonds and balls, one star'));
  // The region empties once it has said its words.
  await page.waitForFunction(() => document.getElementById('said').textContent === '', { timeout: 5000 });
  await page.close();
});

// Orca says the window by the page's title as the page loads, in the voice of the
// game's language: an English one would spell the Arabic title letter by letter.
test('the tab is titled in the game\'s language', async () => {
  for (const [languages, title] of [[['en-US'], 'Murvane by Mr Orvessin'], [['ar-EG'], null]]) {
    const page = await readerPage(languages);
    await settled(page);
    const shown = await page.evaluate(() => document.title);
    if (title) assert.equal(shown, title);
    else assert.match(shown, /^مورفان — /, 'the page\'s own title, Arabic as the page is');
    await page.close();
  }
});

test('the page\'s focus follows the keys and the card cursor, and a screen reader\'s focus moves the keys',
  { skip: firefox && 'the accessibility tree is read through Chromium\'s DevTools protocol' }, async () => {
  const page = await readerPage(['en']);
  const focusedMember = async () => {
    await settled(page);
    return page.evaluate(() => document.activeElement.dataset.member ?? document.activeElement.id);
  };
  assert.equal(await focusedMember(), 'Command1');
  await page.keyboard.press('Tab');
  assert.equal(await focusedMember(), 'Option1');
  await page.keyboard.press('F6');
  const cursor = (await frameOf(page)).controls.find((c) => c.cursor).name;
  assert.equal(await focusedMember(), cursor);
  await page.keyboard.press('ArrowDown');
  const below = (await frameOf(page)).controls.find((c) => c.cursor).name;
  assert.notEqual(below, cursor);
  assert.equal(await focusedMember(), below);
  await settled(page);
  let tree = await axTree(page);
  assert.match(tree.find((n) => n.property('focused') && n.role !== 'RootWebArea').name, /^card six, face down$/);
  await page.keyboard.press('Space'); // turns the card, said as on the desktop
  await page.waitForFunction(() => window.saidTexts.length > 0);
  assert.match((await page.evaluate(() => window.saidTexts)).at(-1), /^[a-z]+, /);
  // A screen reader puts the focus on an option: the keys act there now.
  await page.$eval('[data-member="Option4"]', (node) => node.focus());
  assert.equal((await frameOf(page)).controls.find((c) => c.focus)?.name, 'Option4');
  await settled(page);
  await page.keyboard.press('m');
  await page.waitForFunction(() => window.saidTexts.at(-1) === 'sound off');
  // The browser's languages changed: the game is told in the new first one.
  await page.evaluate(() => { window.languagesNow = ['ar']; window.dispatchEvent(new Event('languagechange')); });
  await settled(page);
  assert.equal(await page.$eval('[data-member="Command1"]', (node) => node.getAttribute('aria-label')), 'اعادة اللعبة');
  await page.keyboard.press('m');
  await page.waitForFunction(() => window.saidTexts.at(-1) === 'الصوت مسموع');
  // After Exit nothing of the game is left to find.
  await clickNode(page, 'Command3');
  await page.waitForSelector('#closed:not([hidden])');
  tree = await axTree(page);
  assert.equal(tree.filter((n) => ['gridcell', 'radio'].includes(n.role)).length, 0);
  // Played again, it is all there again.
  await page.click('#again');
  await page.waitForFunction(() => document.querySelectorAll('#access:not([hidden]) [role="gridcell"]').length === 20);
  await page.close();
});

// A pair found at the card cursor leaves the board: the focus goes from the card
// that left straight to the card the cursor moves to, never back to the page in
// between, so that a screen reader says where the cursor is now.
test('when the card under the cursor leaves, the focus goes straight to the next card', async () => {
  const page = await readerPage(['en']);
  await page.evaluate(() => {
    window.focusTrail = [];
    const layer = document.getElementById('access');
    layer.addEventListener('focusin', (event) => window.focusTrail.push(['in', event.target.dataset.member]));
    layer.addEventListener('focusout', (event) => window.focusTrail.push(['out', event.target.dataset.member, event.relatedTarget?.dataset?.member ?? null]));
  });
  await page.keyboard.press('F6');
  for (const card of ['Image1(1)', 'Image1(11)']) {
    await page.$eval(`[data-member="${card}"]`, (node) => node.focus());
    await settled(page);
    await page.keyboard.press(' ');
  }
  await page.waitForFunction(() => window.saidTexts.some((words) => words.includes('pairs left')), { timeout: 5000 });
  await settled(page);
  const cursor = (await frameOf(page)).controls.find((c) => c.cursor)?.name;
  assert.ok(cursor && !['Image1(1)', 'Image1(11)'].includes(cursor), `the cursor moved on (${cursor})`);
  const trail = await page.evaluate(() => window.focusTrail);
  const leaving = trail.findIndex(([kind, member]) => kind === 'out' && member === 'Image1(11)');
  assert.ok(leaving >= 0, JSON.stringify(trail));
  assert.deepEqual(trail.slice(leaving), [['out', 'Image1(11)', cursor], ['in', cursor]],
    'the focus went straight from the card that left to the cursor\'s card');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.member), cursor);
  await page.close();
});

test('upright on a phone, each node lies over its part of the window', async () => {
  const page = await newGamePage(phone);
  const frame = await frameOf(page);
  for (const name of ['Image1(1)', 'Image1(20)', 'Option1', 'Option10', 'Image3(0)', 'Command4(5)', 'Command3']) {
    const [where, expected] = await page.evaluate((member, box) => {
      const r = document.querySelector(`[data-member="${member}"]`).getBoundingClientRect();
      const e = window.murvane.screenBoxOf(box);
      return [[r.left, r.top, r.width, r.height], [e.left, e.top, e.width, e.height]];
    }, name, controlIn(frame, name).box);
    where.forEach((edge, i) => assert.ok(Math.abs(edge - expected[i]) < 0.5, `${name} lies over its control: ${where} ${expected}`));
  }
  // A tap still plays the canvas beneath.
  const card = await page.$eval('[data-member="Image1(3)"]', (node) => { const r = node.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
  await page.touchscreen.tap(...card);
  await settled(page);
  assert.match(await page.$eval('[data-member="Image1(3)"]', (node) => node.getAttribute('aria-label')), /^(ثلاثة|three), /);
  await page.close();
});

test('the console shows no error', () => {
  assert.deepEqual(consoleErrors, []);
});
