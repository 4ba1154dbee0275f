// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: writes the site, the folder a web server serves and nothing
// else. Every file the page loads is named by its content (a hash in its name),
// so that no cache can ever hand the page a file of another build; the page, its
// manifest and its service worker keep their names and name the others.
//
// The page is written from its template and the game's first frame (printed by
// murvane-first-frame.cjs), and what that frame needs, its pictures and the
// faces of its captions, is packed into one file the page fetches at once: one
// request instead of fifteen, and the board is drawn before the game's code is
// even fetched. The page carries the frame, where each file lies in the pack and
// every file's hash.
//
//   node make_page.mjs SITE_JSON [--pictures FOLDER] [--site FOLDER]
//   SITE_JSON (written by web/CMakeLists.txt): { template, firstFrame, pictures,
//   site, worker, faces: [[FAMILY, WEIGHT, FILE]...], files: [[PATH, FILE]...],
//   kept: [[PATH, FILE]...] }; files are loaded by the page, kept (licences) are
//   served as they are. --pictures and --site replace those of SITE_JSON (the
//   tests build a site with a picture changed). With `cwebp` and `gif2webp`
//   (their paths) in SITE_JSON, the pack carries the pictures as WebP where that
//   is smaller: the GIF losslessly (drawn at its own size, every pixel the same),
//   the JPEGs, which are drawn scaled, at a quality whose difference the eye does
//   not see. The page draws them only until it has the very files.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';

const [inputs, ...options] = process.argv.slice(2);
const site = JSON.parse(readFileSync(inputs, 'utf8'));
for (let i = 0; i < options.length; i += 2) site[options[i].replace(/^--/, '')] = options[i + 1];

const frameText = readFileSync(site.firstFrame, 'utf8').trim();
const frame = JSON.parse(frameText); // a description that does not read stops the build
if (frame.state !== 'running') throw new Error(`the game's first frame is ${frame.state}: ${frame.report || ''}`);

// The site is written anew each time: a file of an earlier build is never left in it.
rmSync(site.site, { recursive: true, force: true });
function write(path, bytes) {
  mkdirSync(dirname(join(site.site, path)), { recursive: true });
  writeFileSync(join(site.site, path), bytes);
}

// PATH as served: "pictures/back-1.jpg" becomes "pictures/back-1.0123456789.jpg".
const hashes = {}; // path -> the hash in its name
const named = (path) => (path in hashes ? path.replace(/(\.[^./]+)$/, `.${hashes[path]}$1`) : path);
const served = []; // every file the page loads, by its served name
function place(path, bytes) {
  hashes[path] = createHash('sha256').update(bytes).digest('hex').slice(0, 10);
  write(named(path), bytes);
  served.push(named(path));
}

const pictureFiles = readdirSync(site.pictures).filter((file) => /\.(jpg|gif)$/.test(file)).sort();
for (const file of pictureFiles) place(`pictures/${file}`, readFileSync(join(site.pictures, file)));
write('pictures/LICENSES.md', readFileSync(join(site.pictures, 'LICENSES.md')));
for (const [path, file] of site.files) if (path !== 'manifest.webmanifest') place(path, readFileSync(file));
for (const [path, file] of site.kept) write(path, readFileSync(file));

// The first frame's pictures and faces, one after the other in the pack.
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
  const source = join(site.pictures, file);
  const encoder = type === 'image/gif' ? site.gif2webp : site.cwebp;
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
const framePictures = new Set(frame.steps.filter((step) => 'picture' in step).map((step) => step.picture));
const pictures = [...framePictures].map((file) => {
  const type = types[extname(file)];
  if (!type) throw new Error(`the first frame shows ${file}, a picture of no known kind`);
  const [carried, carriedType] = smaller(file, type);
  return [file, carriedType, ...pack(carried)];
});
rmSync(scratch, { recursive: true });
const faces = site.faces.map(([family, weight, file]) => [family, weight, ...pack(file)]);
place('first-frame.pack', Buffer.concat(parts));

// The page's own texts name the files by their served names: each quoted path
// of a file the site holds is replaced by its served name.
const rename = (text) => text.replace(/(["'(])([\w./-]+)(["')])/g, (whole, open, path, close) =>
  (path in hashes ? `${open}${named(path)}${close}` : whole));
const manifestFile = site.files.find(([path]) => path === 'manifest.webmanifest')[1];
const manifest = rename(readFileSync(manifestFile, 'utf8'));
write('manifest.webmanifest', manifest);

// The hashes the page asks for its files by: all but the pack (named below) and
// the icons (named in the page and the manifest themselves).
const fileHashes = Object.fromEntries(Object.entries(hashes).filter(([path]) => !/^icons\/|\.pack$/.test(path)));
const carried = JSON.stringify({ build: '@MURVANE_BUILD@', files: fileHashes, pack: { file: named('first-frame.pack'), pictures, faces } })
  .replace(/}$/, `,"frame":${frameText}}`);

// The style and scripts marked data-inline come inside the page, read from beside
// the template. Inside a script element only "</script" could end it early: JSON
// may spell "</" as "<\/", and a script that has it stops the build. The template
// and the style name files by their paths; the scripts ask by path (murvaneUrl).
function beside(file) {
  const text = readFileSync(join(dirname(site.template), file), 'utf8').trim();
  if (/<\/(script|style)/i.test(text)) throw new Error(`${file} cannot go inside the page: it has an end tag`);
  return text;
}
let page = rename(readFileSync(site.template, 'utf8'))
  .replace(/<link rel="stylesheet" href="([^"]+)" data-inline>/g, (_, file) => `<style>\n${rename(beside(file))}\n</style>`)
  .replace(/<script src="([^"]+)" data-inline><\/script>/g, (_, file) => `<script>\n${beside(file)}\n</script>`)
  .replace('@FIRST_FRAME@', () => carried.replaceAll('</', '<\\/'));

// The service worker keeps the whole build for offline play, in a cache named by
// the build: one version over the page, its manifest and every file's name, and
// so over every byte the page can load. The page carries it too.
const files = ['./', 'manifest.webmanifest', ...served.sort()];
const build = createHash('sha256').update(page).update(manifest).update(files.join('\n')).digest('hex').slice(0, 12);
page = page.replace('@MURVANE_BUILD@', build);
write('index.html', page);
write('service-worker.js', readFileSync(site.worker, 'utf8')
  .replace('@MURVANE_BUILD@', build)
  .replace('@MURVANE_FILE_LIST@', files.map((file) => `  '${file}',`).join('\n')));
