#!/usr/bin/python3
"""Draws what a terminal shows for tamrela-markup's ansi output (24-bit colours, bold, italic,
reset) as a PNG, for the README: scripts/terminal-picture.py OUT.png < markup.

Needs Debian's python3-pil and the DejaVu Sans Mono font."""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono{}.ttf"
SIZE = 15
BACKGROUND = (24, 24, 28)
FOREGROUND = (220, 220, 220)
CODE = re.compile(r"\x1b\[([0-9;]*)m")


def cells(text):
    """Each line as (character, colour, bold) cells."""
    lines = []
    for line in text.split("\n"):
        colour, bold, row = FOREGROUND, False, []
        for at, piece in enumerate(CODE.split(line.rstrip("\r"))):
            if at % 2 == 1:
                fields = piece.split(";")
                if fields[:2] == ["38", "2"]:
                    colour = tuple(int(f) for f in fields[2:5])
                elif fields == ["1"]:
                    bold = True
                elif fields in (["0"], [""]):
                    colour, bold = FOREGROUND, False
                continue
            row += [(c, colour, bold) for c in piece]
        lines.append(row)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def main():
    lines = cells(sys.stdin.read())
    regular = ImageFont.truetype(FONT.format(""), SIZE)
    bold = ImageFont.truetype(FONT.format("-Bold"), SIZE)
    width = round(regular.getlength("M"))
    height = SIZE + 4
    columns = max(len(row) for row in lines)
    image = Image.new("RGB", (columns * width + 24, len(lines) * height + 24), BACKGROUND)
    draw = ImageDraw.Draw(image)
    for y, row in enumerate(lines):
        for x, (character, colour, strong) in enumerate(row):
            draw.text((12 + x * width, 12 + y * height), character, fill=colour,
                      font=bold if strong else regular)
    image.save(sys.argv[1])


if __name__ == "__main__":
    main()
