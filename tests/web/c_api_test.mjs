// SPDX-License-Identifier: GPL-3.0-or-later
// The page's C functions as the page reaches them (web/core_api.js, the module
// built for Node): nothing happens before the start; a time the clock cannot
// take is refused or cut to a second, never an abort or a long wait; a key name
// of any length is answered; the end of the window is told once.
// usage: node c_api_test.mjs MODULE.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const createMurvane = createRequire(import.meta.url)(resolve(process.argv[2]));

async function started() {
  const module = await createMurvane();
  const core = module.murvaneCore();
  assert.equal(core.start(), 0);
  return { module, core };
}

const frameOf = (core) => JSON.parse(core.frame());

function clickControl(core, name) {
  const control = frameOf(core).controls.find((each) => each.name === name);
  assert.ok(control, `${name} is shown`);
  const [left, top, width, height] = control.box;
  core.pressAt(left + width / 2, top + height / 2);
  core.releaseAt(left + width / 2, top + height / 2);
}

test('before the start every function does nothing and answers 0 or nothing', async () => {
  const core = (await createMurvane()).murvaneCore();
  assert.equal(core.key('tab'), 0);
  assert.equal(core.clickableAt(100, 100), 0);
  assert.equal(core.takeChange(), 0);
  assert.equal(core.pending(), 0);
  for (const call of ['frame', 'takeSounds', 'takeMoments', 'soundFiles']) assert.equal(core[call](), '', call);
  core.pressAt(100, 100);
  core.dragTo(120, 120);
  core.releaseAt(120, 120);
  core.cancelPress();
  core.advance(1000);
  assert.equal(core.nextDeadline(), -1, 'no tick will come');
  assert.equal(core.start(), 0);
  assert.equal(frameOf(core).state, 'running');
  assert.equal(core.key('tab'), 1);
});

test('a time the clock cannot take moves it by at most a second, or not at all', async () => {
  const { core } = await started();
  for (const time of [Infinity, -Infinity, NaN, 1e19, 9.3e18, 2 ** 63, 1e12, 1e9, -1, -1e19, 0, 5e-324, 0.4, 0.6]) {
    core.advance(time);
    assert.equal(frameOf(core).state, 'running', `after advance(${time})`);
  }
  assert.equal(core.key('tab'), 1);
  core.takeChange();
  // The window's own timers still run on a clock moved in parts of a millisecond.
  for (let i = 0; i < 600; ++i) core.advance(16.7);
  assert.equal(frameOf(core).state, 'running');
});

test('a key name of any length is answered, and the module goes on', async () => {
  const { module, core } = await started();
  for (const name of ['tab'.padEnd(17, ' '), 'x'.repeat(17), 'ت'.repeat(20), 'a'.repeat(65536), 'b'.repeat(70000),
    'c'.repeat(1 << 20), '', 'TAB', null, undefined, 42]) {
    assert.equal(core.key(name), 0, `key(${typeof name === 'string' ? `${name.length} characters` : name})`);
    assert.equal(core.key('tab'), 1, 'a key after it');
  }
  // C reads no further than a key name's length, whatever reaches it.
  const raw = module.cwrap('murvane_key', 'number', ['string']);
  assert.equal(raw('tab'.padEnd(4000, 'x')), 0);
  assert.equal(raw('backtab'), 1);
  assert.equal(frameOf(core).state, 'running');
});

test('the change is true once after each change, and once when the window ends', async () => {
  const { core } = await started();
  assert.equal(core.takeChange(), 1);
  assert.equal(core.takeChange(), 0);
  core.key('tab');
  assert.equal(core.takeChange(), 1);
  assert.equal(core.takeChange(), 0);
  clickControl(core, 'Command3'); // Exit
  assert.equal(frameOf(core).state, 'unloaded');
  assert.equal(core.takeChange(), 1);
  for (let i = 0; i < 3; ++i) assert.equal(core.takeChange(), 0);
  core.advance(1000);
  assert.equal(core.takeChange(), 0);
  assert.equal(core.nextDeadline(), -1, 'a window that ended has no tick to wake for');
});

// The page sends the time between its frames, parts of a millisecond and all: at
// 60 and 144 frames a second the one-second ticks fall on time, so a pair found
// just after a tick leaves at the next one, a second later, within one frame; and
// the page, sleeping until the deadline the core gives, wakes for every tick.
test('time sent in parts of a millisecond keeps the ticks on time, and the deadline tells when they fall', async () => {
  for (const rate of [60, 144, 50, 30, 7]) {
    const { core } = await started();
    const frame = 1000 / rate;
    let sent = 0;
    const gone = [];
    const step = () => {
      const due = core.nextDeadline();
      assert.ok(due >= 0 && due <= 1000, `${rate} Hz: the one-second tick is always due, ${due} ms away`);
      core.advance(frame);
      sent += frame;
      const left = core.takeMoments().split('\n').filter(Boolean).map((line) => JSON.parse(line)).some((m) => m.kind === 'gone');
      if (left) gone.push(sent);
      // Whether this frame brought a tick, as the deadline said (unless the frame
      // ends just on it, where rounding decides).
      if (Math.abs(due - frame) > 1e-6 && left) assert.ok(due < frame, `${rate} Hz: a pair left before its deadline, at ${sent} ms`);
    };
    while (sent < 1010) step();
    clickControl(core, 'Image1(1)');
    clickControl(core, 'Image1(11)');
    assert.match(core.takeMoments(), /"kind":"pair"/, `${rate} Hz: the pair shows`);
    const clicked = sent;
    while (gone.length === 0 && sent < 5000) step();
    assert.equal(gone.length, 1, `${rate} Hz: the pair leaves`);
    assert.ok(gone[0] > 2000 - 1e-6 && gone[0] < 2000 + frame + 1e-6,
      `${rate} Hz: clicked at ${clicked.toFixed(2)} ms, the pair left at ${gone[0].toFixed(2)} ms, not on the tick at 2000 ms`);
  }
});

// The page, woken for a tick, takes the sounds and moments only when there are some.
test('pending tells whether there are sounds or moments to take', async () => {
  const { core } = await started();
  assert.equal(core.pending(), 0, 'nothing has happened');
  for (let i = 0; i < 3; ++i) {
    core.advance(1000);
    assert.equal(core.pending(), 0, 'an idle tick leaves nothing to take');
  }
  clickControl(core, 'Image1(4)');
  assert.equal(core.pending(), 1, 'a card turned');
  assert.match(core.takeSounds(), /^say /);
  assert.equal(core.pending(), 1, 'its moment is still to take');
  assert.match(core.takeMoments(), /"kind":"card"/);
  assert.equal(core.pending(), 0);
  clickControl(core, 'Image1(14)');
  core.takeSounds();
  core.takeMoments();
  core.advance(1000);
  assert.equal(core.pending(), 1, 'the tick that takes the pair off leaves its whoosh and moment');
  assert.match(core.takeMoments(), /"kind":"gone"/);
});

test('the deadline counts what the clock has not yet taken', async () => {
  const { core } = await started();
  // Timer1's single tick at 400 ms comes first, then Timer2's every second.
  for (const [advance, deadline] of [[0, 400], [0.25, 399.75], [0.5, 399.25], [300.125, 99.125],
    [99.125, 600], [599.5, 0.5], [0.5, 1000], [1000, 1000], [1e9, 1000]]) {
    if (advance) core.advance(advance);
    assert.ok(Math.abs(core.nextDeadline() - deadline) < 1e-9, `after ${advance}: ${core.nextDeadline()}, not ${deadline}`);
  }
});
