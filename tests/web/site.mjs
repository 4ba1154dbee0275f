// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests and the benchmark share: a static server for the built
// site on loopback, and headless Chromium or Firefox from Debian.
import http from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.gif': 'image/gif', '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8', '.md': 'text/markdown; charset=utf-8',
};

// What a static host compresses when the browser accepts it (as nginx's and
// GitHub Pages' defaults do): text and WebAssembly, not pictures, faces or sounds.
const compressed = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.txt', '.md']);

// Serves `root` (then `extraRoot`, when given) on 127.0.0.1 at a free port, as
// Python's http.server and a bare nginx do: with the file's date as Last-Modified,
// no Cache-Control (so browsers keep a file they got for a tenth of its age), and
// "304 Not Modified" to a request whose If-Modified-Since is not older than it.
// With `compress`, it gzips what a static host would. close() ends every open
// connection, as if the network went away. Every path
// asked for is counted in `asked`; the paths `missing` matches (a pattern, when
// set) are answered "404 Not Found", as if the file were not there, and those
// `noStore` matches are sent with "Cache-Control: no-store" (no HTTP cache keeps them).
export async function serve(root, extraRoot, { compress = false } = {}) {
  const sockets = new Set();
  const site = { asked: new Map(), missing: null, noStore: null };
  const server = http.createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    site.asked.set(path, (site.asked.get(path) ?? 0) + 1);
    if (site.missing?.test(path)) return response.writeHead(404).end();
    if (path.endsWith('/')) path += 'index.html';
    let file = join(root, normalize(path));
    try {
      const body = await readFile(file).catch((error) => {
        if (!extraRoot) throw error;
        file = join(extraRoot, normalize(path));
        return readFile(file);
      });
      const modified = new Date(Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (since >= modified.getTime()) return response.writeHead(304).end();
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString(),
        ...(site.noStore?.test(path) ? { 'Cache-Control': 'no-store' } : {}),
      };
      if (compress && compressed.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
        response.end(gzipSync(body, { level: 6 }));
      } else {
        response.writeHead(200, headers);
        response.end(body);
      }
    } catch {
      response.writeHead(404).end();
    }
  });
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(site, {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.close(resolve); for (const socket of sockets) socket.destroy(); }),
  });
}

// The browser the tests drive: Chromium, or Firefox ESR when MURVANE_BROWSER is
// "firefox" (driven through WebDriver BiDi, as puppeteer drives Firefox).
export const browserName = process.env.MURVANE_BROWSER === 'firefox' ? 'firefox' : 'chromium';

// The flags keep Chromium from reaching for any network but loopback.
export function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), 'murvane-chromium-')),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Firefox ESR from Debian, headless, kept from every network but loopback: no
// updates, no telemetry, no safe-browsing lists, no captive portal check.
export function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), 'murvane-firefox-')),
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'toolkit.telemetry.enabled': false,
      // Touch events for the emulated touch screen.
      'dom.w3c_touch_events.enabled': 1,
    },
  });
}

export const launchBrowser = () => (browserName === 'firefox' ? launchFirefox() : launchChromium());

// Opens the game and waits for its first frame on the screen.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
}
