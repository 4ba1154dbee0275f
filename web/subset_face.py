#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build: keeps of a caption face only the letters the page can draw
# with it (the Arabic letters, marks and digits, Latin-1 and common punctuation),
# with every layout feature, so that the first frame's pack stays small. The
# hinting goes too: the browser hints lightly by itself and never reads it. The
# result is a modified
# version of the face under its SIL Open Font License: it carries the game's own
# family name (a reserved font name such as "Liberation" may not be kept), and
# keeps the face's copyright and licence.
#
#   subset_face.py FACE OUTPUT FAMILY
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


def main(face, output, family):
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
    subsetter.populate(unicodes=[c for first, last in KEPT for c in range(first, last + 1)])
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


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: subset_face.py FACE OUTPUT FAMILY')
    main(*sys.argv[1:])
