#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build: keeps of a caption face only the letters the page draws with
# it (those of the first frame's captions, with --frame; else the Arabic letters,
# marks and digits, Latin-1 and common punctuation), with every layout feature,
# so that the first frame's pack stays small. The
# hinting goes too: the browser hints lightly by itself and never reads it. The
# result is a modified
# version of the face under its SIL Open Font License: it carries the game's own
# family name (a reserved font name such as "Liberation" may not be kept), and
# keeps the face's copyright and licence.
#
#   subset_face.py FACE OUTPUT FAMILY [--woff2=OUTPUT] [--frame=FRAME [--also=TEXT]]
#
# --woff2 writes the same face compressed as WOFF2 too, about half the bytes, for
# the first frame's pack. --frame keeps only the letters of the captions of the
# frame (first-frame.json: every button's and option's caption, which play never
# changes), and of TEXT, with every form shaping gives them: the pack's faces
# draw nothing else.
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

KEPT = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1
    (0x0600, 0x0670),  # Arabic: letters, marks, the Arabic-Indic digits
    (0x200C, 0x200F),  # joiners and direction marks
    (0x2010, 0x2027),  # dashes, quotation marks, the ellipsis
    (0x2030, 0x205E),
]


def caption_letters(frame_path):
    with open(frame_path, encoding='utf-8') as file:
        frame = json.load(file)
    texts = [step['text'] for step in frame['steps'] if 'text' in step]
    texts += [text for group in frame['groups'] for text, _room in group['members']]
    return {ord(letter) for text in texts for letter in text}


def main(face, output, family, woff2_output=None, frame=None, also=''):
    font = TTFont(face)
    original = font['name'].getDebugName(4)
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.hinting = False
    options.drop_tables += ['FFTM']  # a font editor's timestamps
    subsetter = subset.Subsetter(options)
    if frame:
        kept = caption_letters(frame) | {ord(letter) for letter in also + ' '}
    else:
        kept = {c for first, last in KEPT for c in range(first, last + 1)}
    subsetter.populate(unicodes=sorted(kept))
    subsetter.subset(font)

    style = font['name'].getDebugName(2) or 'Regular'
    names = {1: family, 3: f'{family} {style}', 4: f'{family} {style}', 6: f'{family}-{style}'.replace(' ', '')}
    for record in font['name'].names:
        if record.nameID in names:
            record.string = names[record.nameID]
        elif record.nameID in (16, 17, 21, 22):  # typographic family names
            record.string = family if record.nameID in (16, 21) else style
    font['name'].setName(f'Subset for Murvane from {original}', 10, 3, 1, 0x409)
    font.save(output)
    if woff2_output:
        font.flavor = 'woff2'
        font.save(woff2_output)


if __name__ == '__main__':
    flags = dict(argument[2:].split('=', 1) for argument in sys.argv[1:] if argument.startswith('--'))
    positional = [argument for argument in sys.argv[1:] if not argument.startswith('--')]
    if len(positional) != 3 or not set(flags) <= {'woff2', 'frame', 'also'}:
        sys.exit('usage: subset_face.py FACE OUTPUT FAMILY [--woff2=OUTPUT] [--frame=FRAME [--also=TEXT]]')
    main(*positional, woff2_output=flags.get('woff2'), frame=flags.get('frame'), also=flags.get('also', ''))
