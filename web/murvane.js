// SPDX-License-Identifier: GPL-3.0-or-later
// The page: draws the window the game core describes, as the desktop painter
// does, and hands it the person's pointer, keys and the passing time. The rules
// of the game live in the core (murvane-web.wasm); nothing here decides a move.
'use strict';

(() => {
  const canvas = document.getElementById('board');
  const context = canvas.getContext('2d');
  const closedScreen = document.getElementById('closed');
  const failedScreen = document.getElementById('failed');

  let core = null;   // the exported C functions
  let frame = null;  // what the core last said to draw
  let running = false; // the window is on the screen and takes the person's input
  let started = false; // the core runs the window: input goes to it, not to `waiting`
  let waiting = [];    // what the person did before the core started, in order
  let ready = false; // pictures and faces of the first frame are in: drawing may start
  const pictures = new Map(); // file name -> a decoded picture, or the promise of one

  // -- Pictures, fonts and colours as the desktop painter has them.

  function picture(file) {
    const known = pictures.get(file);
    if (known && !(known instanceof Promise)) return known;
    if (!known) {
      const image = new Image();
      image.src = 'pictures/' + file;
      const loading = image.decode().then(() => {
        pictures.set(file, image);
        draw(); // a picture that arrives late is drawn as soon as it is there
      }, () => console.warn('cannot load picture ' + file));
      pictures.set(file, loading);
    }
    return null;
  }

  function picturesOf(description) {
    const files = description.controls.filter((c) => c.picture).map((c) => c.picture);
    if (description.background) files.push(description.background);
    return files;
  }

  const rgb = (color) => `rgb(${color & 0xff},${(color >> 8) & 0xff},${(color >> 16) & 0xff})`;
  const channels = (color) => [color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff];
  const gray = ([r, g, b]) => (r * 11 + g * 16 + b * 5) >> 5;
  const palegreen = 'rgb(232,245,224)';

  // Relative luminance contrast of two colours, from 1 (none) to 21.
  function contrast(a, b) {
    const luminance = (c) => {
      const [r, g, bl] = c.map((v) => {
        const f = v / 255;
        return f <= 0.03928 ? f / 12.92 : Math.pow((f + 0.055) / 1.055, 2.4);
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const la = luminance(a), lb = luminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }

  // Lighter and darker faces for a button's bevel, in the HSV steps Qt takes.
  function toHsv([r, g, b]) {
    const max = Math.max(r, g, b), min = Math.min(r, g, b), delta = max - min;
    let h = 0;
    if (delta) {
      if (max === r) h = ((g - b) / delta) % 6;
      else if (max === g) h = (b - r) / delta + 2;
      else h = (r - g) / delta + 4;
      h *= 60;
      if (h < 0) h += 360;
    }
    return [h, max ? (delta * 255) / max : 0, max];
  }
  function fromHsv([h, s, v]) {
    const c = (v * s) / 255, x = c * (1 - Math.abs(((h / 60) % 2) - 1)), m = v - c;
    const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x]
      : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
    return `rgb(${Math.round(r + m)},${Math.round(g + m)},${Math.round(b + m)})`;
  }
  function lighter(color, factor) {
    let [h, s, v] = toHsv(channels(color));
    v = (factor * v) / 100;
    if (v > 255) {
      s = Math.max(0, s - (v - 255));
      v = 255;
    }
    return fromHsv([h, s, v]);
  }
  function darker(color, factor) {
    const [h, s, v] = toHsv(channels(color));
    return fromHsv([h, s, (v * 100) / factor]);
  }

  // Captions are Arabic: their letters from an Arabic face, any Latin letters and
  // digits from an Arial-compatible one, sized in points at 96 dots per inch.
  function fontOf(font, pixels) {
    if (font.face === 'Arial') return `bold ${pixels}px "Murvane Naskh", "Murvane Latin"`;
    return `${font.bold ? 'bold ' : ''}${pixels}px "Murvane Sans Arabic", "Murvane Latin"`;
  }
  const designPixels = (font) => Math.round((font.points * 96) / 72);

  // The largest size, up to the design size, at which the caption fits its room.
  const fitted = new Map();
  function fittedPixels(font, text, room) {
    if (!text) return designPixels(font); // nothing to measure: no face to fetch for it
    const key = `${font.face}/${font.bold}/${font.points}/${room}/${text}`;
    if (fitted.has(key)) return fitted.get(key);
    let size = designPixels(font);
    context.save();
    for (;;) {
      context.font = fontOf(font, size);
      if (size <= 8 || context.measureText(text).width <= room) break;
      --size;
    }
    context.restore();
    fitted.set(key, size);
    return size;
  }

  // The direction of the first strong letter, as the desktop lays a caption out.
  function rightToLeft(text) {
    const strong = text.match(/[A-Za-z\u00C0-\u024F\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/);
    return strong !== null && /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/.test(strong[0]);
  }

  // In the control's ForeColor; `align` is left, center or right, and a right to
  // left caption mirrors left and right, as the desktop lays it out, unless the
  // alignment is `absolute`.
  function drawCaption(control, [x, y, w, h], align, pixels, absolute = false) {
    const text = control.caption;
    if (!text) return;
    const rtl = rightToLeft(text);
    if (rtl && !absolute && align !== 'center') align = align === 'left' ? 'right' : 'left';
    context.save();
    context.beginPath();
    context.rect(x, y, w, h);
    context.clip();
    context.font = fontOf(control.font, pixels);
    context.direction = rtl ? 'rtl' : 'ltr';
    context.textAlign = align;
    context.textBaseline = 'alphabetic';
    const metrics = context.measureText(text);
    const ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
    const baseline = y + (h - (ascent + descent)) / 2 + ascent;
    const anchor = align === 'left' ? x : align === 'right' ? x + w : x + w / 2;
    const ink = channels(control.fore), face = channels(control.back);
    // Dark letters on a dark face get a thin light halo, so that the caption stays
    // legible under every colour theme.
    if (contrast(ink, face) < 4.5) {
      context.fillStyle = gray(ink) < 128 ? 'rgba(255,255,255,0.588)' : 'rgba(0,0,0,0.588)';
      for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) context.fillText(text, anchor + dx, baseline + dy);
    }
    context.fillStyle = rgb(control.fore);
    context.fillText(text, anchor, baseline);
    context.restore();
  }

  // A dotted frame inside the control the core marks with the focus frame (none while
  // the keyboard is in the board), light on a dark face, dark on a light one. The desktop draws it unsmoothed: dots one pixel long and two apart, the
  // pattern running on round the corners clockwise from the top left, each dot on
  // the pixel whose middle it covers first. The dots are set one by one here, at
  // those very pixels, as a smoothed dashed line would blur them.
  function drawFocus([x, y, w, h], face) {
    const left = x + 3.5, top = y + 3.5, right = x + w - 4.5, bottom = y + h - 4.5;
    const corners = [[left, top], [right, top], [right, bottom], [left, bottom], [left, top]];
    context.fillStyle = gray(channels(face)) < 128 ? '#fff' : '#000';
    let phase = 0; // how far into the pattern of 1 on and 2 off a side starts
    for (let side = 0; side < 4; ++side) {
      const [x0, y0] = corners[side], [x1, y1] = corners[side + 1];
      const across = side % 2 === 0 ? Math.floor(y0) : Math.floor(x0); // the row or the column
      const start = side % 2 === 0 ? x0 : y0, end = side % 2 === 0 ? x1 : y1;
      const length = Math.abs(end - start), step = Math.sign(end - start);
      for (let on = -phase; on < length; on += 3) {
        const from = Math.max(on, 0), to = Math.min(on + 1, length);
        // The first pixel middle (k + 0.5) the dot reaches, going the side's way.
        const k = step > 0 ? Math.ceil(start + from - 0.5) : Math.floor(start - from - 0.5);
        if (step * (k + 0.5 - start) >= to) continue;
        if (side % 2 === 0) context.fillRect(k, across, 1, 1);
        else context.fillRect(across, k, 1, 1);
      }
      phase = (phase + length) % 3;
    }
  }

  function line(x1, y1, x2, y2) {
    context.beginPath();
    context.moveTo(x1, y1);
    context.lineTo(x2, y2);
    context.stroke();
  }

  function drawButton(button) {
    const [x, y, w, h] = button.box;
    const pressed = Boolean(button.pressed);
    context.fillStyle = pressed ? darker(button.back, 115) : rgb(button.back);
    context.fillRect(x, y, w, h);
    // A raised bevel, light along the top and left and dark along the bottom and
    // right; pressed, it is sunken the other way round and the caption moves in.
    const l = x + 0.5, t = y + 0.5, r = x + w - 0.5, b = y + h - 0.5;
    const light = lighter(button.back, 160), dark = darker(button.back, 250);
    context.lineWidth = 1;
    context.strokeStyle = pressed ? dark : light;
    line(l, b, l, t);
    line(l, t, r, t);
    context.strokeStyle = pressed ? light : dark;
    line(r, t, r, b);
    line(r, b, l, b);
    const room = captionBox(button);
    const pixels = fittedToBox(button);
    if (pressed) room[0] += 1, room[1] += 1;
    drawCaption(button, room, 'center', pixels);
    if (button.focus) drawFocus(button.box, button.back);
  }

  // The mark stands at the right, as the captions read from the right; the caption
  // keeps clear of the focus frame on the far side too.
  const markSize = 12;

  // Where a control's caption is laid out, and the width it is fitted to.
  function captionBox(control) {
    const [x, y, w, h] = control.box;
    if (control.kind === 'button') return [x + 6, y + 2, w - 12, h - 4];
    if (control.kind === 'option') return [x + 6, y, w - 6 - (5 + markSize + 3), h];
    return [x, y, w, h];
  }
  const fittedToBox = (control) => fittedPixels(control.font, control.caption, captionBox(control)[2]);

  function drawOption(option, pixels) {
    const [x, y, w, h] = option.box;
    context.fillStyle = rgb(option.back);
    context.fillRect(x, y, w, h);
    const cx = x + w - 5 - markSize / 2, cy = y + h / 2;
    context.lineWidth = 1;
    context.strokeStyle = '#404040';
    context.fillStyle = option.pressed ? '#c0c0c0' : '#fff';
    context.beginPath();
    context.arc(cx, cy, markSize / 2, 0, 2 * Math.PI);
    context.fill();
    context.stroke();
    if (option.value) {
      context.fillStyle = '#000';
      context.beginPath();
      context.arc(cx, cy, markSize / 2 - 3, 0, 2 * Math.PI);
      context.fill();
    }
    // Against the mark whatever the caption's direction.
    drawCaption(option, captionBox(option), 'right', pixels, true);
    if (option.focus) drawFocus(option.box, option.back);
  }

  function drawLabel(label) {
    const [x, y, w, h] = label.box;
    context.fillStyle = rgb(label.back);
    context.fillRect(x, y, w, h);
    drawCaption(label, captionBox(label), 'left', fittedToBox(label));
  }

  // The keyboard's card cursor: a broad yellow frame with a dark line inside it,
  // seen on every card back and face.
  function drawCardCursor([x, y, w, h]) {
    context.save();
    context.lineJoin = 'miter';
    context.lineCap = 'square';
    context.lineWidth = 4;
    context.strokeStyle = '#ffd400';
    context.strokeRect(x + 2, y + 2, w - 4, h - 4);
    context.lineWidth = 1;
    context.strokeStyle = '#000';
    context.strokeRect(x + 4.5, y + 4.5, w - 9, h - 9);
    context.restore();
  }

  function drawImage(image) {
    const loaded = image.picture && picture(image.picture);
    if (loaded) context.drawImage(loaded, ...image.box); // stretched to its box
    // A card held down under the pointer darkens.
    if (image.pressed) {
      context.fillStyle = 'rgba(0,0,0,0.3137)';
      context.fillRect(...image.box);
    }
    if (image.cursor) drawCardCursor(image.box);
  }

  // -- The board: as large as the viewport allows, in its own proportions, drawn
  // at the screen's own pixel density.
  function fitToViewport() {
    const scale = Math.min(window.innerWidth / frame.width, window.innerHeight / frame.height);
    const cssWidth = Math.floor(frame.width * scale), cssHeight = Math.floor(frame.height * scale);
    const ratio = window.devicePixelRatio || 1;
    const pixelWidth = Math.round(cssWidth * ratio), pixelHeight = Math.round(cssHeight * ratio);
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    context.setTransform(pixelWidth / frame.width, 0, 0, pixelHeight / frame.height, 0, 0);
  }

  function draw() {
    if (!ready || !frame || frame.state !== 'running') return;
    fitToViewport();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    // The background at its own size; beyond it a pale green like its lower edge.
    context.fillStyle = palegreen;
    context.fillRect(0, 0, frame.width, frame.height);
    const background = frame.background && picture(frame.background);
    if (background) context.drawImage(background, 0, 0);
    // The options share one size of caption: the largest at which each one fits.
    const options = frame.controls.filter((c) => c.kind === 'option');
    const optionPixels = Math.min(...options.map(fittedToBox));
    for (const control of frame.controls) {
      if (control.kind === 'image') drawImage(control);
      else if (control.kind === 'button') drawButton(control);
      else if (control.kind === 'option') drawOption(control, optionPixels);
      else if (control.kind === 'label') drawLabel(control);
    }
  }

  // -- The window's life: running, closed by Exit, or ended by a run-time error.
  function show(screen) {
    canvas.hidden = screen !== canvas;
    closedScreen.hidden = screen !== closedScreen;
    failedScreen.hidden = screen !== failedScreen;
    if (screen === canvas) canvas.focus();
  }

  const reportOf = (error) => String(error && error.stack ? error.stack : error);
  const lines = (text) => text.split('\n').filter(Boolean);

  function fail(report) {
    running = false;
    started = false;
    waiting = [];
    document.getElementById('report').textContent = report;
    show(failedScreen);
    document.getElementById('restart').focus();
  }

  // Reads what the core now shows and draws it; after every input and tick.
  function refresh() {
    if (!core.takeChange()) return;
    frame = JSON.parse(core.frame());
    if (frame.state === 'failed') return fail(frame.report);
    if (frame.state === 'unloaded') {
      running = false;
      started = false;
      show(closedScreen);
      document.getElementById('again').focus();
      return;
    }
    draw();
  }

  function act(work) {
    if (!running) return;
    if (!started) {
      waiting.push(work);
      return;
    }
    try {
      work();
      murvaneSound.play(lines(core.takeSounds()));
      refresh();
    } catch (error) {
      fail(reportOf(error));
    }
  }

  // The captions' sizes, found once their faces are in.
  const captioned = (description) => description.controls.filter((c) => c.caption);
  function measureCaptions(description) {
    captioned(description).forEach(fittedToBox);
  }

  // Shows a frame whole: its pictures and the faces of its captions are there
  // before it is drawn.
  async function drawWhole(description) {
    await Promise.all([
      ...picturesOf(description).map((file) => { picture(file); return pictures.get(file); }),
      ...captioned(description).map((c) => document.fonts.load(fontOf(c.font, 16), c.caption)),
    ]);
    if (!running) return; // the window failed or closed meanwhile
    show(canvas);
    ready = true;
    draw();
    if (!performance.getEntriesByName('murvane-first-frame').length) performance.mark('murvane-first-frame');
  }

  // The board as the game starts, from the description the page carries (made by
  // the game itself when it was built): drawn as soon as its pictures and faces are
  // in (first_frame.js), its captions measured while the pictures still decode;
  // the game's code is fetched after. What the person does meanwhile waits for
  // the game, which takes it in order once it runs.
  const carried = window.murvaneFirstFrame ?? null;
  async function showCarriedFrame() {
    if (!carried) return;
    frame = carried.frame;
    running = true;
    const [decoded] = await Promise.all([carried.pictures, carried.faces.then(() => measureCaptions(carried.frame))]);
    for (const [file, picture] of decoded) pictures.set(file, picture);
    return drawWhole(frame);
  }
  let carriedAsStarted = null; // whether the game's own first frame is the one carried

  async function start() {
    started = false;
    core.start();
    frame = JSON.parse(core.frame());
    if (frame.state === 'failed') return fail(frame.report);
    if (carriedAsStarted === null) carriedAsStarted = carried !== null && JSON.stringify(frame) === JSON.stringify(carried.frame);
    running = true;
    await drawWhole(frame);
    if (!running) return;
    core.takeChange();
    started = true;
    for (const work of waiting.splice(0)) act(work);
    document.body.dataset.ready = 'true'; // the game is on the screen and plays
    performance.mark('murvane-playing');
    // Every file is kept for offline play once the game is on the screen, so that
    // keeping them never delays the first frame.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js');
    murvaneSound.load(lines(core.soundFiles()));
    let last = performance.now();
    const tick = (now) => {
      if (!running) return;
      // Time moves on the core's clock as it passes; a page in the background that
      // wakes after long catches up at most a second, as a desktop timer would.
      act(() => core.advance(Math.min(now - last, 1000)));
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }

  // -- Input: whatever points (mouse, touch or pen) presses, moves and lets go as
  // the desktop's mouse does, and the core decides what that clicks: the control
  // under the press shows pressed, and the release over that same control clicks it.
  // The point of the window under the pointer, taken as the person acts: the core
  // may get it only later, once it runs.
  function clientPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [((event.clientX - box.left) * frame.width) / box.width, ((event.clientY - box.top) * frame.height) / box.height];
  }

  // The pointer becomes a hand over what answers a click.
  function showPointer(event) {
    if (!started || event.pointerType === 'touch') return;
    const shape = core.clickableAt(...clientPoint(event)) ? 'pointer' : 'default';
    if (canvas.style.cursor !== shape) canvas.style.cursor = shape;
  }

  let pressing = null; // the pointer that holds a press
  canvas.addEventListener('pointerdown', (event) => {
    if (!running || pressing !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
    event.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    pressing = event.pointerId;
    const [x, y] = clientPoint(event);
    act(() => core.pressAt(x, y));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (pressing === event.pointerId) {
      const [x, y] = clientPoint(event);
      act(() => core.dragTo(x, y));
    }
    showPointer(event);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (pressing !== event.pointerId) return;
    event.preventDefault();
    pressing = null;
    const [x, y] = clientPoint(event);
    act(() => core.releaseAt(x, y));
    // The click may have hidden or shown what lies under the pointer.
    showPointer(event);
  });
  // The browser took the pointer away (a touch became a gesture, say): nothing is clicked.
  for (const type of ['pointercancel', 'lostpointercapture']) {
    canvas.addEventListener(type, (event) => {
      if (pressing !== event.pointerId) return;
      pressing = null;
      act(() => core.cancelPress());
    });
  }
  for (const type of ['contextmenu', 'dblclick', 'selectstart']) document.addEventListener(type, (event) => event.preventDefault());

  // F6 moves between the window's controls and the board, as on the desktop; the
  // browser's own use of it (the address bar) gives way while the game runs.
  const keys = { ' ': 'space', Enter: 'enter', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', F6: 'f6' };
  document.addEventListener('keydown', (event) => {
    if (!running || event.altKey || event.ctrlKey || event.metaKey) return;
    const name = event.key === 'Tab' ? (event.shiftKey ? 'backtab' : 'tab') : keys[event.key];
    if (!name) return;
    event.preventDefault();
    act(() => core.key(name));
  });

  // M turns sound off and on, said briefly over the window as on the desktop.
  const notice = document.getElementById('notice');
  let noticeTimer = 0;
  document.addEventListener('keydown', (event) => {
    if (!running || event.altKey || event.ctrlKey || event.metaKey || event.key.toLowerCase() !== 'm') return;
    event.preventDefault();
    murvaneSound.setMuted(!murvaneSound.muted());
    notice.textContent = murvaneSound.muted() ? 'Sound off / الصوت مكتوم' : 'Sound on / الصوت مسموع';
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 1500);
  });

  window.addEventListener('resize', () => draw());
  window.addEventListener('error', (event) => { if (core) fail(String(event.message)); });

  // Playing again starts a new window; a second press while it starts is ignored,
  // so that no two clocks ever run.
  for (const id of ['again', 'restart']) {
    document.getElementById(id).addEventListener('click', () => {
      if (running || !core) return;
      pressing = null;
      start();
    });
  }

  // The game's code is fetched once the board is on the screen, so that compiling
  // it never holds the first frame back; what the person does meanwhile waits.
  function loadCore() {
    // The wasm comes with its script, not after it.
    const wasm = Object.assign(document.createElement('link'), { rel: 'preload', as: 'fetch', href: 'murvane-web.wasm' });
    wasm.crossOrigin = 'anonymous';
    document.head.append(wasm);
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'murvane-web.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load murvane-web.js'));
      document.body.append(script);
    });
  }

  // A first frame that cannot be shown (its pack missing, say) is an error on the page.
  showCarriedFrame().then(loadCore).then(() => createMurvane()).then((module) => {
    wasmBytes = () => module.HEAP8.length;
    core = {
      start: module.cwrap('murvane_start', 'number', []),
      pressAt: module.cwrap('murvane_press_at', null, ['number', 'number']),
      dragTo: module.cwrap('murvane_drag_to', null, ['number', 'number']),
      releaseAt: module.cwrap('murvane_release_at', null, ['number', 'number']),
      cancelPress: module.cwrap('murvane_cancel_press', null, []),
      clickableAt: module.cwrap('murvane_clickable_at', 'number', ['number', 'number']),
      key: module.cwrap('murvane_key', 'number', ['string']),
      advance: module.cwrap('murvane_advance', null, ['number']),
      takeChange: module.cwrap('murvane_take_change', 'number', []),
      frame: module.cwrap('murvane_frame', 'string', []),
      takeSounds: module.cwrap('murvane_take_sounds', 'string', []),
      soundFiles: module.cwrap('murvane_sound_files', 'string', []),
    };
    return start();
  }).catch((error) => fail(reportOf(error)));

  // What the window shows now and the WebAssembly memory it takes, for the
  // page's tests and benchmark to read.
  let wasmBytes = () => 0;
  window.murvane = { frame: () => frame, wasmBytes: () => wasmBytes(), carriedAsStarted: () => carriedAsStarted };
})();
