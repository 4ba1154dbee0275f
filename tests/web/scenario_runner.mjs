// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one scenario script through a driver started by Node and checks what it
// printed, by the rules of tests/scenario_runner.cpp:
//   #= LINE        the next line the driver must print on standard output
//   #exit N        the exit status it must end with (0 when not given)
//   #stderr TEXT   text its standard error must contain
//   #include FILE  the lines of FILE, beside the script, stand here in its place
//                  (commands and expectations alike); it includes nothing further
// usage: node scenario_runner.mjs NODE DRIVER.js SCRIPT
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

const [node, driver, script] = process.argv.slice(2);
if (!script) {
  console.error('usage: scenario_runner.mjs NODE DRIVER.js SCRIPT');
  process.exit(2);
}

// The script with its includes spliced in, as the driver is to read it.
const lines = [];
for (const line of readFileSync(script, 'utf8').split('\n')) {
  if (!line.startsWith('#include ')) {
    lines.push(line);
    continue;
  }
  const included = join(dirname(resolve(script)), line.slice(9).trim());
  let text;
  try {
    text = readFileSync(included, 'utf8');
  } catch {
    console.error(`cannot read the included file ${included}`);
    process.exit(1);
  }
  lines.push(...text.replace(/\n$/, '').split('\n'));
}

const expectedOut = [], expectedErr = [];
let expectedStatus = 0;
for (const line of lines) {
  if (line.startsWith('#=')) expectedOut.push(line.length > 3 ? line.slice(3) : '');
  else if (line.startsWith('#exit ')) expectedStatus = parseInt(line.slice(6), 10) || 0;
  else if (line.startsWith('#stderr ')) expectedErr.push(line.slice(8));
}

// Scripts run in a scratch folder, as the desktop runner does.
const scratch = mkdtempSync(join(tmpdir(), 'murvane-scenario-'));
const expanded = join(scratch, 'script');
writeFileSync(expanded, lines.join('\n'));
const run = spawnSync(node, [resolve(driver), expanded], {
  cwd: scratch, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'],
});
rmSync(scratch, { recursive: true, force: true });
const status = run.status ?? 128;
const out = run.stdout.split('\n');
if (out.at(-1) === '') out.pop();

let ok = true;
if (status !== expectedStatus) {
  console.error(`exit status ${status}, expected ${expectedStatus}`);
  ok = false;
}
for (let i = 0; i < Math.max(out.length, expectedOut.length); ++i) {
  const got = i < out.length ? out[i] : '(nothing)';
  const want = i < expectedOut.length ? expectedOut[i] : '(nothing)';
  if (got !== want) {
    console.error(`line ${i + 1}: printed "${got}", expected "${want}"`);
    ok = false;
  }
}
for (const text of expectedErr) {
  if (!run.stderr.includes(text)) {
    console.error(`standard error lacks "${text}"; it was:\n${run.stderr}`);
    ok = false;
  }
}
process.exit(ok ? 0 : 1);
