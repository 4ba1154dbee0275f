// SPDX-License-Identifier: GPL-3.0-or-later
// The page's hold on the game's C functions (murvane_web.h), built into the
// module: once it is ready, module.murvaneCore() gives them as JavaScript functions.
Module['murvaneCore'] = function () {
  var key = cwrap('murvane_key', 'number', ['string']);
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
    takeChange: cwrap('murvane_take_change', 'number', []),
    frame: cwrap('murvane_frame', 'string', []),
    takeSounds: cwrap('murvane_take_sounds', 'string', []),
    takeMoments: cwrap('murvane_take_moments', 'string', []),
    pending: cwrap('murvane_pending', 'number', []),
    soundFiles: cwrap('murvane_sound_files', 'string', []),
  };
};
