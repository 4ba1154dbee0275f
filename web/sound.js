// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds in the browser, with Web Audio: the same files, the same cues
// and the same mixing as the desktop (window/sound_cues). The files are fetched and
// decoded as soon as the game is on the screen; browsers let a page sound only
// after the player's first touch, click or key, so the audio starts there.
// M and the sound button turn sound off and on; the choice is kept for the next visit, and every open
// tab of the game follows it.
'use strict';

const murvaneSound = (() => {
  const storageKey = 'murvane-muted';
  const keptMuted = () => {
    try { return localStorage.getItem(storageKey) === '1'; } catch { return false; /* private mode: sound stays on */ }
  };
  let muted = keptMuted();
  let context = null; // the audio context, made at the first gesture
  // Decoding needs no gesture: an offline context decodes every file as it comes,
  // at the files' own rate, so that the first card turned has its number ready.
  // Where there is none, the files wait for the audio context.
  const decoder = window.OfflineAudioContext ? new OfflineAudioContext(1, 1, 22050) : null;
  const encoded = new Map(); // file -> ArrayBuffer, waiting for a context to decode it
  const decoded = new Map(); // file -> AudioBuffer
  const lost = new Set(); // files that could not be fetched or decoded: silent
  // Cues asked before their sound was ready (a tap as the game starts), played
  // when it is, unless they have grown too late to belong to what the child did.
  let early = [];
  const lateness = 1500; // ms
  let speaking = null; // the number still speaking
  const sounding = new Set(); // every sound still playing
  const asked = []; // the latest cue files asked for, for the page's tests

  function decode(file) {
    const by = decoder ?? context;
    const bytes = encoded.get(file);
    if (!by || !bytes) return;
    encoded.delete(file);
    by.decodeAudioData(bytes).then((buffer) => {
      decoded.set(file, buffer);
      playEarly();
    }, () => {
      lost.add(file); // a broken file stays silent
      playEarly();
    });
  }

  // Called from every gesture on: makes the audio context, or wakes it while the
  // browser still holds it. A touch's press does not yet let the page sound (its
  // release does), so the context waits for a gesture the browser counts.
  function start() {
    if (!window.AudioContext || (navigator.userActivation && !navigator.userActivation.isActive)) return;
    if (!context) {
      context = new AudioContext();
      for (const file of [...encoded.keys()]) decode(file);
    }
    if (context.state === 'suspended') context.resume().catch(() => { /* the next gesture tries again */ });
  }

  function stopAll() {
    early = [];
    for (const source of [...sounding]) source.stop();
    sounding.clear();
    speaking = null;
  }

  // One cue, mixed as the core's cue logic says: a number cuts the number still
  // speaking and nothing else; every other sound plays over whatever sounds and
  // runs to its end.
  function sound(file, cuts) {
    const source = context.createBufferSource();
    source.buffer = decoded.get(file);
    source.connect(context.destination);
    source.onended = () => {
      sounding.delete(source);
      if (speaking === source) speaking = null;
    };
    if (cuts) {
      if (speaking) speaking.stop();
      speaking = source;
    }
    sounding.add(source);
    source.start();
  }

  // Plays the early cues whose sounds are now ready; drops those grown too late
  // and those whose files are lost.
  function playEarly() {
    if (!context || muted) return;
    const now = performance.now();
    early = early.filter((cue) => {
      if (now - cue.at > lateness || lost.has(cue.file)) return false;
      if (!decoded.has(cue.file)) return true;
      sound(cue.file, cue.cuts);
      return false;
    });
  }

  // The cues of one moment of play, as murvane_take_sounds gives them: "say ar-4.wav"
  // is a number (it cuts the number still speaking), "effect chime.wav" plays over
  // whatever sounds. They all start now.
  function play(cues) {
    const parsed = cues.map((cue) => {
      const [how, file] = cue.split(' ');
      return { file, cuts: how === 'say' };
    });
    asked.push(...parsed.map((cue) => cue.file));
    asked.splice(0, Math.max(0, asked.length - 50));
    if (muted || !context) return;
    const at = performance.now();
    for (const { file, cuts } of parsed) {
      if (cuts) {
        // A new number: the one still speaking, or still waiting, is not heard.
        if (speaking) speaking.stop();
        speaking = null;
        early = early.filter((cue) => !cue.cuts);
      }
      if (decoded.has(file)) sound(file, cuts);
      else if (!lost.has(file)) early.push({ file, cuts, at });
    }
  }

  // Fetches every sound once the game is on the screen.
  function load(files) {
    for (const file of files) {
      if (decoded.has(file) || encoded.has(file)) continue;
      fetch(murvaneUrl('sounds/' + file))
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .then((bytes) => {
          if (!bytes) throw new Error(file);
          encoded.set(file, bytes);
          decode(file);
        })
        .catch(() => { lost.add(file); playEarly(); }); // offline and not cached: that sound stays silent
    }
  }

  const watchers = []; // what shows the choice (the sound button), told of each change
  function follow(quiet) {
    muted = quiet;
    if (quiet) stopAll();
    for (const watch of watchers) watch(quiet);
  }

  function setMuted(quiet) {
    follow(quiet);
    try { localStorage.setItem(storageKey, quiet ? '1' : '0'); } catch { /* not kept */ }
  }

  // Another tab of the game turned sound off or on: this one follows.
  window.addEventListener('storage', (event) => {
    if (event.key === storageKey || event.key === null) follow(keptMuted());
  });

  for (const type of ['pointerdown', 'pointerup', 'keydown']) document.addEventListener(type, start, { capture: true });

  return {
    load, play, setMuted,
    muted: () => muted,
    onChange: (watch) => watchers.push(watch),
    asked: () => [...asked],
    audioState: () => (context ? context.state : 'not started'),
  };
})();
