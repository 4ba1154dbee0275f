// SPDX-License-Identifier: GPL-3.0-or-later
// The page's arrangements (web/arrangement.js) without a browser: on every screen
// each control of the game's first frame shows whole in one region, a point maps
// back to the design point it shows, no two regions answer the same point, the
// upright arrangement's targets have their size, and a caption in a region
// scaled more one way than the other keeps its proportions and its room.
// usage: node arrangement_test.mjs FIRST_FRAME_JSON
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { choose } = require('../../web/arrangement.js');
const frame = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const controlIn = (name) => frame.controls.find((control) => control.name === name);
const live = (arrangement) => arrangement.regions.filter((r) => !r.inert);
const within = ([x, y, w, h], [left, top, width, height], slack = 1e-6) =>
  x >= left - slack && y >= top - slack && x + w <= left + width + slack && y + h <= top + height + slack;
const meets = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

// Phones and tablets held either way, a desktop window, the window's own size,
// and a phone narrower than the 360 pixels the upright rows are laid out for.
const screens = [[360, 740, 'upright'], [390, 844, 'upright'], [768, 1024, 'upright'], [320, 568, 'upright'],
  [740, 360, 'wide'], [1024, 768, 'wide'], [1280, 720, 'wide'], [954, 607, 'wide'], [600, 640, 'wide']];

test('each screen gets its arrangement, inside the viewport', () => {
  for (const [width, height, name] of screens) {
    const arrangement = choose(width, height);
    assert.equal(arrangement.name, name, `${width} × ${height}`);
    assert.ok(arrangement.width <= width && arrangement.height <= height, `${width} × ${height}: the canvas fits`);
    for (const r of live(arrangement)) assert.ok(within(r.screen, [0, 0, arrangement.width, arrangement.height]), `${width} × ${height}: ${r.design} on the canvas`);
  }
});

test('the wide arrangement is the whole window as large as fits, as the page always drew it', () => {
  for (const [width, height] of [[954, 607], [1280, 720], [740, 360], [1024, 768]]) {
    const scale = Math.min(width / 954, height / 607);
    const arrangement = choose(width, height);
    assert.equal(arrangement.width, Math.floor(954 * scale));
    assert.equal(arrangement.height, Math.floor(607 * scale));
    assert.deepEqual(live(arrangement).map((r) => r.design), [[0, 0, 954, 607]]);
  }
});

// Every control a person can press or see, in the first frame (the cards, the
// backs, the options, the swatches, Replay and Exit), shows whole in one region:
// its screen box is where a tap on it lands back on it.
// An option partly under the next one shows down to where that one begins.
test('every control shows whole, and a point on it maps back to it', () => {
  const uncovered = ({ name, box: [x, y, w, h] }) => {
    const below = frame.controls.find((other) => other.name !== name && other.box[0] === x && other.box[1] > y && other.box[1] < y + h);
    return { name, box: [x, y, w, below ? below.box[1] - y : h] };
  };
  const shown = frame.controls.filter((control) => control.box[2] > 0 && control.name !== 'Image11').map(uncovered);
  assert.ok(shown.length >= 20 + 10 + 10 + 6 + 2, 'the first frame has its controls');
  for (const [width, height] of screens) {
    const arrangement = choose(width, height);
    for (const control of shown) {
      const holding = live(arrangement).filter((r) => within(control.box, r.design));
      assert.equal(holding.length, 1, `${width} × ${height}: ${control.name} in one region`);
      const screen = arrangement.screenBoxOf(control.box);
      for (const [fx, fy] of [[0.5, 0.5], [0.1, 0.1], [0.9, 0.9]]) {
        const design = arrangement.toDesign([screen.left + screen.width * fx, screen.top + screen.height * fy]);
        const [x, y, w, h] = control.box;
        assert.ok(Math.abs(design[0] - (x + w * fx)) < 1e-6 && Math.abs(design[1] - (y + h * fy)) < 1e-6,
          `${width} × ${height}: ${control.name} at ${fx},${fy} maps to ${design}`);
      }
    }
  }
});

