// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, measured side by side in one run:
// - navigation to the first frame of the game, against a reference page that
//   draws the same background and twenty card pictures into a canvas of the same
//   size (medians of RUNS first visits each, in turn, each in a fresh profile
//   with nothing cached);
//   and to the moment the game takes input (its code compiled and started);
// - the bytes a first visit transfers, gzip-compressed (every file the service
//   worker keeps, which a first visit fetches; the page's own scripts, which
//   travel inside index.html, count as JavaScript);
// - the page's memory once the game plays: JavaScript heap plus the WebAssembly
//   memory;
// - the main thread's work while the game is left alone for ten seconds, against
//   the reference page, which draws once and then does nothing (IDLE_RUNS, 3);
// - a first visit on a slow device (the CPU slowed four times, a 1.6 Mbit/s
//   network 150 ms away), against the reference page, one after the other
//   (SLOW_RUNS, 5): first contentful paint as the browser reports it (the page's
//   own first-frame mark comes before its frame reaches the screen), the game
//   taking input (its code run and the taps made meanwhile played: what a tap does
//   shows from then on), and the bytes transferred before that; served as a
//   static host serves it, text and WebAssembly gzipped (and one visit without).
// usage: node web_bench.mjs SITE_FOLDER   (RUNS=N, default 11)
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium, serve } from '../../tests/web/site.mjs';

const site = process.argv[2];
const runs = Number(process.env.RUNS || 11);
const here = dirname(fileURLToPath(import.meta.url));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(site, here);
const browser = await launchChromium();

// One first visit in a fresh context: milliseconds from navigation start to the
// page's first-frame and playing marks, and what it holds in memory once playing.
async function firstVisit(path) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
  await page.goto(server.url + path);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  const [ms, playing] = await page.evaluate(() => ['murvane-first-frame', 'murvane-playing']
    .map((mark) => performance.getEntriesByName(mark)[0]?.startTime ?? 0));
  const metrics = await page.metrics();
  const wasm = await page.evaluate(() => (window.murvane ? window.murvane.wasmBytes() : 0));
  // The background and card pictures by the names the site serves them under.
  const card = await page.evaluate(() => {
    if (!window.murvane) return null; // the reference page
    const frame = window.murvane.frame();
    const background = frame.steps.find((step) => step.naturalSize).picture;
    const back = frame.controls.find((c) => c.name === 'Image1(1)').picture;
    return [background, back].map((file) => murvaneUrl('pictures/' + file));
  });
  await context.close();
  return { ms, playing, heap: metrics.JSHeapUsedSize, wasm, card };
}

// The first visit warms the server's and the system's file caches, and tells
// which card picture the reference draws.
const { card } = await firstVisit('index.html');
const game = [], reference = [];
for (let i = 0; i < runs; ++i) {
  game.push(await firstVisit('index.html'));
  reference.push(await firstVisit(`reference.html?background=${card[0]}&card=${card[1]}`));
}

// The main thread's work over ten seconds of a page left alone, after it has
// settled (its first frame drawn, the sounds fetched): Chromium's own totals of
// task and script time.
async function idleWork(path) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
  await page.goto(server.url + path);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const before = await page.metrics();
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const after = await page.metrics();
  await context.close();
  return { task: (after.TaskDuration - before.TaskDuration) * 1000, script: (after.ScriptDuration - before.ScriptDuration) * 1000 };
}
const idleRuns = Number(process.env.IDLE_RUNS || 3);
const idleGame = [], idleReference = [];
for (let i = 0; i < idleRuns; ++i) {
  idleGame.push(await idleWork('index.html'));
  idleReference.push(await idleWork(`reference.html?background=${card[0]}&card=${card[1]}`));
}

// A first visit on a slow device: what the browser painted first, when the game
// took input, and the bytes that came before.
// The site served as a static host serves it, text and WebAssembly gzipped.
const compressing = await serve(site, here, { compress: true });
async function slowVisit(host, path) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
  });
  await page.goto(host.url + path);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  const visit = await page.evaluate(() => {
    const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
    const paint = mark('first-contentful-paint');
    const input = mark('murvane-playing');
    const navigation = performance.getEntriesByType('navigation')[0];
    let bytes = navigation.transferSize;
    let all = navigation.transferSize;
    for (const entry of performance.getEntriesByType('resource')) {
      all += entry.transferSize;
      if (input !== null && entry.responseEnd <= input) bytes += entry.transferSize;
    }
    return { paint, mark: mark('murvane-first-frame'), input, bytes, all };
  });
  await context.close();
  return visit;
}
const slowRuns = Number(process.env.SLOW_RUNS || 5);
const slowGame = [], slowReference = [];
for (let i = 0; i < slowRuns; ++i) {
  slowGame.push(await slowVisit(compressing, 'index.html'));
  slowReference.push(await slowVisit(compressing, `reference.html?background=${card[0]}&card=${card[1]}`));
}
const plainGame = await slowVisit(server, 'index.html');
await compressing.close();
await browser.close();
await server.close();

