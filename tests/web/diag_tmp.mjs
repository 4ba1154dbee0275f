import { launchChromium, serve } from './site.mjs';
const site = process.argv[2], path = process.argv[3] || 'index.html';
const server = await serve(site, '/work/main/bench/web');
const browser = await launchChromium();
const rows = [];
for (let i = 0; i < Number(process.env.RUNS || 5); ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
  await page.goto(server.url + path);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  rows.push(await page.evaluate(() => {
    const out = {};
    const n = performance.getEntriesByType('navigation')[0];
    out['nav responseEnd'] = n.responseEnd;
    for (const e of performance.getEntriesByType('resource')) if (/pack|back-2|background/.test(e.name)) { out['req ' + e.name.replace(/.*\//, '')] = e.requestStart; out['end ' + e.name.replace(/.*\//, '')] = e.responseEnd; }
    for (const e of performance.getEntriesByType('mark')) out[e.name] = e.startTime;
    return out;
  }));
  await context.close();
}
for (const k of Object.keys(rows[0])) console.log(k.padEnd(24), rows.map(r => Math.round(r[k])).join(' '));
await browser.close(); await server.close();
