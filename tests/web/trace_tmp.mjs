import { launchChromium, serve } from './site.mjs';
import { readFileSync } from 'node:fs';
const server = await serve('/work/main/build-web', '/work/main/bench/web');
const browser = await launchChromium();
for (let i = 0; i < 2; ++i) {
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({ width: 954, height: 607, deviceScaleFactor: 1 });
await page.tracing.start({ path: '/tmp/diag/trace.json', categories: ['devtools.timeline', 'blink', 'v8', 'loading', 'disabled-by-default-devtools.timeline'] });
await page.goto(server.url + (process.argv[2] || 'index.html'));
await page.waitForSelector('body[data-ready="true"]');
await page.tracing.stop();
await context.close();
}
await browser.close(); await server.close();
const t = JSON.parse(readFileSync('/tmp/diag/trace.json'));
const events = t.traceEvents || t;
const nav = events.find(e => e.name === 'navigationStart' || e.name === 'NavigationStart' );
const start = nav ? nav.ts : Math.min(...events.filter(e=>e.ts).map(e => e.ts));
// main thread of renderer: find CrRendererMain tid
const meta = events.filter(e => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
const mains = new Set(meta.map(e => e.pid + ':' + e.tid));
const rows = events.filter(e => e.ph === 'X' && mains.has(e.pid + ':' + e.tid) && e.dur > 1000 && ['RunTask','ThreadControllerImpl::RunTask'].includes(e.name) === false)
  .map(e => [((e.ts - start) / 1000).toFixed(1), (e.dur / 1000).toFixed(1), e.name, JSON.stringify(e.args?.data?.url || e.args?.data?.functionName || e.args?.beginData?.url || '').slice(-40)]);
rows.sort((a, b) => a[0] - b[0]);
for (const r of rows) if (r[0] < 200 && r[0] > 55 && !/Loader|Sender|appendData/.test(r[2])) console.log(r.join('  '));
