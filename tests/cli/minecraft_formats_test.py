#!/usr/bin/env python3
"""Reads the game's formats back with readers of their own and holds them to each other.

tellraw-json is read by Python's json module; section-hex by a reader of the game's rules (a
colour code, section sign x and six section-sign-led hex digits, resets the style; l, o, n and
m after it set bold, italic, underline and strikethrough; r resets colour and style). In a JSON
array the elements after the first take the first's style unless they set their own. Over random
lines in every mode, both
give the same coloured text, which is the line, with the style asked for after every colour, and
the section codes end with nothing open.
JSON escapes every control character; the section codes show them as the terminal's text does
(pictures, C1 controls as the replacement character), as a game's chat cannot show a control.

    minecraft_formats_test.py PROGRAM
"""

import json
import random
import re
import subprocess
import sys

PIECES = ["a", "b", "Z", " ", "  ", "<", ">", "&", "&a", "\\", "[", "]", "{", "}", '"', "'",
          "\t", "\x1b", "\x7f", "\x01", "\u0085", "ж", "Ё", "e\u0301", "\U0001F44D\U0001F3FD",
          "\U0001F1F7\U0001F1FA", "\u6f22", "\u202e", "\u2028"]
STYLE_CODES = {"l": "bold", "o": "italic", "n": "underlined", "m": "strikethrough"}
SECTION = "\u00a7"
HEX_CODE = re.compile(SECTION + "x" + ("(?:" + SECTION + "([0-9A-F]))") * 6)


def run(program, args, lines):
    result = subprocess.run([program, *args], input="\n".join(lines) + "\n",
                            capture_output=True, encoding="utf-8", check=False)
    if result.returncode != 0:
        raise AssertionError(f"{args} exits {result.returncode}: {result.stderr}")
    return result.stdout.split("\n")[:-1]


def merged(runs):
    """Neighbouring runs of one colour and style as one."""
    out = []
    for color, style, text in runs:
        if out and out[-1][0] == color and out[-1][1] == style:
            out[-1] = (color, style, out[-1][2] + text)
        elif text:
            out.append((color, style, text))
    return out


def read_json(line):
    components = json.loads(line)
    assert isinstance(components, list), line
    runs = []
    parent = components[0] if components else {}
    for component in components:
        assert set(component) <= {"text", "color", *STYLE_CODES.values()}, component
        color = component.get("color", parent.get("color"))
        assert color is None or re.fullmatch("#[0-9A-F]{6}", color), color
        style = frozenset(k for k in STYLE_CODES.values()
                          if component.get(k, parent.get(k)) is True)
        runs.append((color and color[1:], style, component["text"]))
    return merged(runs)


def shown(runs):
    """The runs' text with its controls shown, as every format without an escape for them writes
    them: C0 controls but tab and the line ends, and DEL, as control pictures; C1 controls as
    U+FFFD."""
    def show(c):
        if c in "\t\n\r":
            return c
        if ord(c) < 0x20:
            return chr(0x2400 + ord(c))
        if c == "\x7f":
            return "\u2421"
        if 0x80 <= ord(c) < 0xa0:
            return "\ufffd"
        return c
    return [(color, style, "".join(map(show, text))) for color, style, text in runs]


def read_section_codes(line):
    """The runs, and whether a colour or style is still open at the end of the line."""
    runs = []
    color, style, at, text = None, frozenset(), 0, ""
    while at < len(line):
        code = HEX_CODE.match(line, at)
        if code:
            runs.append((color, style, text))
            color, style, text = "".join(code.groups()), frozenset(), ""
            at = code.end()
            continue
        if line.startswith(SECTION + "r", at):
            runs.append((color, style, text))
            color, style, text = None, frozenset(), ""
            at += 2
            continue
        if line[at] == SECTION and at + 1 < len(line) and line[at + 1] in STYLE_CODES:
            assert not text, f"style code inside a run: {line!r}"
            style = style | {STYLE_CODES[line[at + 1]]}
            at += 2
            continue
        text += line[at]
        at += 1
    runs.append((color, style, text))
    return merged(runs), color is not None or bool(style)


def main():
    program = sys.argv[1]
    rng = random.Random(20261216)
    lines = ["".join(rng.choice(PIECES) for _ in range(rng.randint(12, 40))) for _ in range(150)]
    failures = 0
    for mode in ["gradient", "spectrum", "2", "3", "4"]:
        for style in [[], ["--bold", "--italic", "--underline", "--strikethrough"], ["--italic"]]:
            asked = frozenset(STYLE_CODES[c] for c, opt in
                              zip("lonm", ["--bold", "--italic", "--underline", "--strikethrough"])
                              if opt in style)
            args = ["--mode", mode, "--seed", "7", *style]
            as_json = run(program, [*args, "--format", "tellraw-json"], lines)
            as_codes = run(program, [*args, "--format", "section-hex"], lines)
            for line, json_line, code_line in zip(lines, as_json, as_codes, strict=True):
                from_json = read_json(json_line)
                from_codes, left_open = read_section_codes(code_line)
                problems = []
                if left_open:
                    problems.append("the section codes leave a colour or style open")
                # Text before the first colour code has no style in the codes, which set a style
                # only after a colour; the JSON's first element styles it too.
                bare_unstyled = merged([(color, style if color else frozenset(), text)
                                        for color, style, text in from_json])
                if shown(bare_unstyled) != from_codes:
                    problems.append("json and section codes differ")
                if "".join(text for _, _, text in from_json) != line:
                    problems.append("the text is not the line")
                if any(color is not None and run_style != asked
                       for color, run_style, _ in from_json):
                    problems.append("a coloured run lacks the style")
                for problem in problems:
                    failures += 1
                    print(f"FAIL {args}: {problem}: {line!r}\n  {json_line}\n  {code_line!r}")
    if failures:
        sys.exit(1)
    print("all lines read back alike")


if __name__ == "__main__":
    main()
