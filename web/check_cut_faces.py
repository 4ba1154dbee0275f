#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build: fails if a caption of the first frame has a character that none
# of the faces the page draws it in carries. The page's faces are cut to a few
# ranges (subset_face.py); a letter cut away would be drawn in whatever face the
# browser finds, or as a box. The first frame holds every option's and button's
# caption; the labels show numbers set in play, given with --also.
#
#   check_cut_faces.py FRAME TYPEFACE=FACE[,FACE...]... [--also TYPEFACE=TEXT]...
#
# FRAME is the first frame's description (first-frame.json); each TYPEFACE (naskh,
# sans) names the faces the page sets it in, first to last: a character must be in
# one of them.
import json
import sys

from fontTools.ttLib import TTFont


def characters_of(path):
    return set(TTFont(path).getBestCmap() or {})


def captions(frame):
    """Each caption of the frame with the typeface its group is set in."""
    groups = frame['groups']
    for group in groups:
        for text, _room in group['members']:
            yield group['face'], text
    for step in frame['steps']:
        if 'text' in step:
            yield groups[step['group']]['face'], step['text']


def main(arguments):
    if len(arguments) < 2:
        sys.exit('usage: check_cut_faces.py FRAME TYPEFACE=FACE[,FACE...]... [--also TYPEFACE=TEXT]...')
    with open(arguments[0], encoding='utf-8') as file:
        shown = list(captions(json.load(file)))
    faces = {}
    rest = iter(arguments[1:])
    for argument in rest:
        if argument == '--also':
            face, _, text = next(rest).partition('=')
            shown.append((face, text))
            continue
        face, _, paths = argument.partition('=')
        faces[face] = [(path, characters_of(path)) for path in paths.split(',')]
    missing = {}  # each line once, with the captions it is found in
    for face, text in shown:
        if face not in faces:
            missing.setdefault(f'no faces are given for the {face} typeface', []).append(text)
            continue
        for character in text:
            if not any(ord(character) in carried for _path, carried in faces[face]):
                where = ', '.join(path for path, _carried in faces[face])
                line = f'U+{ord(character):04X} "{character}" of the {face} typeface is in none of {where}'
                missing.setdefault(line, []).append(text)
    for line, texts in missing.items():
        texts = list(dict.fromkeys(texts))
        more = f' and {len(texts) - 1} more' if len(texts) > 1 else ''
        print(f'check_cut_faces.py: {line}: caption "{texts[0]}"{more}', file=sys.stderr)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
