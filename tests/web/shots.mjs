// SPDX-License-Identifier: GPL-3.0-or-later
// Shots of the page for the README: phones and a tablet held upright, the tablet
// turned, each with a card face up (on the first phone after a round won, its
// star beside the set), as JPEG files named web-WxH-Rx.jpg.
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
    const tap = async (name) => page.touchscreen.tap(...await page.evaluate((name) => {
      const box = window.murvane.screenBoxOf(window.murvane.frame().controls.find((c) => c.name === name).box);
      return [box.left + box.width / 2, box.top + box.height / 2];
    }, name));
    if (width === screens[0][0]) {
      // The first deal's pairs are cards n and n + 10; each leaves at the next tick.
      for (let n = 1; n <= 10; ++n) {
        await tap(`Image1(${n})`);
        await tap(`Image1(${n + 10})`);
        if (n < 10) await page.waitForFunction((name) => !window.murvane.frame().controls.some((c) => c.name === name), {}, `Image1(${n})`);
      }
      // The last pair deals the board again, and the set wins its star.
      await page.waitForFunction(() => window.murvane.frame().controls.some((c) => c.name === 'Image12(0)'));
    }
    await tap('Image1(4)');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const file = join(out, `web-${width}x${height}-${ratio}x.jpg`);
    await page.screenshot({ path: file, type: 'jpeg', quality: 60 });
    console.log(file, await page.evaluate(() => window.murvane.arrangement()));
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
