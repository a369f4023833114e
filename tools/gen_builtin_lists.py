#!/usr/bin/env python3
"""Writes main_window/BuiltInColorListData.cpp: the four colour lists the
program puts into a fresh settings folder.

Two lists carry their own values below. The X11 list takes its values from the
X Window System colour database (/usr/share/X11/rgb.txt of Debian's
x11-common), the CSS list from the CSS colour keywords tabled below. Run it
from the repository root; the output is committed, so the program reads
nothing at run time.
"""

import pathlib
import re
import sys

OUTPUT = pathlib.Path("main_window/BuiltInColorListData.cpp")
RGB_TXT = pathlib.Path("/usr/share/X11/rgb.txt")

# The sixteen basic colour keywords of HTML 4.01.
COMMON = """
White 255 255 255; Silver 192 192 192; Gray 128 128 128; Black 0 0 0; Red 255 0 0;
Maroon 128 0 0; Yellow 255 255 0; Olive 128 128 0; Lime 0 255 0; Green 0 128 0;
Aqua 0 255 255; Teal 0 128 128; Blue 0 0 255; Navy 0 0 128; Fuchsia 255 0 255;
Purple 128 0 128
"""

# Named colours by family, from white to violet; values of their own.
COLORS = """
Alice Blue 240 248 255; Antique White 250 235 215; Azure 240 255 255;
Blanched Almond 255 235 205; Cornsilk 255 248 220; Eggshell 252 230 201;
Floral White 255 250 240; Gainsboro 220 220 220; Ghost White 248 248 255;
Honeydew 240 255 240; Ivory 255 255 240; Lavender 230 230 250; Lavender Blush 255 240 245;
Lemon Chiffon 255 250 205; Linen 250 240 230; Mint Cream 245 255 250; Misty Rose 255 228 225;
Moccasin 255 228 181; Navajo White 255 222 173; Old Lace 253 245 230; Papaya Whip 255 239 213;
Peach Puff 255 218 185; Seashell 255 245 238; Snow 255 250 250; Thistle 216 191 216;
Titanium White 252 255 240; Wheat 245 222 179; White 255 255 255; White Smoke 245 245 245;
Zinc White 253 248 255;
Cold Grey 128 138 135; Dim Grey 105 105 105; Grey 192 192 192; Light Grey 211 211 211;
Slate Grey 112 128 144; Slate Grey Dark 47 79 79; Slate Grey Light 119 136 153;
Warm Grey 128 128 105;
Black 0 0 0; Ivory Black 41 36 33; Lamp Black 46 71 59;
Alizarin Crimson 227 38 54; Brick 156 102 31; Cadmium Red Deep 227 23 13; Coral 255 127 80;
Coral Light 240 128 128; Deep Pink 255 20 147; English Red 212 61 26; Firebrick 178 34 34;
Geranium Lake 227 18 48; Hot Pink 255 105 180; Indian Red 176 23 31; Light Salmon 255 160 122;
Madder Lake Deep 227 46 48; Maroon 176 48 96; Pink 255 192 203; Pink Light 255 182 193;
Raspberry 135 38 87; Red 255 0 0; Rose Madder 227 54 56; Salmon 250 128 114; Tomato 255 99 71;
Venetian Red 212 26 31;
Beige 163 148 128; Brown 128 42 42; Brown Madder 219 41 41; Brown Ochre 135 66 31;
Burlywood 222 184 135; Burnt Sienna 138 54 15; Burnt Umber 138 51 36; Chocolate 210 105 30;
Deep Ochre 115 61 26; Flesh 255 125 64; Flesh Ochre 255 87 33; Gold Ochre 199 120 38;
Greenish Umber 255 61 13; Khaki 240 230 140; Khaki Dark 189 183 107; Light Beige 245 245 220;
Peru 205 133 63; Rosy Brown 188 143 143; Raw Sienna 199 97 20; Raw Umber 115 74 18;
Sepia 94 38 18; Sienna 160 82 45; Saddle Brown 139 69 19; Sandy Brown 244 164 96;
Tan 210 180 140; Van Dyke Brown 94 38 5;
Cadmium Orange 255 97 3; Cadmium Red Light 255 3 13; Carrot 237 145 33; Dark Orange 255 140 0;
Mars Orange 150 69 20; Mars Yellow 227 112 26; Orange 255 128 0; Orange Red 255 69 0;
Yellow Ochre 227 130 23;
Aureoline Yellow 255 168 36; Banana 227 207 87; Cadmium Lemon 255 227 3;
Cadmium Yellow 255 153 18; Cadmium Yellow Light 255 176 15; Gold 255 215 0;
Goldenrod 218 165 32; Goldenrod Dark 184 134 11; Goldenrod Light 250 250 210;
Goldenrod Pale 238 232 170; Light Goldenrod 238 221 130; Melon 227 168 105;
Naples Yellow Deep 255 168 18; Yellow 255 255 0; Yellow Light 255 255 224;
Chartreuse 127 255 0; Chrome Oxide Green 102 128 20; Cinnabar Green 97 179 41;
Cobalt Green 61 145 64; Emerald Green 0 201 87; Forest Green 34 139 34; Green 0 255 0;
Green Dark 0 100 0; Green Pale 152 251 152; Green Yellow 173 255 47; Lawn Green 124 252 0;
Lime Green 50 205 50; Mint 189 252 201; Olive 59 94 43; Olive Drab 107 142 35;
Olive Green Dark 85 107 47; Permanent Green 10 201 43; Sap Green 48 128 20;
Sea Green 46 139 87; Sea Green Dark 143 188 143; Sea Green Medium 60 179 113;
Sea Green Light 32 178 170; Spring Green 0 255 127; Spring Green Medium 0 250 154;
Terre Verte 56 94 15; Viridian Light 110 255 112; Yellow Green 154 205 50;
Aquamarine 127 255 212; Aquamarine Medium 102 205 170; Cyan 0 255 255; Cyan White 224 255 255;
Turquoise 64 224 208; Turquoise Dark 0 206 209; Turquoise Medium 72 209 204;
Turquoise Pale 175 238 238;
Alice Blue 240 248 255; Blue 0 0 255; Blue Light 173 216 230; Blue Medium 0 0 205;
Cadet 95 158 160; Cobalt 61 89 171; Cornflower 100 149 237; Cerulean 5 184 204;
Dodger Blue 30 144 255; Indigo 46 8 84; Manganese Blue 3 168 158; Midnight Blue 25 25 112;
Navy 0 0 128; Peacock 51 161 201; Powder Blue 176 224 230; Royal Blue 65 105 225;
Slate Blue 106 90 205; Slate Blue Dark 72 61 139; Slate Blue Light 132 112 255;
Slate Blue Medium 123 104 238; Sky Blue 135 206 235; Sky Blue Deep 0 191 255;
Sky Blue Light 135 206 250; Steel Blue 70 130 180; Steel Blue Light 176 196 222;
Turquoise Blue 0 199 140; Ultramarine 18 10 143;
Blue Violet 138 43 226; Cobalt Violet Deep 145 33 158; Magenta 255 0 255; Orchid 218 112 214;
Orchid Dark 153 50 204; Orchid Medium 186 85 211; Permanent Red Violet 219 38 69;
Plum 221 160 221; Purple 160 32 240; Purple Medium 147 112 219; Ultramarine Violet 92 36 110;
Violet 143 94 153; Violet Dark 148 0 211; Violet Red 208 32 144; Violet Red Medium 199 21 133;
Violet Red Pale 219 112 147
"""

