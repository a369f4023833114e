#!/usr/bin/env python3
"""Writes inputs of layout_tables_fuzz from installed fonts: a flags byte
(1: the font has a 'kern' table), the GSUB and GPOS lengths, then GSUB, GPOS
and GDEF.  Usage: layout_tables_seed.py OUTPUT_FOLDER FONT..."""
import os
import struct
import sys


def tables(path):
    data = open(path, 'rb').read()
    count = struct.unpack('>H', data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
        found[tag.decode('latin-1')] = data[offset:offset + length]
    return found


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for path in sys.argv[2:]:
        t = tables(path)
        gsub, gpos, gdef = t.get('GSUB', b''), t.get('GPOS', b''), t.get('GDEF', b'')
        flags = (1 if 'kern' in t else 0) | (2 if {'morx', 'kerx', 'trak'} & t.keys() else 0)
        name = os.path.splitext(os.path.basename(path))[0]
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(bytes([flags]) + struct.pack('>II', len(gsub), len(gpos)) + gsub + gpos + gdef)


if __name__ == '__main__':
    main()
