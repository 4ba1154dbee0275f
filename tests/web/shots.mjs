// SPDX-License-Identifier: GPL-3.0-or-later
// Shots of the page for the README: phones and a tablet held upright, the tablet
// turned, each with a card face up, as JPEG files named web-WxH-Rx.jpg.
// usage: node shots.mjs SITE_FOLDER OUT_FOLDER
import { join } from 'node:path';
import { launchChromium, openGame, serve } from './site.mjs';

const [site, out] = process.argv.slice(2);
const screens = [[360, 740, 3], [390, 844, 3], [768, 1024, 2], [1024, 768, 2]];
const server = await serve(site);
const browser = await launchChromium();
try {
  for (const [width, height, ratio] of screens) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    await openGame(page, server.url);
    const card = await page.evaluate(() => {
      const box = window.murvane.screenBoxOf(window.murvane.frame().controls.find((c) => c.name === 'Image1(4)').box);
      return [box.left + box.width / 2, box.top + box.height / 2];
    });
    await page.touchscreen.tap(...card);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const file = join(out, `web-${width}x${height}-${ratio}x.jpg`);
    await page.screenshot({ path: file, type: 'jpeg', quality: 72 });
    console.log(file, await page.evaluate(() => window.murvane.arrangement()));
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
