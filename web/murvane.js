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

  // -- Pictures and faces: the two things only the page can do for the frame,
  // decoding pictures and shaping text. Everything else about the look is decided
  // by the core, in the steps of its description.

  function picture(file) {
    const known = pictures.get(file);
    if (known && !(known instanceof Promise)) return known;
    if (!known) {
      const loading = loadPicture(file).then((image) => {
        pictures.set(file, image);
        draw(); // a picture that arrives late is drawn as soon as it is there
      }, (error) => fail(reportOf(error)));
      pictures.set(file, loading);
    }
    return null;
  }

  // A picture the network did not give is asked for again, twice, after a short
  // wait (a phone between two networks); then the page cannot show its board.
  async function loadPicture(file) {
    const url = murvaneUrl('pictures/' + file);
    for (let attempt = 1; ; ++attempt) {
      let problem;
      try {
        const response = await fetch(url);
        if (response.ok) {
          const image = new Image();
          image.src = URL.createObjectURL(await response.blob());
          try {
            await image.decode();
            return image;
          } finally {
            URL.revokeObjectURL(image.src);
          }
        }
        problem = `${response.status} ${response.statusText}`;
      } catch (error) {
        problem = String(error);
      }
      if (attempt === 3) throw new Error(`cannot load the picture ${url}: ${problem}`);
      await new Promise((resolve) => setTimeout(resolve, 500 * attempt));
    }
  }

  const picturesOf = (description) => description.steps.filter((step) => 'picture' in step).map((step) => step.picture);

  // The page's faces for the core's typefaces: the Arabic letters from the first,
  // Latin letters and digits from the next.
  const families = { naskh: '"Murvane Naskh", "Murvane Latin"', sans: '"Murvane Sans Arabic", "Murvane Latin"' };
  const fontOf = (group, pixels) => `${group.bold ? 'bold ' : ''}${pixels}px ${families[group.face]}`;

  // The largest size of the group's range at which the text fits its room.
  const fitted = new Map();
  function fittedPixels(group, text, room) {
    if (!text) return group.largest; // nothing to measure: no face to fetch for it
    const key = `${group.face}/${group.bold}/${group.largest}/${group.smallest}/${room}/${text}`;
    if (fitted.has(key)) return fitted.get(key);
    let size = group.largest;
    context.save();
    for (;;) {
      context.font = fontOf(group, size);
      if (size <= group.smallest || context.measureText(text).width <= room) break;
      --size;
    }
    context.restore();
    fitted.set(key, size);
    return size;
  }
  // The size a group's captions share: the largest at which every member fits.
  const groupPixels = (group) => Math.min(group.largest, ...group.members.map(([text, room]) => fittedPixels(group, text, room)));

  // A caption on one line, centred vertically in its box and placed as the core
  // says; its halo, when it has one, under it one pixel each way.
  function drawText(step, group, pixels) {
    const [x, y, w, h] = step.box;
    context.save();
    context.font = fontOf(group, pixels);
    context.direction = step.rtl ? 'rtl' : 'ltr';
    context.textAlign = step.align;
    context.textBaseline = 'alphabetic';
    const metrics = context.measureText(step.text);
    const ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
    const baseline = y + (h - (ascent + descent)) / 2 + ascent;
    const anchor = step.align === 'left' ? x : step.align === 'right' ? x + w : x + w / 2;
    if (step.halo) {
      context.fillStyle = step.halo;
      for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) context.fillText(step.text, anchor + dx, baseline + dy);
    }
    context.fillStyle = step.ink;
    context.fillText(step.text, anchor, baseline);
    context.restore();
  }

  // Carries out one step of the core's description; its caption sized within
  // `groups` (the frame's own, or as a region of the arrangement widened them).
  function drawStep(step, groupSizes, groups) {
    if ('fill' in step) {
      context.fillStyle = step.colour;
      context.fillRect(...step.fill);
    } else if ('picture' in step) {
      const loaded = picture(step.picture);
      if (loaded && step.naturalSize) context.drawImage(loaded, 0, 0);
      else if (loaded) context.drawImage(loaded, ...step.box); // stretched to its box
    } else if ('line' in step) {
      const [x1, y1, x2, y2] = step.line;
      context.lineWidth = step.width;
      context.lineCap = 'square';
      context.strokeStyle = step.colour;
      context.beginPath();
      context.moveTo(x1, y1);
      context.lineTo(x2, y2);
      context.stroke();
    } else if ('ellipse' in step) {
      const [x, y, w, h] = step.ellipse;
      context.beginPath();
      context.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
      context.fillStyle = step.inside;
      context.fill();
      if (step.width > 0) {
        context.lineWidth = step.width;
        context.strokeStyle = step.edge;
        context.stroke();
      }
    } else if ('outline' in step) {
      context.lineJoin = 'miter';
      context.lineCap = 'square';
      context.lineWidth = step.width;
      context.strokeStyle = step.colour;
      context.strokeRect(...step.outline);
    } else if ('dots' in step) {
      context.fillStyle = step.colour;
      for (let i = 0; i < step.dots.length; i += 2) context.fillRect(step.dots[i], step.dots[i + 1], 1, 1);
    } else if ('text' in step) {
      const group = groups[step.group];
      if (!groupSizes.has(group)) groupSizes.set(group, groupPixels(group));
      drawText(step, group, groupSizes.get(group));
    }
  }

  // -- The board: as large as the viewport allows, drawn at the screen's own pixel
  // density; on a tall, narrow screen its parts rearranged round the cards
  // (arrangement.js), each part of the window drawn with its own transform.
  let arrangement = null;
  function fitToViewport() {
    // The layout viewport, which a pinch zoom leaves as it is.
    const viewport = document.documentElement;
    arrangement = murvaneArrangement.choose(viewport.clientWidth, viewport.clientHeight, frame);
    const cssWidth = arrangement.width, cssHeight = arrangement.height;
    const ratio = window.devicePixelRatio || 1;
    const pixelWidth = Math.round(cssWidth * ratio), pixelHeight = Math.round(cssHeight * ratio);
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    document.body.dataset.arrangement = arrangement.name;
  }

  // The speaker button sits on the green ground right of the wooden frame, at the
  // top: the same box as the desktop's (app/sound_button.h).
  const soundCorner = [874, 14, 64, 64];
  const soundButton = document.getElementById('sound');
  function placeSoundButton() {
    const shown = canvas.hidden || !ready ? null : screenBoxOf(soundCorner);
    soundButton.hidden = !shown;
    if (!shown) return;
    const { left, top, width, height } = shown;
    Object.assign(soundButton.style, { left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px' });
  }
  const showSound = (quiet) => soundButton.setAttribute('aria-pressed', quiet ? 'false' : 'true');

  function draw() {
    if (!ready || !frame || frame.state !== 'running') return;
    fitToViewport();
    context.setTransform(1, 0, 0, 1, 0, 0);
    if (arrangement.name !== 'wide') context.clearRect(0, 0, canvas.width, canvas.height);
    placeSoundButton();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    const groupSizes = new Map(); // group -> the size its captions share
    arrangement.draw(context, frame, (step, groups) => drawStep(step, groupSizes, groups), canvas);
    murvaneAccess.place(); // what a screen reader finds lies over what it stands for
  }

  // -- The window's life: running, closed by Exit, or ended by a run-time error.
  function show(screen) {
    canvas.hidden = screen !== canvas;
    closedScreen.hidden = screen !== closedScreen;
    failedScreen.hidden = screen !== failedScreen;
    placeSoundButton();
    murvaneAccess.hide(screen !== canvas);
    if (screen === canvas) canvas.focus();
  }

  // An error and where it came from (Firefox's stack leaves out the message).
  const reportOf = (error) => {
    const text = String(error);
    return error && error.stack ? (error.stack.startsWith(text) ? error.stack : `${text}\n${error.stack}`) : text;
  };
  const lines = (text) => text.split('\n').filter(Boolean);

  // The error screen says what to do in Arabic and English; what went wrong, as
  // the engine or the browser said it, stays under its details for a bug report.
  const engineSaid = []; // the last lines the engine wrote to its error stream
  function fail(report) {
    if (!failedScreen.hidden) return; // the first report is the one that tells
    running = false;
    started = false;
    waiting = [];
    document.getElementById('report').textContent = [report, ...engineSaid].join('\n');
    show(failedScreen);
    document.getElementById('restart').focus();
  }

  // Reads what the core now shows and draws it, when it changed; after every input and tick.
  function refresh(changed = core.takeChange()) {
    if (!changed) return;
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
    murvaneAccess.show();
  }

  // What happened in play, as the core tells it (a card shown, a pair found, a
  // pair gone, a deal, a star won, a round finished): the latest fifty, for
  // whatever on the page follows play.
  const heard = [];
  function hear(moments) {
    heard.push(...moments);
    heard.splice(0, Math.max(0, heard.length - 50));
  }

  // -- Time: the core's clock follows real time, but the page does not call it
  // every frame. Before anything the person does, the clock is brought up to the
  // moment; between, the page sleeps until the core's next tick that can change
  // something (a pair to take off, a round to end, the start-up tick), and what a
  // tick changes is drawn and heard together with the screen's next frame. The
  // one-second tick that only counts is not worth waking for: the ticks slept
  // through run, in order, when the clock next catches up, as if the page had been
  // awake. A page in the background sleeps too, and catches up when shown again.
  let clockTime = 0; // the page's time the core's clock has caught up with
  let wake = 0;      // the timeout that wakes the page for the next tick
  // Catching up runs every tick slept through, a few microseconds each, for at
  // most ten minutes back: after a longer sleep the clock takes up from there.
  const longestCatchUp = 10 * 60 * 1000;
  function catchUp() {
    const now = performance.now();
    // The core takes at most a second a call.
    for (let behind = Math.min(now - clockTime, longestCatchUp); behind > 0; behind -= 1000) core.advance(Math.min(behind, 1000));
    clockTime = now;
  }
  function sleepUntilDue() {
    clearTimeout(wake);
    if (!running || !started || document.hidden) return;
    const due = core.nextWake(); // from clockTime; -1: nothing until the person acts
    if (due >= 0) wake = setTimeout(tick, Math.max(0, Math.ceil(due - (performance.now() - clockTime))));
  }
  function tick() {
    if (!running || !started) return;
    try {
      catchUp();
      const news = core.pending(); // most ticks ask for no sound and change nothing
      const sounds = news ? lines(core.takeSounds()) : [];
      if (news) hear(lines(core.takeMoments()).map((line) => JSON.parse(line)));
      const changed = core.takeChange();
      if (sounds.length || changed || news) {
        requestAnimationFrame(() => {
          if (!running) return;
          try {
            murvaneSound.play(sounds);
            refresh(changed);
            murvaneAccess.tell(); // what a screen reader hears of the tick, with its frame
          } catch (error) {
            fail(reportOf(error));
          }
        });
      }
    } catch (error) {
      fail(reportOf(error));
    }
    sleepUntilDue();
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? sleepUntilDue() : act(() => {})));

  function act(work) {
    if (!running) return;
    if (!started) {
      waiting.push(work);
      return;
    }
    try {
      catchUp();
      work();
      // The sounds and moments of whatever ran, the ticks caught up with included.
      murvaneSound.play(lines(core.takeSounds()));
      hear(lines(core.takeMoments()).map((line) => JSON.parse(line)));
      refresh();
      murvaneAccess.tell();
    } catch (error) {
      fail(reportOf(error));
    }
    sleepUntilDue();
  }

  // The captions' sizes, found once their faces are in.
  function measureCaptions(description) {
    description.groups.forEach(groupPixels);
  }

  // Shows a frame whole: its pictures and the faces of its captions are there
  // before it is drawn.
  async function drawWhole(description) {
    await Promise.all([
      ...picturesOf(description).map((file) => { picture(file); return pictures.get(file); }),
      ...description.steps.filter((step) => 'text' in step)
        .map((step) => document.fonts.load(fontOf(description.groups[step.group], 16), step.text)),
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
    const first = carriedAsStarted === null;
    if (first) carriedAsStarted = carried !== null && JSON.stringify(frame) === JSON.stringify(carried.frame);
    running = true;
    // The carried board is this very frame, already on the screen: nothing to draw.
    if (!(first && carriedAsStarted && ready)) await drawWhole(frame);
    if (!running) return;
    core.takeChange();
    clockTime = performance.now();
    started = true;
    murvaneAccess.start(core, act, screenBoxOf);
    // The sounds are fetched before what the person did meanwhile is played, so
    // that a card tapped as the game starts speaks as soon as its number is in.
    murvaneSound.load(lines(core.soundFiles()));
    for (const work of waiting.splice(0)) act(work);
    document.body.dataset.ready = 'true'; // the game is on the screen and plays
    performance.mark('murvane-playing');
    fetchOwnPictures();
    // Every file is kept for offline play once the game is on the screen, so that
    // keeping them never delays the first frame.
    if ('serviceWorker' in navigator) keepForOffline();
    sleepUntilDue();
  }

  // The service worker keeps this build. A worker of this very build waiting
  // behind one of an earlier build (still open in another tab, or the page this
  // one replaced) is let take over: this page is its build, so nothing mixes.
  function keepForOffline() {
    const takeOver = (worker) => worker?.postMessage({ takeOver: carried?.build });
    const whenInstalled = (worker) => worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') takeOver(worker);
    });
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).then((registration) => {
      takeOver(registration.waiting);
      whenInstalled(registration.installing);
      registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
    }, (error) => console.warn('the page is not kept for offline play: ' + error));
    // The worker of this build, once it runs, removes what earlier builds kept.
    navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage({ tidy: carried?.build }));
  }

  // -- Input: whatever points (mouse, touch or pen) presses, moves and lets go as
  // the desktop's mouse does, and the core decides what that clicks: the control
  // under the press shows pressed, and the release over that same control clicks it.
  // The point of the window under the pointer, taken as the person acts: the core
  // may get it only later, once it runs.
  // A point on no part of the window is nowhere: no control holds it.
  function clientPoint(event) {
    const box = canvas.getBoundingClientRect();
    const point = arrangement?.toDesign([event.clientX - box.left, event.clientY - box.top]);
    return point ?? [NaN, NaN];
  }

  // Where a box of the window (design pixels) shows in the viewport, in CSS
  // pixels, for what the page lays over the canvas; null where it does not show.
  function screenBoxOf(designBox) {
    if (!arrangement) return null;
    const box = canvas.getBoundingClientRect();
    const shown = arrangement.screenBoxOf(designBox);
    return shown && { left: box.left + shown.left, top: box.top + shown.top, width: shown.width, height: shown.height };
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

  // M and the speaker button turn sound off and on, said briefly over the window
  // as on the desktop; the button shows which it is, in every tab as it follows.
  const notice = document.getElementById('notice');
  let noticeTimer = 0;
  function toggleSound() {
    murvaneSound.setMuted(!murvaneSound.muted());
    murvaneAccess.saySound(!murvaneSound.muted());
    notice.textContent = murvaneSound.muted() ? 'Sound off / الصوت مكتوم' : 'Sound on / الصوت مسموع';
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 1500);
  }
  showSound(murvaneSound.muted());
  murvaneSound.onChange(showSound);

  // The key is known by its place, not its letter, so that it works under any
  // layout (an Arabic one gives "ة" there), or by its letter where the keyboard
  // tells no place (some on-screen ones); held down, it turns sound off or on once.
  document.addEventListener('keydown', (event) => {
    if (!running || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.code ? event.code !== 'KeyM' : event.key.toLowerCase() !== 'm') return;
    event.preventDefault();
    if (event.repeat) return;
    toggleSound();
  });

  // The button answers a press and release on it (a click, a tap, or a screen
  // reader's press); pressing it takes no focus from the board, so the keys stay
  // the game's.
  soundButton.addEventListener('pointerdown', (event) => event.preventDefault());
  soundButton.addEventListener('mousedown', (event) => event.preventDefault());
  soundButton.addEventListener('click', () => {
    if (running) toggleSound();
  });

  window.addEventListener('resize', () => { draw(); placeSoundButton(); });
  window.addEventListener('error', (event) => { if (core) fail(String(event.message)); });

  // Playing again starts a new window; a second press while it starts is ignored,
  // so that no two clocks ever run.
  document.getElementById('again').addEventListener('click', () => {
    if (running || !core) return;
    pressing = null;
    start();
  });
  // After an error the page starts again from the network (or the kept copy).
  document.getElementById('restart').addEventListener('click', () => location.reload());

  // The game's code is fetched beside the first frame, its wasm compiled as it
  // streams in, and its script run and the game started once the board is on
  // the screen, so that none of it holds the first frame back; what the person
  // does meanwhile waits.
  let compiledCore = null;
  const wasm = () => fetch(murvaneUrl('murvane-web.wasm'), { credentials: 'same-origin' });
  let wasmAnswer = null;
  function fetchCore() {
    const script = Object.assign(document.createElement('link'), { rel: 'preload', as: 'script', href: murvaneUrl('murvane-web.js') });
    document.head.append(script);
    wasmAnswer = wasm();
    wasmAnswer.catch(() => {}); // reported when the game starts
  }
  // The wasm is compiled once the board is drawn, as the rest of its bytes come:
  // compiling beside the first frame's decoding would slow the frame on a
  // machine of few cores, and the bytes already in are not fetched again.
  function compileCore() {
    // A server that does not say application/wasm cannot stream it: compiled whole.
    compiledCore = WebAssembly.compileStreaming(wasmAnswer ?? wasm())
      .catch(() => wasm().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    compiledCore.catch(() => {}); // reported when the game starts
  }
  function loadCore() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = murvaneUrl('murvane-web.js');
      script.onload = resolve;
      script.onerror = () => reject(new Error(`cannot load ${script.src}`));
      document.body.append(script);
    });
  }
  // The module with the wasm compiled above.
  async function runCore() {
    const wasm = await compiledCore;
    let notInstantiated;
    const failed = new Promise((resolve, reject) => { notInstantiated = reject; });
    return Promise.race([failed, createMurvane({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), notInstantiated);
        return {};
      },
      locateFile: (path) => murvaneUrl(path),
      printErr: (text) => { engineSaid.push(text); engineSaid.splice(0, engineSaid.length - 20); console.warn(text); },
    })]);
  }

  // The pictures the pack carried as smaller stand-ins are exchanged for the very
  // files once the game plays, each drawn as soon as it is in; until then, or
  // offline without them, the stand-in stays.
  let ownPicturesFetched = false;
  function fetchOwnPictures() {
    if (ownPicturesFetched) return;
    ownPicturesFetched = true;
    for (const file of carried?.standIns ?? []) {
      loadPicture(file).then((image) => { pictures.set(file, image); draw(); }, () => {});
    }
  }

  // The game's code is asked for once the board is drawn, or sooner where the
  // pack is slow to come: 150 ms after its bytes begin, so that on a slow network
  // the code's way there and back overlaps the pack's bytes, while on a fast one
  // its bytes do not come in beside the first frame's decoding. It runs once the
  // board is drawn. A first frame that cannot be shown (its pack missing, say) is
  // an error on the page.
  const carriedShown = showCarriedFrame();
  const packSlow = carried ? carried.packed.then(() => new Promise((resolve) => setTimeout(resolve, 150))) : Promise.resolve();
  const coreFetched = Promise.race([carriedShown.catch(() => {}), packSlow]).then(fetchCore);
  coreFetched.catch(() => {}); // reported below, once
  carriedShown.then(() => coreFetched).then(() => { compileCore(); return loadCore(); }).then(() => runCore().catch((error) => {
    throw new Error(`the game's code did not start (${murvaneUrl('murvane-web.wasm')}): ${reportOf(error)}`);
  })).then((module) => {
    wasmBytes = () => module.HEAP8.length;
    core = module.murvaneCore();
    return start();
  }).catch((error) => fail(reportOf(error)));

  // What the window shows now and the WebAssembly memory it takes, for the
  // page's tests and benchmark to read.
  let wasmBytes = () => 0;
  window.murvane = {
    frame: () => frame, wasmBytes: () => wasmBytes(), carriedAsStarted: () => carriedAsStarted, moments: () => [...heard],
    screenBoxOf, arrangement: () => arrangement?.name ?? null,
  };
})();
