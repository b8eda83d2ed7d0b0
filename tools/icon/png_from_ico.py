#!/usr/bin/env python3
"""Writes the largest picture of a Windows icon as a PNG file.

The Linux package's icon is the Windows trainer's own: its 256 px picture is
stored in the .ico as a whole PNG file, which is copied out unchanged.
Usage: png_from_ico.py ICON.ico OUT.png
"""
import struct
import sys


def largest_png(icon: bytes) -> bytes:
    reserved, kind, count = struct.unpack_from("<HHH", icon, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon")
    entries = [struct.unpack_from("<BBBBHHII", icon, 6 + 16 * i) for i in range(count)]
    # A width of 0 stands for 256.
    width, _, _, _, _, _, size, offset = max(entries, key=lambda entry: entry[0] or 256)
    picture = icon[offset:offset + size]
    if not picture.startswith(b"\x89PNG\r\n\x1a\n"):
        raise ValueError(f"the {width or 256} px picture is not a PNG")
    return picture


def main() -> None:
    with open(sys.argv[1], "rb") as source:
        picture = largest_png(source.read())
    with open(sys.argv[2], "wb") as out:
        out.write(picture)


if __name__ == "__main__":
    main()
