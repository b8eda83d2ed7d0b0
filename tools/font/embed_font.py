#!/usr/bin/env python3
"""Cuts a CJK font down to the characters the trainer's texts use, plus
printable ASCII, and writes it as a C++ source: the font's bytes and the
code point ranges for the glyph atlas.

Usage: embed_font.py FONT OUTPUT.cpp SOURCE...
Every character outside ASCII in the sources counts as used: the texts live
in them, and the few a comment adds cost a glyph each."""

import io
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def used_characters(paths):
    chars = set(range(0x20, 0x7F))
    for path in paths:
        with open(path, encoding="utf-8") as source:
            chars.update(ord(c) for c in source.read() if ord(c) > 0x7F)
    return chars


def load(path):
    if path.lower().endswith((".ttc", ".otc")):
        return TTCollection(path).fonts[0]
    return TTFont(path)


def ranges_of(chars):
    ranges = []
    for c in sorted(chars):
        if ranges and ranges[-1][1] + 1 == c:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    return ranges


def main():
    font_path, output, *sources = sys.argv[1:]
    font = load(font_path)
    cmap = font.getBestCmap()
    chars = used_characters(sources)
    present = {c for c in chars if c in cmap}
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=present)
    subsetter.subset(font)
    data = io.BytesIO()
    font.save(data)
    payload = data.getvalue()
    ranges = ranges_of(present)
    with open(output, "w", encoding="ascii") as out:
        out.write("// Made at build time by tools/font/embed_font.py: do not edit.\n")
        out.write('#include "shell/linux/embedded_font.h"\n\nnamespace velmorov {\n\nnamespace {\n\n')
        out.write("alignas(4) const unsigned char kFontBytes[] = {\n")
        for start in range(0, len(payload), 24):
            out.write("  " + ",".join(str(b) for b in payload[start:start + 24]) + ",\n")
        out.write("};\n\n")
        out.write("const ImWchar kGlyphRanges[] = {\n")
        for first, last in ranges:
            out.write(f"  0x{first:X}, 0x{last:X},\n")
        out.write("  0,\n};\n\n}  // namespace\n\n")
        out.write("std::span<const unsigned char> EmbeddedFontBytes() { return kFontBytes; }\n\n")
        out.write("const ImWchar* EmbeddedGlyphRanges() { return kGlyphRanges; }\n\n")
        out.write("}  // namespace velmorov\n")
    missing = sorted(chars - present)
    if missing:
        print("embed_font.py: no glyph for " + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)


if __name__ == "__main__":
    main()
