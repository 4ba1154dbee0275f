// SPDX-License-Identifier: GPL-3.0-or-later
// The page's C functions as the page reaches them (web/core_api.js, the module
// built for Node): nothing happens before the start; a time the clock cannot
// take is refused or cut to a second, never an abort or a long wait; a key name
// of any length is answered; the end of the window is told once; what a screen
// reader finds and is told comes in one language, and a control is clicked by name.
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

// The page sleeps until the next tick that can change something: the start-up
// tick, then only a tick with a pair to take off. The ticks it slept through run
// when it moves the clock, on the times they would have had.
test('the page wakes only for a tick that can change something, and the ticks slept through keep their times', async () => {
  const { core } = await started();
  assert.equal(core.nextWake(), 400, 'the start-up tick');
  core.advance(400);
  assert.equal(core.nextWake(), -1, 'a tick with nothing to take off only counts');
  for (let i = 0; i < 5; ++i) core.advance(1000); // 5.4 s: ticks at 1 .. 5 s ran
  clickControl(core, 'Image1(3)');
  assert.equal(core.nextWake(), -1, 'one card turned: still nothing to take off');
  clickControl(core, 'Image1(13)');
  core.takeMoments();
  assert.ok(Math.abs(core.nextWake() - 600) < 1e-9, `a pair shown: the tick at 6 s, ${core.nextWake()} ms away`);
  assert.equal(core.nextWake(), core.nextDeadline());
  core.advance(599.5);
  assert.doesNotMatch(core.takeMoments(), /"kind":"gone"/);
  core.advance(0.5);
  assert.match(core.takeMoments(), /"kind":"gone"/, 'it leaves on its tick');
  assert.equal(core.nextWake(), -1, 'nothing left to take off');
});

// What a screen reader finds, as JSON, and what it is told since last asked.
const foundIn = (core, language) => JSON.parse(core.accessible(language));
const arabicLetters = /[\u0600-\u06ff]/, latinLetters = /[A-Za-z]/;

test('a screen reader finds every control in one language, by its role, the keys\' control focused', async () => {
  const { core } = await started();
  for (const [tag, language] of [['ar', 'ar'], ['ar-EG', 'ar'], ['ar_SA', 'ar'], ['en-GB', 'en'], ['fr', 'en'],
    ['arn', 'en'], ['', 'en'], ['ar'.padEnd(36, '-'), 'en'], [null, 'en']]) {
    const found = foundIn(core, tag);
    assert.equal(found.language, language, tag);
    const other = language === 'ar' ? latinLetters : arabicLetters;
    const names = [found.title, ...Object.values(found.groups), ...found.controls.map((control) => control.name)];
    for (const name of names) assert.ok(name && !other.test(name), `${tag}: "${name}" is in one language`);
    const of = (role, group) => found.controls.filter((c) => c.role === role && c.group === group);
    assert.deepEqual(of('button', undefined).map((c) => c.id), ['Command1', 'Command3']);
    for (const [group, members, checked] of [['sets', 10, ['Option1']], ['colours', 6, []], ['backs', 10, ['Image3(2)']]]) {
      assert.equal(of('radio', group).length, members, group);
      assert.deepEqual(of('radio', group).filter((c) => c.checked).map((c) => c.id), checked, group);
    }
    const cells = of('cell', 'board');
    assert.deepEqual(cells.map((c) => c.place), [...Array(20).keys()].map((i) => i + 1), 'the cards in reading order');
    assert.deepEqual(cells.map((c) => [c.row, c.column]), cells.map((c) => [Math.ceil(c.place / 5), (c.place - 1) % 5 + 1]));
    assert.ok(cells.every((c) => !c.faceUp));
    assert.deepEqual(found.controls.filter((c) => c.focused).map((c) => c.id), ['Command1']);
  }
});