# X11 names: the plain names, then four shades of each colour below, then grey
# steps and the dark/light additions.
X11_PLAIN = """
Snow; Ghost White; White Smoke; Gainsboro; Floral White; Old Lace; Linen; Antique White;
Papaya Whip; Blanched Almond; Bisque; Peach Puff; Navajo White; Moccasin; Cornsilk; Ivory;
Lemon Chiffon; Seashell; Honeydew; Mint Cream; Azure; Alice Blue; Lavender; Lavender Blush;
Misty Rose; White; Black; Dark Slate Gray; Dim Grey; Slate Grey; Light Slate Gray; Grey;
Light Gray; Midnight Blue; Navy Blue; Cornflower Blue; Dark Slate Blue; Slate Blue;
Medium Slate Blue; Light Slate Blue; Medium Blue; Royal Blue; Blue; Dodger Blue;
Deep Sky Blue; Sky Blue; Light Sky Blue; Steel Blue; Light Steel Blue; Light Blue;
Powder Blue; Pale Turquoise; Dark Turquoise; Medium Turquoise; Turquoise; Cyan; Light Cyan;
Cadet Blue; Medium Aquamarine; Aquamarine; Dark Green; Dark Olive Green; Dark Sea Green;
Sea Green; Medium Sea Green; Light Sea Green; Pale Green; Spring Green; Lawn Green; Green;
Chartreuse; Med Spring Green; Green Yellow; Lime Green; Yellow Green; Forest Green;
Olive Drab; Dark Khaki; Pale Goldenrod; Light Goldenrod Yellow; Light Yellow; Yellow; Gold;
Light Goldenrod; Goldenrod; Dark Goldenrod; Rosy Brown; Indian Red; Saddle Brown; Sienna;
Peru; Burlywood; Beige; Wheat; Sandy Brown; Tan; Chocolate; Firebrick; Brown; Dark Salmon;
Salmon; Light Salmon; Orange; Dark Orange; Coral; Light Coral; Tomato; Orange Red; Red;
Hot Pink; Deep Pink; Pink; Light Pink; Pale Violet Red; Maroon; Medium Violet Red;
Violet Red; Magenta; Violet; Plum; Orchid; Medium Orchid; Dark Orchid; Dark Violet;
Blue Violet; Purple; Medium Purple; Thistle
"""