// The files a first visit fetches: those the service worker keeps.
const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
const files = [...worker.matchAll(/^\s+'([^']+)',$/gm)].map((m) => m[1]).map((f) => (f === './' ? 'index.html' : f));
const gzip = (file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length;
let code = 0, all = 0;
for (const file of new Set(files)) {
  const bytes = gzip(file);
  all += bytes;
  if (/\.(wasm|js)$/.test(file)) code += bytes;
}
all += gzip('service-worker.js');
code += gzip('service-worker.js');
// The page's own scripts travel inside index.html: they count as JavaScript too.
const page = readFileSync(join(site, 'index.html'), 'utf8');
for (const [, script] of page.matchAll(/<script>([\s\S]*?)<\/script>/g)) code += gzipSync(script, { level: 9 }).length;

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const gameMs = median(game.map((r) => r.ms)), referenceMs = median(reference.map((r) => r.ms));
const heap = median(game.map((r) => r.heap)), wasm = median(game.map((r) => r.wasm));
const referenceHeap = median(reference.map((r) => r.heap));
const playingMs = median(game.map((r) => r.playing));
// Each game visit beside the reference visit that follows it: the two share the
// machine's state of the moment, so the median of these ratios drifts less.
const pairedRatio = median(game.map((r, i) => r.ms / reference[i].ms));
console.log(`navigation to first frame (median of ${runs}): game ${gameMs.toFixed(1)} ms, reference ${referenceMs.toFixed(1)} ms, ratio ${(gameMs / referenceMs).toFixed(2)}, median of paired ratios ${pairedRatio.toFixed(2)} (goal <= 1.5)`);
console.log(`navigation to the game taking input (median of ${runs}): ${playingMs.toFixed(1)} ms`);
console.log(`first visit, gzip: wasm and JavaScript ${kb(code)} (goal <= 250 KB), everything ${mb(all)} in ${files.length} files (goal <= 2 MB)`);
console.log(`memory once playing: JavaScript heap ${mb(heap)} + WebAssembly ${mb(wasm)} = ${mb(heap + wasm)} (reference page heap ${mb(referenceHeap)})`);

const idleTask = median(idleGame.map((r) => r.task)), idleScript = median(idleGame.map((r) => r.script));
const idleReferenceTask = median(idleReference.map((r) => r.task));
console.log(`main thread while idle for 10 s (median of ${idleRuns}): game ${idleTask.toFixed(1)} ms of tasks (${idleScript.toFixed(1)} ms script), ` +
  `reference ${idleReferenceTask.toFixed(1)} ms, ratio ${(idleTask / idleReferenceTask).toFixed(2)} (goal <= 2)`);
const slowPaint = median(slowGame.map((r) => r.paint)), slowReferencePaint = median(slowReference.map((r) => r.paint));
const slowPaired = median(slowGame.map((r, i) => r.paint / slowReference[i].paint));
console.log(`slow device, first contentful paint (median of ${slowRuns}): game ${slowPaint.toFixed(0)} ms (its own mark ${median(slowGame.map((r) => r.mark)).toFixed(0)} ms), ` +
  `reference ${slowReferencePaint.toFixed(0)} ms, ratio ${(slowPaint / slowReferencePaint).toFixed(2)}, median of paired ratios ${slowPaired.toFixed(2)} (goal <= 1.5)`);
console.log(`slow device, the game taking input: ${median(slowGame.map((r) => r.input)).toFixed(0)} ms (goal <= 1500 ms); ` +
  `transferred before it ${kb(median(slowGame.map((r) => r.bytes)))} (goal <= 250 KB), in all ${kb(median(slowGame.map((r) => r.all)))}; reference ${kb(median(slowReference.map((r) => r.all)))}`);
console.log(`slow device, served with no compression (one visit): first contentful paint ${plainGame.paint.toFixed(0)} ms, ` +
  `input ${plainGame.input.toFixed(0)} ms, ${kb(plainGame.bytes)} before it`);
