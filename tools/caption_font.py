#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
"""Makes the window's own font, "Lumaspruce Sans", from Debian's Lato (fonts-lato).

The layout was made for "MS Sans Serif", which few machines have; a font of another design
takes other widths, and the captions no longer fit their places. So the program carries a
font fitted to the layout: Lato's bold and regular faces, cut down to the letters the window
shows and renamed (Lato's licence reserves its name for the unmodified font). The bold face
is scaled so that at 13 pixels it stands as tall as Lato at 15, and its letters are spaced so
that each caption at 13 pixels is exactly as wide as the layout's box for it: the least
change of spacing, spread over the letters, that meets all five widths. Kerning is left out,
so that a caption's width is the sum of its letters' on every renderer. The regular face
(the mode items, 11 pixels) is only cut down.

Usage: caption_font.py OUTPUT_FOLDER [LATO_FOLDER]
"""
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Lumaspruce Sans"
# The captions at the bold face's pixel height, each with its box's width (layout/PanelLayout.h).
CAPTIONS = [("Generate", 65), ("Next", 32), ("Automatically", 94), ("Stop", 33), ("Speed of ILLUMINATION", 172)]
CAPTION_PIXELS = 13
# Lato at 15 pixels is about as wide and tall as "MS Sans Serif" bold at 13.
LATO_PIXELS = 15
ITEMS = ["Hopefield", "Random"]
# A spacing common to all letters costs this much less than the same change in one letter.
COMMON_SPACING_WEIGHT = 3.0


def cut(path, text):
    # Saved with the original's time stamps, so that the tool makes the same bytes each time.
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    options.hinting = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def rename(font, style):
    names = font["name"]
    names.names = []
    for number, value in [
        (0, "Copyright (c) 2010-2014 by tyPoland Lukasz Dziedzic. A modified version of Lato 2.007 "
            "(cut down, scaled and spaced) by The Lumaspruce developers, 2026."),
        (1, FAMILY), (2, style), (3, f"{FAMILY} {style}"), (4, f"{FAMILY} {style}"), (5, "Version 2.007"),
        (6, f"LumaspruceSans-{style}"),
        (13, "This Font Software is licensed under the SIL Open Font License, Version 1.1."),
        (14, "https://openfontlicense.org"),
    ]:
        names.setName(value, number, 3, 1, 0x409)


def least_norm_solution(rows, targets):
    """The x of least length with rows . x = targets (rows independent): x = A^T (A A^T)^-1 b."""
    n = len(rows)
    gram = [[sum(a * b for a, b in zip(rows[i], rows[j])) for j in range(n)] for i in range(n)]
    y = list(targets)
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(gram[r][col]))
        gram[col], gram[pivot] = gram[pivot], gram[col]
        y[col], y[pivot] = y[pivot], y[col]
        for r in range(n):
            if r != col:
                f = gram[r][col] / gram[col][col]
                gram[r] = [a - f * b for a, b in zip(gram[r], gram[col])]
                y[r] -= f * y[col]
    y = [y[i] / gram[i][i] for i in range(n)]
    return [sum(rows[i][k] * y[i] for i in range(n)) for k in range(len(rows[0]))]


def shift_glyph(font, name, dx):
    glyf = font["glyf"]
    glyph = glyf[name]
    if glyph.numberOfContours == 0:
        return False
    if glyph.isComposite():
        for component in glyph.components:
            component.x += dx
    else:
        glyph.coordinates.translate((dx, 0))
    glyph.recalcBounds(glyf)
    return True


def fit_bold(font):
    head = font["head"]
    head.unitsPerEm = round(head.unitsPerEm * CAPTION_PIXELS / LATO_PIXELS)
    units_per_pixel = head.unitsPerEm / CAPTION_PIXELS
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    letters = sorted({ch for text, _ in CAPTIONS for ch in text})
    rows = [[text.count(ch) for ch in letters] + [COMMON_SPACING_WEIGHT * len(text)] for text, _ in CAPTIONS]
    wanted = [width * units_per_pixel - sum(metrics[cmap[ord(ch)]][0] for ch in text) for text, width in CAPTIONS]
    solution = least_norm_solution(rows, wanted)
    common = solution[-1] * COMMON_SPACING_WEIGHT
    for ch, own in zip(letters, solution):
        name = cmap[ord(ch)]
        delta = round(own + common)
        advance, lsb = metrics[name]
        # Half of the change on each side, so that the letter stays centred in its width.
        if shift_glyph(font, name, delta // 2):
            lsb += delta // 2
        metrics[name] = (advance + delta, lsb)
    font["hhea"].advanceWidthMax = max(advance for advance, _ in metrics.values())


def main():
    out = Path(sys.argv[1])
    lato = Path(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/truetype/lato")
    bold = cut(lato / "Lato-Bold.ttf", "".join(text for text, _ in CAPTIONS))
    fit_bold(bold)
    rename(bold, "Bold")
    bold.save(out / "LumaspruceSans-Bold.ttf", reorderTables=True)
    regular = cut(lato / "Lato-Regular.ttf", "".join(ITEMS))
    rename(regular, "Regular")
    regular.save(out / "LumaspruceSans-Regular.ttf", reorderTables=True)


if __name__ == "__main__":
    main()