X11_SHADED = """
Snow; Seashell; Antique White; Bisque; Peach Puff; Navajo White; Lemon Chiffon; Cornsilk;
Ivory; Honeydew; Lavender Blush; Misty Rose; Azure; Slate Blue; Royal Blue; Blue;
Dodger Blue; Steel Blue; Deep Sky Blue; Sky Blue; Light Sky Blue; Slate Gray;
Light Steel Blue; Light Blue; Light Cyan; Pale Turquoise; Cadet Blue; Turquoise; Cyan;
Dark Slate Gray; Aquamarine; Dark Sea Green; Sea Green; Pale Green; Spring Green; Green;
Chartreuse; Olive Drab; Dark Olive Green; Khaki; Light Goldenrod; Light Yellow; Yellow;
Gold; Goldenrod; Dark Goldenrod; Rosy Brown; Indian Red; Sienna; Burlywood; Wheat; Tan;
Chocolate; Firebrick; Brown; Salmon; Light Salmon; Orange; Dark Orange; Coral; Tomato;
Orange Red; Red; Deep Pink; Hot Pink; Pink; Light Pink; Pale Violet Red; Maroon;
Violet Red; Magenta; Orchid; Plum; Medium Orchid; Dark Orchid; Purple; Medium Purple;
Thistle
"""

X11_TAIL = """
Grey 11; Grey 21; Grey 31; Grey 41; Grey 51; Grey 61; Grey 71; Gray 81; Gray 91;
Dark Grey; Dark Blue; Dark Cyan; Dark Magenta; Dark Red; Light Green
"""

# X11 names whose list form is not the database name with its blanks removed.
X11_ALIASES = {"Med Spring Green": "mediumspringgreen"}

