// SPDX-License-Identifier: GPL-3.0-or-later
// Runs first, from the page's head: fetches the pack of what the board's first
// frame needs (its pictures and the faces of its captions, described with the
// frame by the game itself when it was built) and decodes it while the rest of
// the page is still read. The page (murvane.js) draws the frame once this is done.
'use strict';

window.murvaneFirstFrame = (() => {
  const carried = JSON.parse(document.getElementById('first-frame').textContent);

  // Every file the page loads is named by its content: "pictures/back-1.jpg" is
  // served as "pictures/back-1.0123456789.jpg", so that no cache ever gives this
  // page a file of another build.
  window.murvaneUrl = (path) => (path in carried.files ? path.replace(/(\.[^./]+)$/, `.${carried.files[path]}$1`) : path);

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

  const answer = fetch(carried.pack.file);
  const pack = answer.then((response) => {
    if (!response.ok) throw new Error(`${carried.pack.file}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  });
  // The faces are in before the pictures: the page measures its captions meanwhile.
  const faces = pack.then((bytes) => Promise.all(carried.pack.faces.map(async ([family, weight, start, end]) => {
    document.fonts.add(await new FontFace(family, bytes.slice(start, end), { weight }).load());
  })));
  const pictures = pack.then(async (bytes) => new Map(await Promise.all(carried.pack.pictures.map(
    async ([file, type, start, end]) => [file, await decode(type, new Uint8Array(bytes, start, end - start))]))));
  // A failure is the page's to report, when it asks.
  // The pack's bytes begin to come: the page asks for the game's code then, so
  // that its request's way there and back overlaps the pack's bytes.
  const packed = answer.then(() => {});
  faces.catch(() => {});
  pictures.catch(() => {});
  packed.catch(() => {});
  // The pictures the pack carries re-encoded smaller (WebP; the game's own are
  // JPEG and GIF), which the page exchanges for the very files once the game runs.
  const standIns = carried.pack.pictures.filter(([, type]) => type === 'image/webp').map(([file]) => file);
  return { frame: carried.frame, build: carried.build, faces, pictures, packed, standIns };
})();
