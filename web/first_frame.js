// SPDX-License-Identifier: GPL-3.0-or-later
// Runs first, from the page's head: fetches the pack of what the board's first
// frame needs (its pictures and the faces of its captions, described with the
// frame by the game itself when it was built) and decodes each part as soon as
// its bytes are in, while the rest of the pack and of the page still arrive. The
// page (murvane.js) draws the frame once all of it is decoded.
'use strict';

window.murvaneFirstFrame = (() => {
  const carried = JSON.parse(document.getElementById('first-frame').textContent);
  const { size, pictures: pictureParts, faces: faceParts } = carried.pack;

  // The pack as it streams in: `upTo(end)` resolves with its bytes once the first
  // `end` of them are there.
  const waiting = []; // { end, resolve, reject }
  const bytes = new Uint8Array(size);
  let received = 0, failure = null;
  function settle() {
    for (const wait of waiting.splice(0)) {
      if (failure) wait.reject(failure);
      else if (received >= wait.end) wait.resolve(bytes);
      else waiting.push(wait);
    }
  }
  const upTo = (end) => new Promise((resolve, reject) => { waiting.push({ end, resolve, reject }); settle(); });
  (async () => {
    const response = await fetch('first-frame.pack');
    if (!response.ok) throw new Error(`first-frame.pack: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
      if (received + chunk.value.length > size) throw new Error(`first-frame.pack is larger than the page's ${size} bytes`);
      bytes.set(chunk.value, received);
      received += chunk.value.length;
      settle();
    }
    if (received < size) throw new Error(`first-frame.pack ends after ${received} of its ${size} bytes`);
  })().catch((error) => {
    failure = error;
    settle();
  });

  // A picture decoded straight from its bytes where the browser can (ImageDecoder:
  // in Chromium twice as fast as through a Blob), else through a Blob.
  async function decode(type, part) {
    if (typeof ImageDecoder !== 'function') return createImageBitmap(new Blob([part], { type }));
    const decoder = new ImageDecoder({ data: part, type });
    const { image } = await decoder.decode();
    try {
      return await createImageBitmap(image);
    } finally {
      image.close();
      decoder.close();
    }
  }

  // The faces come last in the pack: the page measures its captions with them
  // while the last pictures decode.
  const faces = Promise.all(faceParts.map(async ([family, weight, start, end]) => {
    const part = (await upTo(end)).slice(start, end);
    document.fonts.add(await new FontFace(family, part, { weight }).load());
  }));
  const pictures = Promise.all(pictureParts.map(async ([file, type, start, end]) =>
    [file, await decode(type, (await upTo(end)).slice(start, end))])).then((decoded) => new Map(decoded));
  // A failure is the page's to report, when it asks.
  faces.catch(() => {});
  pictures.catch(() => {});
  return { frame: carried.frame, faces, pictures };
})();
