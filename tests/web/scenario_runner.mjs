// Runs one scenario script through a driver started by Node and checks what it
// printed, by the rules of tests/scenario_runner.cpp:
//   #= LINE        the next line the driver must print on standard output
//   #exit N        the exit status it must end with (0 when not given)
//   #stderr TEXT   text its standard error must contain
// usage: node scenario_runner.mjs NODE DRIVER.js SCRIPT
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [node, driver, script] = process.argv.slice(2);
if (!script) {
  console.error('usage: scenario_runner.mjs NODE DRIVER.js SCRIPT');
  process.exit(2);
}

const expectedOut = [], expectedErr = [];
let expectedStatus = 0;
for (const line of readFileSync(script, 'utf8').split('\n')) {
  if (line.startsWith('#=')) expectedOut.push(line.length > 3 ? line.slice(3) : '');
  else if (line.startsWith('#exit ')) expectedStatus = parseInt(line.slice(6), 10) || 0;
  else if (line.startsWith('#stderr ')) expectedErr.push(line.slice(8));
}

// Scripts run in a scratch folder, as the desktop runner does.
const scratch = mkdtempSync(join(tmpdir(), 'murvane-scenario-'));
const run = spawnSync(node, [resolve(driver), resolve(script)], {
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
