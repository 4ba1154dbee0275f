// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds on the page: beside the canvas, a layer of clear DOM
// nodes over the controls they stand for, named by the core in one language (the
// browser's first), and a live region saying each moment of play once. The core
// decides every name, role and word (murvane_accessible, murvane_take_said); the
// page only lays the nodes where the controls show and hands their clicks back.
'use strict';

const murvaneAccess = (() => {
  const layer = document.getElementById('access');
  const said = document.getElementById('said');
  const canvas = document.getElementById('board');
  // The page's own title is in its own language (Arabic); a screen reader told the
  // game in another hears the tab by the game's title in that one, not Arabic letters
  // in an English voice.
  const pageTitle = document.title;
  // The browser's first language chooses the screen reader's: the core says
  // Arabic for "ar" and "ar-EG", English for any other.
  const firstLanguage = () => (navigator.languages && navigator.languages[0]) || navigator.language || '';
  let language = firstLanguage();

  let core = null;
  let act = null;         // runs a call into the core as the page's input does
  let screenBoxOf = null; // where a box of the window shows in the viewport
  let shown = null;       // what the core last said a screen reader finds
  const nodes = new Map();      // member name -> its node
  const containers = new Map(); // group, or board row, -> its node

  function node(control) {
    let element = nodes.get(control.id);
    if (!element) {
      element = document.createElement('div');
      element.id = 'access-' + control.id;
      element.dataset.member = control.id;
      element.tabIndex = -1;
      // A screen reader's press, or a tap where it lets one through, clicks the
      // control; the mouse and touch never reach the layer (it takes no pointer).
      element.addEventListener('click', (event) => {
        event.preventDefault();
        act(() => core.click(control.id));
      });
      nodes.set(control.id, element);
    }
    set(element, 'role', { button: 'button', radio: 'radio', cell: 'gridcell' }[control.role]);
    set(element, 'aria-label', control.name);
    if (control.role === 'radio') set(element, 'aria-checked', String(control.checked));
    if (control.role === 'cell') set(element, 'aria-colindex', String(control.column));
    element.box = control.box;
    return element;
  }

  // An attribute written only when it changes: each write is news to a screen reader.
  function set(element, name, value) {
    if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  }

  function container(key, role, label) {
    let element = containers.get(key);
    if (!element) {
      element = document.createElement('div');
      element.setAttribute('role', role);
      containers.set(key, element);
    }
    if (label) set(element, 'aria-label', label);
    return element;
  }

  // Puts `children` in `parent`, in order, moving nothing already in its place.
  // With `holdFocused`, the child that holds the focus stays for now even when it
  // is no longer among them (a card that left): removed, it would drop the focus
  // to the page before it reaches the card the cursor moves to, and a screen
  // reader could miss that card.
  function keep(parent, children, holdFocused) {
    if (holdFocused && parent.contains(document.activeElement)) {
      const holder = [...parent.children].find((child) => child.contains(document.activeElement));
      if (holder && !children.includes(holder)) children = [...children, holder];
    }
    // Only what left is taken out and only what is out of its place is moved: a
    // node taken out, even to go back at once, loses the focus.
    for (const child of [...parent.children]) if (!children.includes(child)) child.remove();
    children.forEach((child, i) => {
      if (parent.children[i] !== child) parent.insertBefore(child, parent.children[i] ?? null);
    });
  }

  // Builds the layer from what the core says: the buttons, each group of radios
  // and the grid of cards with its rows, in the keyboard's order.
  function build(found, holdFocused = false) {
    const top = [];
    const members = new Map(); // container -> its nodes, in order
    const grid = container('board', 'grid', found.groups.board);
    for (const control of found.controls) {
      const element = node(control);
      let parent = layer;
      if (control.role === 'cell') {
        parent = container('row ' + control.row, 'row');
        set(parent, 'aria-rowindex', String(control.row));
        if (!members.has(grid)) { members.set(grid, []); top.push(grid); }
        if (!members.get(grid).includes(parent)) members.get(grid).push(parent);
      } else if (control.group) {
        parent = container(control.group, 'radiogroup', found.groups[control.group]);
      }
      if (parent === layer) top.push(element);
      else {
        if (!members.has(parent)) { members.set(parent, []); if (control.role !== 'cell') top.push(parent); }
        members.get(parent).push(element);
      }
    }
    for (const [parent, children] of members) keep(parent, children, holdFocused);
    keep(layer, top, holdFocused);
    for (const [id, element] of nodes) if (!element.isConnected) nodes.delete(id);
    for (const element of [layer, said, canvas]) set(element, 'lang', found.language);
    for (const element of [layer, said]) set(element, 'dir', found.language === 'ar' ? 'rtl' : 'ltr');
    set(canvas, 'aria-label', found.title);
    const title = found.language === document.documentElement.lang ? pageTitle : found.title;
    if (document.title !== title) document.title = title;
    const speaker = document.getElementById('sound');
    set(speaker, 'aria-label', found.sound);
    set(speaker, 'lang', found.language);
  }

  // Lays every node over what it stands for, as the page shows it now: every box
  // found first, then the nodes moved, so that the page is laid out once.
  function place() {
    if (!shown || !screenBoxOf) return;
    const boxes = [...nodes.values()].map((element) => [element, screenBoxOf(element.box) ?? { left: 0, top: 0, width: 0, height: 0 }]);
    for (const [element, box] of boxes)
      for (const edge of ['left', 'top', 'width', 'height'])
        if (element.style[edge] !== box[edge] + 'px') element.style[edge] = box[edge] + 'px';
  }

  // The keys act on one control: the page's focus follows it while the focus is
  // in the game, so that a screen reader says it; the keys still go to the core.
  const inGame = () => document.activeElement === canvas || document.activeElement === document.body || layer.contains(document.activeElement);
  function follow() {
    const focused = shown.controls.find((control) => control.focused);
    const element = focused && nodes.get(focused.id);
    if (element && document.activeElement !== element && inGame()) element.focus({ preventScroll: true });
  }

  // A screen reader that moves the focus onto a node moves the keyboard there.
  layer.addEventListener('focusin', (event) => {
    const member = event.target.dataset.member;
    const focused = shown?.controls.find((control) => control.focused);
    if (member && member !== focused?.id) act(() => core.focusOn(member));
  });

  // A person who changes the browser's languages hears the game in the new first
  // one from then on.
  window.addEventListener('languagechange', () => {
    language = firstLanguage();
    if (core) core.takeSaid(language);
    show();
  });

  // What the window shows for a screen reader, read again after a change once the
  // frame is drawn: the layer never holds a frame back.
  let showing = 0;
  function showSoon() {
    if (!showing) showing = setTimeout(() => { showing = 0; show(); });
  }
  function show() {
    if (!core || canvas.hidden) return; // the game closed or failed meanwhile
    const text = core.accessible(language);
    if (!text) return hide(true);
    shown = JSON.parse(text);
    layer.hidden = false;
    // The focus goes from the node it was on straight to the one the keys act on
    // now, and only then is a node that left taken away.
    build(shown, true);
    place();
    follow();
    build(shown);
  }

  // Says what play said since last asked, once: the region empties after a while,
  // so that what was said is not found there again.
  let emptying = 0;
  function tell() {
    if (!core) return;
    const words = core.takeSaid(language);
    if (!words) return;
    said.textContent = words;
    clearTimeout(emptying);
    emptying = setTimeout(() => { said.textContent = ''; }, 1500);
  }

  function hide(hidden) {
    layer.hidden = hidden;
    if (hidden) said.textContent = '';
  }

  return {
    // The core has started: `act` runs a call as the page runs the person's input.
    start(theCore, theAct, theScreenBoxOf) {
      core = theCore;
      act = theAct;
      screenBoxOf = theScreenBoxOf;
      core.takeSaid(language); // play is heard from here on
      show();
    },
    show: showSoon, place, tell, hide,
    // Sound off or on, said with the next thing said.
    saySound: (on) => act && act(() => core.saySound(on ? 1 : 0)),
  };
})();
