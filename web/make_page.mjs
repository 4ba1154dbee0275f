// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: writes the page from its template and the game's first frame
// (printed by murvane-first-frame.js), and packs what that frame needs, its
// pictures and the faces of its captions, into one file the page fetches at once.
// One request instead of fifteen: the board is drawn before the game's code is
// even fetched. The page carries the frame and where each file lies in the pack.
//
//   node make_page.mjs [--cwebp=CWEBP --gif2webp=GIF2WEBP] TEMPLATE FIRST_FRAME_JSON PICTURES SITE FACE...
//   FACE: FAMILY:WEIGHT:FILE, a face the page's captions are drawn in
// With cwebp and gif2webp, the pack carries the pictures as WebP where that is
// smaller: the GIF losslessly (drawn at its own size, every pixel the same), the
// JPEGs, which are drawn scaled, at a quality whose difference the eye does not
// see. The page draws them only until it has the very files.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

const options = Object.fromEntries(process.argv.slice(2).filter((a) => a.startsWith('--')).map((a) => a.slice(2).split('=')));
const [template, firstFrame, pictureFolder, site, ...faceArguments] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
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
const scratch = mkdtempSync(join(tmpdir(), 'murvane-pack-'));
// A JPEG's width and height, from its frame header.
function jpegSize(bytes) {
  for (let at = 2; at + 9 < bytes.length; at += 2 + bytes.readUInt16BE(at + 2)) {
    const marker = bytes[at + 1];
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker))
      return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
  }
  throw new Error('a JPEG with no frame header');
}
// The largest box each picture of the frame is drawn into.
const largestBox = new Map();
for (const step of frame.steps.filter((each) => 'picture' in each)) {
  const [, , w, h] = step.box, [w0, h0] = largestBox.get(step.picture) ?? [0, 0];
  largestBox.set(step.picture, [Math.max(w, w0), Math.max(h, h0)]);
}
// The picture as the pack carries it: its own file, or a smaller WebP of it; a
// JPEG shown much smaller than it is, at twice the size of its box (sharp on a
// screen of two pixels a pixel).
function smaller(file, type) {
  const source = join(pictureFolder, file);
  const encoder = type === 'image/gif' ? options.gif2webp : options.cwebp;
  if (!encoder) return [source, type];
  const webp = join(scratch, file + '.webp');
  let settings = ['-m', '6'];
  if (type !== 'image/gif') {
    settings = ['-q', '90', '-m', '6', '-sharp_yuv'];
    const [width, height] = jpegSize(readFileSync(source));
    const [boxWidth, boxHeight] = largestBox.get(file).map((side) => Math.ceil(2 * side));
    if (boxWidth < width && boxHeight < height) settings.push('-resize', String(boxWidth), String(boxHeight));
  }
  execFileSync(encoder, ['-quiet', ...settings, source, '-o', webp]);
  return readFileSync(webp).length < readFileSync(source).length ? [webp, 'image/webp'] : [source, type];
}
const pictureFiles = new Set(frame.steps.filter((step) => 'picture' in step).map((step) => step.picture));
const pictures = [...pictureFiles].map((file) => {
  const type = types[file.slice(file.lastIndexOf('.'))];
  if (!type) throw new Error(`the first frame shows ${file}, a picture of no known kind`);
  const [carried, carriedType] = smaller(file, type);
  return [file, carriedType, ...pack(carried)];
});
rmSync(scratch, { recursive: true });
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
