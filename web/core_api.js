// SPDX-License-Identifier: GPL-3.0-or-later
// The page's hold on the game's C functions (murvane_web.h), built into the
// module: once it is ready, module.murvaneCore() gives them as JavaScript functions.
Module['murvaneCore'] = function () {
  var key = cwrap('murvane_key', 'number', ['string']);
  // Names and language tags are short: a longer name is refused before it is
  // copied, and a longer tag (no language's) is taken as none, which is English.
  var short = function (call, longest, none) {
    return function (text) {
      return typeof text === 'string' && text.length <= longest ? call(text) : none;
    };
  };
  var inLanguage = function (call) {
    return function (tag) {
      return call(typeof tag === 'string' && tag.length <= 35 ? tag : '');
    };
  };
  return {
    start: cwrap('murvane_start', 'number', []),
    pressAt: cwrap('murvane_press_at', null, ['number', 'number']),
    dragTo: cwrap('murvane_drag_to', null, ['number', 'number']),
    releaseAt: cwrap('murvane_release_at', null, ['number', 'number']),
    cancelPress: cwrap('murvane_cancel_press', null, []),
    clickableAt: cwrap('murvane_clickable_at', 'number', ['number', 'number']),
    // A string goes to C on the module's stack, four bytes a character: a name
    // longer than any key's is refused here, so that no name can overflow it.
    key: function (name) {
      return typeof name === 'string' && name.length <= 16 ? key(name) : 0;
    },
    advance: cwrap('murvane_advance', null, ['number']),
    nextDeadline: cwrap('murvane_next_deadline', 'number', []),
    nextWake: cwrap('murvane_next_wake', 'number', []),
    takeChange: cwrap('murvane_take_change', 'number', []),
    frame: cwrap('murvane_frame', 'string', []),
    takeSounds: cwrap('murvane_take_sounds', 'string', []),
    takeMoments: cwrap('murvane_take_moments', 'string', []),
    pending: cwrap('murvane_pending', 'number', []),
    soundFiles: cwrap('murvane_sound_files', 'string', []),
    // For a screen reader: what it finds and what it says, in the language of a
    // browser's language tag; a control clicked or given the keyboard by name.
    accessible: inLanguage(cwrap('murvane_accessible', 'string', ['string'])),
    takeSaid: inLanguage(cwrap('murvane_take_said', 'string', ['string'])),
    saySound: cwrap('murvane_say_sound', null, ['number']),
    click: short(cwrap('murvane_click', 'number', ['string']), 16, 0),
    focusOn: short(cwrap('murvane_focus_on', 'number', ['string']), 16, 0),
  };
};