test('no two regions show the same part of the window or answer the same point', () => {
  for (const [width, height] of screens) {
    const regions = live(choose(width, height));
    for (let i = 0; i < regions.length; ++i) {
      for (let j = i + 1; j < regions.length; ++j) {
        assert.ok(!meets(regions[i].design, regions[j].design), `${width} × ${height}: ${regions[i].design} and ${regions[j].design} in design`);
        assert.ok(!meets(regions[i].screen, regions[j].screen), `${width} × ${height}: ${regions[i].design} and ${regions[j].design} on the screen`);
      }
    }
  }
  // Between the regions, and outside the canvas, nothing answers the pointer.
  const upright = choose(360, 740);
  assert.equal(upright.toDesign([-5, 10]), null);
  assert.equal(upright.toDesign([1, 1]), null, 'the wood above the board');
  assert.equal(upright.screenBoxOf([900, 590, 10, 10]), null, 'the green below the stars shows nowhere');
});

test('upright: cards at least 64 pixels wide and on phones 1.8 times as wide as the whole window shows them, 44-pixel rows', () => {
  for (const [width, height, times] of [[360, 740, 1.8], [390, 844, 1.8], [768, 1024, 1.2]]) {
    const arrangement = choose(width, height);
    const card = arrangement.screenBoxOf(controlIn('Image1(1)').box);
    const wholeCard = controlIn('Image1(1)').box[2] * Math.min(width / 954, height / 607); // the whole window here
    assert.ok(card.width >= 64 && card.width >= times * wholeCard, `${width} × ${height}: a card ${card.width} wide, the whole window's ${wholeCard}`);
    for (const name of ['Option1', 'Option5', 'Option10', 'Image3(8)', 'Image3(9)', 'Command1', 'Command3']) {
      const box = arrangement.screenBoxOf(controlIn(name).box);
      assert.ok(box.height >= 44 && box.width >= 24, `${width} × ${height}: ${name} is ${box.width} × ${box.height}`);
    }
    // The green corner right of the frame, where the page lays what it adds.
    const corner = arrangement.screenBoxOf([778, 0, 176, 72]);
    assert.ok(corner.width >= 44 && corner.height >= 44, `${width} × ${height}: the corner is ${corner.width} × ${corner.height}`);
    const swatch = arrangement.screenBoxOf(controlIn('Command4(0)').box);
    assert.ok(swatch.width >= 36 && swatch.height >= 36, `${width} × ${height}: a swatch is ${swatch.width} × ${swatch.height}`);
  }
});

// A caption drawn in an option's region (scaled more down than across): drawn at
// one scale, in the box the region gives it, with its rooms widened to match.
test('a caption in a region scaled more one way than the other keeps its proportions and its room', () => {
  const arrangement = choose(360, 740);
  const option = controlIn('Option5');
  const caption = frame.steps.find((step) => step.text === option.caption || (step.text !== undefined && within(step.box, option.box) && step.text.length > 3));
  assert.ok(caption, 'the option has its caption');
  const drawn = [];
  let transform = null;
  const context = {
    save() {}, restore() {}, beginPath() {}, rect() {}, clip() {},
    setTransform(a, b, c, d, e, f) { transform = [a, d, e, f]; },
  };
  arrangement.draw(context, { ...frame, steps: [caption] }, (step, groups) => drawn.push({ step, groups, transform }), { width: 720, height: 1480 });
  assert.equal(drawn.length, 1, 'drawn in its own region only');
  const [{ step, groups, transform: [a, d, e, f] }] = drawn;
  assert.equal(a, d, 'one scale both ways');
  // Its right edge, top and height where the region puts them; its left reaches on
  // over the option's margin, to a pixel from the option's left edge.
  const screen = arrangement.screenBoxOf(caption.box), edge = arrangement.screenBoxOf(option.box);
  const [x, y, w, h] = step.box;
  const [left, top, width, height] = [(a * x + e) / 2, (d * y + f) / 2, (a * w) / 2, (d * h) / 2]; // two device pixels a CSS pixel
  const close = (p, q) => Math.abs(p - q) < 1e-6;
  assert.ok(close(left + width, screen.left + screen.width), 'its right edge');
  assert.ok(close(top, screen.top) && close(height, screen.height), 'its top and height');
  assert.ok(close(left, edge.left + edge.width / option.box[2]), 'its left edge');
  const widen = w / caption.box[2];
  frame.groups[caption.group].members.forEach(([text, room], i) => {
    assert.equal(groups[caption.group].members[i][0], text);
    assert.ok(Math.abs(groups[caption.group].members[i][1] - room * widen) < 1e-6, `the room of "${text}"`);
  });
});