# CSS named colours, in the program's order: ascending blue component compared
# as text, ties in the order written.
CSS_ORDER = """
Gold; Dark Orange; Yellow; Red; Maroon; Olive; Lime; Dark Green; Green; Black; Lawn Green;
Dark Red; Orange; Orange Red; Chartreuse; Dim Gray; Dark Khaki; Dark Goldenrod;
Midnight Blue; Medium Sea Green; Salmon; Dark Salmon; Light Salmon; Spring Green; Gray;
Light Coral; Teal; Navy; Grey; Purple; Indigo; Medium Violet Red; Burly Wood;
Dark Slate Blue; Dark Blue; Dark Magenta; Dark Cyan; Tan; Khaki; Dark Sea Green;
Rosy Brown; Light Green; Slate Gray; Deep Pink; Pale Violet Red; Pale Green;
Light Slate Gray; Medium Spring Green; Cadet Blue; Dark Gray; Light Sea Green;
Pale Goldenrod; Medium Aquamarine; Navajo White; Wheat; Steel Blue; Hot Pink; Moccasin;
Peach Puff; Saddle Brown; Silver; Light Pink; Bisque; Pink; Medium Turquoise; Dark Orchid;
Slate Blue; Medium Blue; Lemon Chiffon; Blanched Almond; Turquoise; Dark Turquoise;
Light Goldenrod Yellow; Light Gray; Medium Orchid; Light Gray; Dark Violet; Aquamarine;
Papaya Whip; Orchid; Antique White; Thistle; Medium Purple; Gainsboro; Cornsilk; Beige;
Plum; Light Steel Blue; Light Yellow; Royal Blue; Misty Rose; Blue Violet; Light Blue;
Powder Blue; Linen; Oldlace; Sky Blue; Cornflower Blue; Medium Slate Blue; Seashell;
Pale Turquoise; Violet; Ivory; Floral White; Honeydew; White Smoke; Lavender Blush; Snow;
Lavender; Light Sky Blue; Mint Cream; Ghost White; White; Azure; Alice Blue; Blue;
Deep Sky Blue; Fuchsia (=Magenta); Magenta (=Fuchsia); Aqua (=Cyan); Dodger Blue;
Light Cyan; Cyan (=Aqua); Chocolate; Goldenrod; Firebrick; Forest Green; Olive Drab; Brown;
Sienna; Green Yellow; Dark Olive Green; Yellow Green; Lime Green; Crimson; Peru; Tomato;
Dark Slate Gray; Coral; Sea Green; Indian Red; Sandy Brown
"""

# The CSS colour keywords (CSS Color Module) with their values.
CSS_KEYWORDS = """
aliceblue F0F8FF antiquewhite FAEBD7 aqua 00FFFF aquamarine 7FFFD4 azure F0FFFF
beige F5F5DC bisque FFE4C4 black 000000 blanchedalmond FFEBCD blue 0000FF
blueviolet 8A2BE2 brown A52A2A burlywood DEB887 cadetblue 5F9EA0 chartreuse 7FFF00
chocolate D2691E coral FF7F50 cornflowerblue 6495ED cornsilk FFF8DC crimson DC143C
cyan 00FFFF darkblue 00008B darkcyan 008B8B darkgoldenrod B8860B darkgray A9A9A9
darkgreen 006400 darkgrey A9A9A9 darkkhaki BDB76B darkmagenta 8B008B
darkolivegreen 556B2F darkorange FF8C00 darkorchid 9932CC darkred 8B0000
darksalmon E9967A darkseagreen 8FBC8F darkslateblue 483D8B darkslategray 2F4F4F
darkslategrey 2F4F4F darkturquoise 00CED1 darkviolet 9400D3 deeppink FF1493
deepskyblue 00BFFF dimgray 696969 dimgrey 696969 dodgerblue 1E90FF firebrick B22222
floralwhite FFFAF0 forestgreen 228B22 fuchsia FF00FF gainsboro DCDCDC ghostwhite F8F8FF
gold FFD700 goldenrod DAA520 gray 808080 green 008000 greenyellow ADFF2F grey 808080
honeydew F0FFF0 hotpink FF69B4 indianred CD5C5C indigo 4B0082 ivory FFFFF0 khaki F0E68C
lavender E6E6FA lavenderblush FFF0F5 lawngreen 7CFC00 lemonchiffon FFFACD
lightblue ADD8E6 lightcoral F08080 lightcyan E0FFFF lightgoldenrodyellow FAFAD2
lightgray D3D3D3 lightgreen 90EE90 lightgrey D3D3D3 lightpink FFB6C1 lightsalmon FFA07A
lightseagreen 20B2AA lightskyblue 87CEFA lightslategray 778899 lightslategrey 778899
lightsteelblue B0C4DE lightyellow FFFFE0 lime 00FF00 limegreen 32CD32 linen FAF0E6
magenta FF00FF maroon 800000 mediumaquamarine 66CDAA mediumblue 0000CD
mediumorchid BA55D3 mediumpurple 9370DB mediumseagreen 3CB371 mediumslateblue 7B68EE
mediumspringgreen 00FA9A mediumturquoise 48D1CC mediumvioletred C71585
midnightblue 191970 mintcream F5FFFA mistyrose FFE4E1 moccasin FFE4B5 navajowhite FFDEAD
navy 000080 oldlace FDF5E6 olive 808000 olivedrab 6B8E23 orange FFA500 orangered FF4500
orchid DA70D6 palegoldenrod EEE8AA palegreen 98FB98 paleturquoise AFEEEE
palevioletred DB7093 papayawhip FFEFD5 peachpuff FFDAB9 peru CD853F pink FFC0CB
plum DDA0DD powderblue B0E0E6 purple 800080 rebeccapurple 663399 red FF0000
rosybrown BC8F8F royalblue 4169E1 saddlebrown 8B4513 salmon FA8072 sandybrown F4A460
seagreen 2E8B57 seashell FFF5EE sienna A0522D silver C0C0C0 skyblue 87CEEB
slateblue 6A5ACD slategray 708090 slategrey 708090 snow FFFAFA springgreen 00FF7F
steelblue 4682B4 tan D2B48C teal 008080 thistle D8BFD8 tomato FF6347 turquoise 40E0D0
violet EE82EE wheat F5DEB3 white FFFFFF whitesmoke F5F5F5 yellow FFFF00
yellowgreen 9ACD32
"""


