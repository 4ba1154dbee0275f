// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests and the benchmark share: a static server for the built
// site on loopback, and headless Chromium from Debian.
import http from 'node:http';
import { readFile } from 'node:fs/promises';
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

// Serves `root` (then `extraRoot`, when given) on 127.0.0.1 at a free port,
// with `compress` gzipping what a static host would; close() ends every open
// connection, as if the network went away.
export async function serve(root, extraRoot, { compress = false } = {}) {
  const sockets = new Set();
  const server = http.createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    let file = join(root, normalize(path));
    try {
      const body = await readFile(file).catch((error) => {
        if (!extraRoot) throw error;
        file = join(extraRoot, normalize(path));
        return readFile(file);
      });
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream' };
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
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.close(resolve); for (const socket of sockets) socket.destroy(); }),
  };
}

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

// Opens the game and waits for its first frame on the screen.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
}
