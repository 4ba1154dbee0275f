import { readFileSync, writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import { launchChromium, openGame, serve } from './site.mjs';
const [site, desktopPng, out, ...keys] = process.argv.slice(2);
const server = await serve(site);
const browser = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
await openGame(page, server.url);
await page.focus('#board');
for (const k of keys) { await page.keyboard.press(k); await new Promise((r) => setTimeout(r, 100)); }
await new Promise((r) => setTimeout(r, 300));
const frame = await page.evaluate(() => window.murvane.frame());
const texts = frame.steps.filter((s) => 'text' in s).map((s) => s.box);
const inText = (x, y) => texts.some(([bx, by, bw, bh]) => x >= bx - 3 && x < bx + bw + 3 && y >= by - 3 && y < by + bh + 3);
const shot = await (await page.$('#board')).screenshot({ type: 'png' });
writeFileSync(out + '-web.png', shot);
const web = PNG.sync.read(shot), desk = PNG.sync.read(readFileSync(desktopPng));
const diff = new PNG({ width: web.width, height: web.height });
let n = 0; var outside = 0;
for (let i = 0; i < web.data.length; i += 4) {
  const far = [0, 1, 2].some((c) => Math.abs(web.data[i + c] - desk.data[i + c]) > 48);
  if (far) n++;
  if (far && !inText((i/4) % web.width, Math.floor(i/4/web.width))) { outside = (outside||0) + 1; }
  for (let c = 0; c < 3; c++) diff.data[i + c] = far ? 255 : desk.data[i + c] / 3;
  diff.data[i + 3] = 255;
}
writeFileSync(out + '-diff.png', PNG.sync.write(diff));
console.log('outside text', outside, n, (n / (web.width * web.height) * 100).toFixed(2) + '%');
await browser.close(); await server.close();
