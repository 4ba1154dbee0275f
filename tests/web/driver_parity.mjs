// SPDX-License-Identifier: GPL-3.0-or-later
// Every scenario script that needs no drawing, through the desktop driver and the
// Node driver: both must print the very same standard output, standard error and
// exit status, byte for byte.
// usage: node driver_parity.mjs NODE DRIVER.js DESKTOP_DRIVER SCENARIO_FOLDER
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [node, driver, desktop, folder] = process.argv.slice(2);
if (!existsSync(desktop)) {
  console.log(`skipped: no desktop driver at ${desktop} (scripts/test builds it first)`);
  process.exit(0);
}

function run(command, args) {
  const scratch = mkdtempSync(join(tmpdir(), 'murvane-parity-'));
  const result = spawnSync(command, args, {
    cwd: scratch, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
  rmSync(scratch, { recursive: true, force: true });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

let compared = 0, differing = 0;
for (const name of readdirSync(folder).filter((file) => file.endsWith('.script')).sort()) {
  const script = resolve(folder, name);
  if (/^[ \t]*(shot|save)[ \t]/m.test(readFileSync(script, 'utf8'))) continue;
  const expected = run(resolve(desktop), [script]);
  const got = run(node, [resolve(driver), script]);
  ++compared;
  for (const part of ['status', 'stdout', 'stderr']) {
    if (got[part] !== expected[part]) {
      ++differing;
      console.error(`${name}: ${part} differs\n  desktop: ${JSON.stringify(expected[part])}\n  node:    ${JSON.stringify(got[part])}`);
    }
  }
}
console.log(`${compared} scripts compared, ${differing} differences`);
process.exit(differing === 0 && compared > 0 ? 0 : 1);
