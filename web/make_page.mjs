// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: writes the page from its template and the game's first frame
// (printed by murvane-first-frame.js), and packs what that frame needs, its
// pictures and the faces of its captions, into one file the page fetches at once.
// One request instead of fifteen: the board is drawn before the game's code is
// even fetched. The page carries the frame and where each file lies in the pack.
//
//   node make_page.mjs TEMPLATE FIRST_FRAME_JSON PICTURES SITE FACE...
//   FACE: FAMILY:WEIGHT:FILE, a face the page's captions are drawn in
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [template, firstFrame, pictureFolder, site, ...faceArguments] = process.argv.slice(2);
const frameText = readFileSync(firstFrame, 'utf8').trim();
const frame = JSON.parse(frameText); // a description that does not read stops the build
if (frame.state !== 'running') throw new Error(`the game's first frame is ${frame.state}: ${frame.report || ''}`);

const parts = [];
let size = 0;
function pack(file) {
  const bytes = readFileSync(file);
  parts.push(bytes);
  size += bytes.length;
  return [size - bytes.length, size];
}

const types = { '.gif': 'image/gif', '.jpg': 'image/jpeg', '.png': 'image/png' };
const pictureFiles = new Set(frame.steps.filter((step) => 'picture' in step).map((step) => step.picture));
const pictures = [...pictureFiles].map((file) => {
  const type = types[file.slice(file.lastIndexOf('.'))];
  if (!type) throw new Error(`the first frame shows ${file}, a picture of no known kind`);
  return [file, type, ...pack(join(pictureFolder, file))];
});
const faces = faceArguments.map((argument) => {
  const [family, weight, file] = argument.split(':');
  if (!file) throw new Error(`a face is FAMILY:WEIGHT:FILE, not ${argument}`);
  return [family, weight, ...pack(file)];
});
writeFileSync(join(site, 'first-frame.pack'), Buffer.concat(parts));

const carried = JSON.stringify({ pack: { pictures, faces } }).replace(/}$/, `,"frame":${frameText}}`);

// The style and scripts marked data-inline come inside the page, read from beside
// the template. Inside a script element only "</script" could end it early: JSON
// may spell "</" as "<\/", and a script that has it stops the build.
function beside(file) {
  const text = readFileSync(join(dirname(template), file), 'utf8').trim();
  if (/<\/(script|style)/i.test(text)) throw new Error(`${file} cannot go inside the page: it has an end tag`);
  return text;
}
writeFileSync(join(site, 'index.html'), readFileSync(template, 'utf8')
  .replace(/<link rel="stylesheet" href="([^"]+)" data-inline>/g, (_, file) => `<style>\n${beside(file)}\n</style>`)
  .replace(/<script src="([^"]+)" data-inline><\/script>/g, (_, file) => `<script>\n${beside(file)}\n</script>`)
  .replace('@FIRST_FRAME@', () => carried.replaceAll('</', '<\\/')));