def names(text):
    return [n.strip() for n in text.replace("\n", " ").split(";") if n.strip()]


def valued(text):
    rows = []
    for item in names(text):
        m = re.fullmatch(r"(.+?) (\d+) (\d+) (\d+)", item)
        assert m, item
        rows.append((m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))))
    return rows


def key(name):
    return name.replace(" ", "").lower()


def read_x11():
    table = {}
    for line in RGB_TXT.read_text(encoding="ascii").splitlines():
        m = re.fullmatch(r"\s*(\d+)\s+(\d+)\s+(\d+)\s+(.+?)\s*", line)
        if m:
            table.setdefault(key(m.group(4)), tuple(int(m.group(i)) for i in (1, 2, 3)))
    return table


def x11_rows():
    table = read_x11()
    wanted = names(X11_PLAIN)
    for colour in names(X11_SHADED):
        wanted += [f"{colour} {shade}" for shade in (1, 2, 3, 4)]
    wanted += names(X11_TAIL)
    rows = []
    for name in wanted:
        rows.append((name, *table[X11_ALIASES.get(name, key(name))]))
    return rows


def css_rows():
    words = CSS_KEYWORDS.split()
    table = {words[i]: bytes.fromhex(words[i + 1]) for i in range(0, len(words), 2)}
    rows = []
    for name in names(CSS_ORDER):
        plain = re.sub(r" \(=\w+\)$", "", name)
        rows.append((name, *table[key(plain)]))
    # The order is by blue as text; a stable sort must leave it as it stands.
    assert rows == sorted(rows, key=lambda row: str(row[3]))
    return rows


def check(rows, count):
    assert len(rows) == count, (len(rows), count)
    for name, *rgb in rows:
        assert not set(name) & set(',/"'), name
        assert all(0 <= c <= 255 for c in rgb), name


def table(ident, rows):
    out = [f"const std::array<TBuiltInColor, {len(rows)}> {ident} = {{{{"]
    out += [f'    {{"{name}", {r}, {g}, {b}}},' for name, r, g, b in rows]
    out.append("}};")
    return out


def main() -> int:
    lists = [
        ("kCommonColorList", valued(COMMON), 16),
        ("kColors", valued(COLORS), 191),
        ("kColorsList", x11_rows(), 455),
        ("kCssColorKeywords", css_rows(), 142),
    ]
    lines = [
        "// Generated by tools/gen_builtin_lists.py from its own tables, the X11 colour",
        "// database and the CSS colour keywords. Do not edit; run the script again instead.",
        "",
        '#include "main_window/BuiltInColorLists.h"',
        "",
        "namespace tintwell {",
        "",
    ]
    for ident, rows, count in lists:
        check(rows, count)
        lines += table(ident, rows) + [""]
    lines.append("}  // namespace tintwell")
    OUTPUT.write_text("\n".join(lines) + "\n", encoding="ascii")
    return 0


if __name__ == "__main__":
    sys.exit(main())