test('a control clicked or given the keyboard by name, as a screen reader asks', async () => {
  const { core } = await started();
  const checked = (group) => foundIn(core, 'en').controls.filter((c) => c.group === group && c.checked).map((c) => c.id);
  const control = (id) => foundIn(core, 'en').controls.find((c) => c.id === id);
  for (const [id, group] of [['Image3(4)', 'backs'], ['Command4(2)', 'colours'], ['Option3', 'sets']]) {
    assert.equal(core.click(id), 1, id);
    assert.deepEqual(checked(group), [id], `${id} is chosen`);
  }
  assert.equal(core.click('Image1(6)'), 1);
  assert.equal(control('Image1(6)').faceUp, true);
  assert.match(control('Image1(6)').name, /^six, /);
  // Nothing is clicked by a name no shown control has, one too long, or a control
  // a click does nothing on (a star, the board's background).
  for (const id of ['Image1(0)', 'Image1(21)', 'Image12(0)', 'Image11', 'Option1'.padEnd(17, ' '), 'x'.repeat(70000), null, 3])
    assert.equal(core.click(id), 0, `click ${id}`);
  assert.equal(core.focusOn('Image1(9)'), 1);
  assert.equal(control('Image1(9)').focused, true);
  assert.equal(JSON.parse(core.frame()).inBoard, true, 'the card cursor is on it');
  assert.equal(core.focusOn('Option4'), 1);
  assert.equal(control('Option4').focused, true);
  assert.equal(core.focusOn('Image3(1)'), 1, 'a card back takes the keyboard, as F6 gives it');
  clickControl(core, 'Command3'); // Exit
  assert.equal(core.accessible('en'), '');
  assert.equal(core.click('Command1'), 0);
  assert.equal(core.takeSaid('en'), '');
});

test('a whole round is told once, moment by moment, in the language asked for', async () => {
  const { core } = await started();
  core.takeSaid('en');
  core.takeSaid('ar');
  const told = [];
  const tell = () => { const words = core.takeSaid('en'); if (words) told.push(words); };
  for (let n = 1; n <= 10; ++n) {
    core.click(`Image1(${n})`);
    tell();
    core.click(`Image1(${n + 10})`);
    tell();
    core.advance(1000);
    tell();
    tell(); // nothing more to say
  }
  const pairsLeft = ['nine', 'eight', 'seven', 'six', 'five', 'four', 'three', 'two'].map((n) => `${n} pairs left`);
  const expected = [];
  for (let n = 1; n <= 10; ++n) expected.push(/^[a-z]+, (a red diamond|red diamonds)$/, /^[a-z]+, (a red heart|red hearts), a pair found$/);
  assert.equal(told.length, 30);
  told.filter((_, i) => i % 3 !== 2).forEach((words, i) => assert.match(words, expected[i]));
  assert.deepEqual(told.filter((_, i) => i % 3 === 2),
    [...pairsLeft, 'one pair left', 'all pairs found, new deal, a star won, one star']);
  assert.match(foundIn(core, 'en').controls.find((c) => c.id === 'Option1').name, /^diamonds and hearts, one star$/);
  // Arabic heard the same round, in its words, since it was first asked.
  const arabic = core.takeSaid('ar');
  assert.ok(arabic.startsWith('واحد, ماسة حمراء, واحد, قلب أحمر, وجدت زوجا, بقيت تسعة أزواج'), arabic);
  assert.ok(arabic.endsWith('بقي زوج واحد, عشرة, ماسات حمراء, عشرة, قلوب حمراء, وجدت زوجا, وجدت كل الأزواج, توزيع جديد, ربحت نجمة, نجمة واحدة'), arabic);
  // Beside play: the sound turned off, and the board's edge met by two arrows from
  // the cursor's first card, at the top.
  core.saySound(0);
  core.key('f6');
  for (let i = 0; i < 2; ++i) core.key('up');
  assert.equal(core.takeSaid('en'), 'sound off, edge of the board, edge of the board');
  assert.equal(core.takeSaid('ar'), 'الصوت مكتوم, حافة اللوحة, حافة اللوحة');
  assert.equal(core.takeSaid('en'), '');
});
