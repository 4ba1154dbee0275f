// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds in the browser, with Web Audio: the same files and the same
// cues as the desktop (window/sound_cues). Browsers let a page sound only after the
// player's first touch, click or key, so the audio starts there; the files are
// fetched after the first frame and decoded once the audio has started.
// M turns sound off and on, and the choice is kept for the next visit.
'use strict';

const murvaneSound = (() => {
  const storageKey = 'murvane-muted';
  let muted = false;
  try { muted = localStorage.getItem(storageKey) === '1'; } catch { /* private mode: sound stays on */ }
  let context = null;
  const encoded = new Map(); // file -> ArrayBuffer, fetched after the first frame
  const decoded = new Map(); // file -> AudioBuffer
  let queue = [];
  let playing = null;
  const asked = []; // the latest cue files asked for, for the page's tests

  function decode(file) {
    const bytes = encoded.get(file);
    if (!context || !bytes || decoded.has(file)) return;
    encoded.delete(file);
    context.decodeAudioData(bytes).then((buffer) => decoded.set(file, buffer), () => { /* a broken file stays silent */ });
  }

  // Called from the first gesture on: makes (or wakes) the audio context.
  function start() {
    if (!window.AudioContext) return;
    if (!context) context = new AudioContext();
    if (context.state === 'suspended') context.resume();
    for (const file of [...encoded.keys()]) decode(file);
  }

  function playNext() {
    playing = null;
    while (queue.length) {
      const buffer = decoded.get(queue.shift());
      if (!buffer) continue;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.onended = () => { if (playing === source) playNext(); };
      playing = source;
      source.start();
      return;
    }
  }

  // The cues the game asked for, in order, as murvane_take_sounds gives them:
  // "say ar-4.wav" cuts whatever still sounds (a new number, so that sounds never
  // pile up into noise), "effect chime.wav" waits its turn.
  function play(cues) {
    const parsed = cues.map((cue) => {
      const [how, file] = cue.split(' ');
      return { file, cuts: how === 'say' };
    });
    const files = parsed.map((cue) => cue.file);
    asked.push(...files);
    asked.splice(0, Math.max(0, asked.length - 50));
    if (muted || !context || !files.length) return;
    if (parsed.some((cue) => cue.cuts)) {
      queue = [];
      if (playing) {
        const cut = playing;
        playing = null;
        cut.stop();
      }
    }
    queue.push(...files);
    if (!playing) playNext();
  }

  // Fetches every sound once the game is on the screen.
  function load(files) {
    for (const file of files) {
      fetch('sounds/' + file)
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .then((bytes) => {
          if (!bytes) return;
          encoded.set(file, bytes);
          decode(file);
        })
        .catch(() => { /* offline and not cached: that sound stays silent */ });
    }
  }

  function setMuted(quiet) {
    muted = quiet;
    try { localStorage.setItem(storageKey, quiet ? '1' : '0'); } catch { /* not kept */ }
    if (quiet) {
      queue = [];
      if (playing) playing.stop();
    }
  }

  for (const type of ['pointerdown', 'keydown']) document.addEventListener(type, start, { capture: true });

  return {
    load, play, setMuted,
    muted: () => muted,
    asked: () => [...asked],
    audioState: () => (context ? context.state : 'not started'),
  };
})();
