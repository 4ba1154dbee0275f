// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's parts go on the screen: the whole window scaled as one on a
// wide screen, and on a tall, narrow one (a phone held upright) the board across
// the width with the options, card backs, swatches and buttons as large rows under it.
'use strict';

const murvaneArrangement = (() => {
  const designSize = { width: 954, height: 607 }; // the window's client area

  // The parts of the window the upright arrangement moves, in the window's
  // design pixels (its definition's twips / 15).
  const parts = {
    board: [100, 24, 485, 500], // the twenty cards' places with a strip of wood round them
    // The ten options, top to bottom, each down to where the next covers it, and
    // each one's row of up to three stars.
    options: [72, 100, 132, 164, 196, 228, 260, 292, 324, 356].map((top, n, tops) => [608, top, 160, Math.min(30, (tops[n + 1] ?? Infinity) - top)]),
    stars: Array.from({ length: 10 }, (_, set) => [0, 1, 2].map((n) => [780 + (400 * n) / 15, (1140 + 470 * set) / 15, 24, 24])),
    // The card backs from the top of their column down, with a pixel of their well.
    backs: [[25.33, 39], [72, 41.33], [124, 42], [172, 42], [221.33, 42], [272, 42], [324, 42], [376, 42], [428, 42], [480, 42]]
      .map(([top, height]) => [50, top - 1, 28, height + 2]),
    swatches: [612, 498, 149, 25], // the six colour swatches, one row
    exit: [51, 543, 95.5, 47], // with a pixel of the frame round them
    replay: [675, 543, 95.5, 47],
    caption: [290, 548, 230, 42], // the maker's credit, part of the board's picture
    corner: [778, 0, 176, 72], // the empty green right of the frame, at the top
    wood: [612, 400, 150, 85], // plain wood, stretched behind the upright arrangement
  };

  // A region shows one box of the design area in one box of the screen (CSS pixels
  // of the canvas), moved and scaled, each way by its own factor.
  const region = (design, screen, extra = {}) => ({ design, screen, sx: screen[2] / design[2], sy: screen[3] / design[3], ...extra });
  const inside = ([x, y], [left, top, width, height]) => x >= left && x < left + width && y >= top && y < top + height;

  // The design box a step draws in, for leaving out what a region does not show.
  function boundsOf(step) {
    const box = step.fill ?? step.outline ?? step.ellipse ?? step.box;
    if (box) {
      const d = step.width ?? 0;
      return [box[0] - d, box[1] - d, box[2] + 2 * d, box[3] + 2 * d];
    }
    if (step.line) {
      const [x1, y1, x2, y2] = step.line, d = step.width;
      return [Math.min(x1, x2) - d, Math.min(y1, y2) - d, Math.abs(x2 - x1) + 2 * d, Math.abs(y2 - y1) + 2 * d];
    }
    if (step.dots) {
      let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
      for (let i = 0; i < step.dots.length; i += 2) {
        left = Math.min(left, step.dots[i]);
        right = Math.max(right, step.dots[i] + 1);
        top = Math.min(top, step.dots[i + 1]);
        bottom = Math.max(bottom, step.dots[i + 1] + 1);
      }
      return [left, top, right - left, bottom - top];
    }
    return null;
  }
  const meets = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

  // The frame's caption groups with every room `widen` times as wide; the same
  // objects for the same frame, so that their sizes are found once a frame.
  const widenings = new WeakMap(); // the frame's groups -> widen -> the widened groups
  function widenedGroups(groups, widen) {
    if (!widenings.has(groups)) widenings.set(groups, new Map());
    const known = widenings.get(groups);
    if (!known.has(widen)) known.set(widen, groups.map((group) => ({ ...group, members: group.members.map(([text, room]) => [text, room * widen]) })));
    return known.get(widen);
  }

  // Text and round marks keep their proportions in a region scaled more one way
  // than the other: drawn at the smaller of its two factors, about the middle of
  // where the region puts them. A caption keeps the whole room the region gives
  // it (its box, and every room of its group, widened to match), so that it is
  // fitted to the room it has on the screen; in a roomy region its room reaches
  // on to the region's edge on the side it runs towards (an option's caption over
  // the margin at its left), so that it can be drawn larger.
  function keptInProportion(step, region, groups) {
    const s = Math.min(region.sx, region.sy);
    let [x, y, w, h] = step.text !== undefined ? step.box : step.ellipse;
    let widen = 1;
    if (step.text !== undefined && region.roomy) { // the caption may reach the region's far edge
      const reach = step.align === 'right' ? x + w - region.design[0] - 1 : step.align === 'left' ? region.design[0] + region.design[2] - x - 1 : w;
      if (step.align === 'right') x = x + w - reach;
      widen = reach / w;
      w = reach;
    }
    const [wide, tall] = step.text !== undefined ? [(w * region.sx) / s, (h * region.sy) / s] : [w, h];
    const cx = region.screen[0] + (x + w / 2 - region.design[0]) * region.sx;
    const cy = region.screen[1] + (y + h / 2 - region.design[1]) * region.sy;
    const box = [cx / s - wide / 2, cy / s - tall / 2, wide, tall];
    if (step.ellipse) return { step: { ...step, ellipse: box }, scale: s, groups };
    return { step: { ...step, box }, scale: s, groups: widenedGroups(groups, (widen * region.sx) / s) };
  }

  // An arrangement: the canvas's CSS size, its regions in drawing order, and the
  // maps between design and screen through them.
  function arrangement(name, width, height, regions) {
    const live = regions.filter((r) => !r.inert);
    // The region showing a design box: the one holding its middle.
    const showing = ([x, y, w, h]) => live.find((r) => inside([x + w / 2, y + h / 2], r.design)) ?? null;
    return {
      name, width, height, regions,

      // Draws the frame's steps, each region's with its own transform and clip.
      // `pixels` is the canvas's size in device pixels; `drawStep(step, groups)`
      // carries out one step in the current transform.
      draw(context, frame, drawStep, pixels) {
        const rx = pixels.width / width, ry = pixels.height / height;
        for (const r of regions) {
          const whole = r.design[0] === 0 && r.design[1] === 0 && r.design[2] === frame.width && r.design[3] === frame.height
            && r.screen[0] === 0 && r.screen[1] === 0 && r.screen[2] === width && r.screen[3] === height;
          if (whole) { // the whole window in the whole canvas: no clip, every step
            context.setTransform(pixels.width / frame.width, 0, 0, pixels.height / frame.height, 0, 0);
            for (const step of frame.steps) drawStep(step, frame.groups);
            continue;
          }
          context.save();
          context.setTransform(rx, 0, 0, ry, 0, 0);
          context.beginPath();
          context.rect(...r.screen);
          context.clip();
          const transform = () => context.setTransform(rx * r.sx, 0, 0, ry * r.sy,
            rx * (r.screen[0] - r.design[0] * r.sx), ry * (r.screen[1] - r.design[1] * r.sy));
          transform();
          const even = Math.abs(r.sx - r.sy) < 1e-9;
          for (const step of frame.steps) {
            const bounds = boundsOf(step);
            if (bounds && !meets(bounds, r.design)) continue;
            if (r.only && !r.only(step)) continue;
            if (even || (step.text === undefined && !step.ellipse)) {
              drawStep(step, frame.groups);
              continue;
            }
            const kept = keptInProportion(step, r, frame.groups);
            context.setTransform(rx * kept.scale, 0, 0, ry * kept.scale, 0, 0);
            drawStep(kept.step, kept.groups);
            transform();
          }
          context.restore();
        }
      },

      // The design point under a point of the canvas (CSS pixels), or null where
      // the screen shows no part of the window that answers the pointer.
      toDesign([x, y]) {
        for (let i = live.length - 1; i >= 0; --i) {
          const r = live[i];
          if (inside([x, y], r.screen)) return [r.design[0] + (x - r.screen[0]) / r.sx, r.design[1] + (y - r.screen[1]) / r.sy];
        }
        return null;
      },

      // Where a design box shows on the canvas, in CSS pixels; null when it does not.
      screenBoxOf(box) {
        const r = showing(box);
        if (!r) return null;
        const [x, y, w, h] = box;
        return { left: r.screen[0] + (x - r.design[0]) * r.sx, top: r.screen[1] + (y - r.design[1]) * r.sy, width: w * r.sx, height: h * r.sy };
      },
    };
  }

  // The whole window as large as fits, in its own proportions.
  function wide(viewportWidth, viewportHeight, size = designSize) {
    const scale = Math.min(viewportWidth / size.width, viewportHeight / size.height);
    const width = Math.floor(size.width * scale), height = Math.floor(size.height * scale);
    return arrangement('wide', width, height, [region([0, 0, size.width, size.height], [0, 0, width, height])]);
  }

  // A box of `design` scaled by `scale` with its middle at (cx, cy).
  const placed = (design, scale, cx, cy) => [cx - (design[2] * scale) / 2, cy - (design[3] * scale) / 2, design[2] * scale, design[3] * scale];

  // Upright: the board across the width, then (in CSS pixels at a 360-pixel-wide
  // screen, all of them growing with a larger one) the options in two columns of
  // five 44-pixel rows, the right-hand one first as the page reads, each with its
  // stars small in its corner; the card backs in a row, the top of their column at
  // the right; the swatches with the green corner; Exit, the credit and Replay.
  // Whatever height is left over is shared above and below.
  const rows = { gap: 4, option: 44, optionPitch: 45, backs: 47, swatches: 44, bar: 48 };
  const controlsHeight = rows.gap + 5 * rows.optionPitch - 1 + rows.gap + rows.backs + rows.gap + rows.swatches + rows.gap + rows.bar + rows.gap;

  function upright(viewportWidth, viewportHeight) {
    const k = Math.min(viewportWidth / 360, Math.max(1, viewportHeight / 740));
    const b = Math.min((viewportWidth - 4) / parts.board[2], (viewportHeight - rows.gap - controlsHeight * k) / parts.board[3]);
    if (!(b > 0)) return null;
    const used = rows.gap + parts.board[3] * b + controlsHeight * k;
    let y = Math.max(0, (viewportHeight - used) / 2) + rows.gap;
    const regions = [region(parts.wood, [0, 0, viewportWidth, viewportHeight], { inert: true })];
    regions.push(region(parts.board, placed(parts.board, b, viewportWidth / 2, y + (parts.board[3] * b) / 2)));
    y += parts.board[3] * b + rows.gap * k;

    const inner = 352 * k, left = (viewportWidth - inner) / 2;
    const cellWidth = (inner - rows.gap * k) / 2, star = 11 * k;
    parts.options.forEach((option, n) => {
      const column = n < 5 ? 1 : 0, row = n % 5;
      const x = left + column * (cellWidth + rows.gap * k), top = y + row * rows.optionPitch * k;
      regions.push(region(option, [x, top, cellWidth, rows.option * k], { roomy: true }));
      // Its stars, small, in the corner its caption leaves free above the line.
      parts.stars[n].forEach((box, i) => regions.push(region(box, [x + 2 * k + i * (star + k), top + k, star, star],
        { inert: true, only: (step) => step.picture === 'star.gif' })));
    });
    y += (5 * rows.optionPitch - 1 + rows.gap) * k;

    const cell = inner / parts.backs.length;
    parts.backs.forEach((back, n) => {
      const scale = (44 * k) / (back[3] - 2); // the back itself 44 pixels tall
      regions.push(region(back, placed(back, scale, left + inner - (n + 0.5) * cell, y + (rows.backs * k) / 2)));
    });
    y += (rows.backs + rows.gap) * k;

    const swatchScale = (rows.swatches * k) / parts.swatches[3];
    const swatches = [left, y, parts.swatches[2] * swatchScale, rows.swatches * k];
    regions.push(region(parts.swatches, swatches));
    // The corner fills the rest of the row, a little more squeezed across than down
    // (it is plain green): what the page lays over it gets the row's whole height.
    const cornerRoom = inner - swatches[2] - rows.gap * k;
    regions.push(region(parts.corner, [left + inner - cornerRoom, y, cornerRoom, rows.swatches * k]));
    y += (rows.swatches + rows.gap) * k;

    const buttonScale = (rows.bar * k) / parts.exit[3];
    const buttonWidth = parts.exit[2] * buttonScale;
    regions.push(region(parts.exit, [left, y, buttonWidth, rows.bar * k]));
    regions.push(region(parts.replay, [left + inner - buttonWidth, y, buttonWidth, rows.bar * k]));
    const captionRoom = inner - 2 * buttonWidth - 2 * rows.gap * k;
    const captionScale = Math.min(captionRoom / parts.caption[2], (rows.bar * k) / parts.caption[3]);
    regions.push(region(parts.caption, placed(parts.caption, captionScale, viewportWidth / 2, y + (rows.bar * k) / 2)));
    return arrangement('upright', viewportWidth, viewportHeight, regions);
  }

  // The upright arrangement where the viewport is taller than wide and it shows
  // the cards larger than the whole window would; the whole window elsewhere.
  function choose(viewportWidth, viewportHeight, size = designSize) {
    const whole = wide(viewportWidth, viewportHeight, size);
    if (viewportHeight <= viewportWidth || size.width !== designSize.width || size.height !== designSize.height) return whole;
    const tall = upright(viewportWidth, viewportHeight);
    const cardScale = (chosen) => chosen.regions.find((r) => !r.inert).sx;
    return tall && cardScale(tall) > cardScale(whole) ? tall : whole;
  }

  return { choose, parts, designSize };
})();

if (typeof module === 'object') module.exports = murvaneArrangement;
