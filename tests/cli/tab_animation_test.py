#!/usr/bin/env python3
"""Reads --frames-as tab back with a YAML parser and holds it to --frames written as lines.

Each input line is one animation of the TAB plugin's animations file: a key of its name (the
first line's NAME, each later line's NAME-N, N its number counted over every input), holding
change-interval and texts, and nothing else.
Each text, read back by PyYAML, is byte for byte the line that --frames N writes for that frame
with the same options, whatever the markup holds: ESC from ansi, the quotes and backslashes of
tellraw-json, the text's own quotes, backslashes, #, :, a leading -, emoji, Cyrillic and the
characters YAML reads as line breaks or cannot hold unescaped. A frame refused by --max-length is
an empty text, as it is an empty line, with the same status.

    tab_animation_test.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile

import yaml

TEXTS = ['say "hi" \\ there', "# not a comment: really", "- starts like an item",
         "Привет, мир 😀👍🏽", "tab\there, esc\x1b, del\x7f, nel\u0085, ls\u2028 end",
         "key: value # and {braces} [brackets] & *star !bang %pct @at `tick` 'apos'"]

# (options, texts, animation name given or None, change-interval given or None)
CASES = [
    (["--format", "ansi"], TEXTS, None, None),
    (["--format", "tellraw-json"], TEXTS, "tellraw", 250),
    (["--format", "minimessage", "--frame-style", "reversed"], TEXTS, "yes", 50),
    (["--format", "font"], TEXTS, "my animation: \"quoted\" \\ #1", None),
    (["--format", "html", "--frame-style", "bouncing"], TEXTS[:2], "-dash", 3600000),
    (["--format", "legacy", "--bold"], TEXTS[3:], "Имя", 1),
    (["--format", "bbcode"], [""], "123", None),
    (["--template", "\"{text}\"\\{hex}\t", "--template-escape", "json"], TEXTS[:3], "~", None),
    (["--format", "minimessage", "--max-length", "200"], ["abcdefghijkl"], "fitted", None),
    (["--for", "discord"], TEXTS[:2], None, None),
]

# Each frame refused by --max-length: an empty text for each, status 1 for both outputs.
REFUSED = (["--format", "tellraw-json", "--max-length", "20"], ["abcdefghijkl"], None, None)


def run(program, args, lines):
    result = subprocess.run([program, *args], input="\n".join(lines) + "\n",
                            capture_output=True, encoding="utf-8", check=False)
    return result.returncode, result.stdout, result.stderr


def frames_as_lines(program, options, lines, frames):
    """The frames of each line as --frames writes them, a list of texts a line."""
    status, out, err = run(program, ["--frames", str(frames), *options], lines)
    written = out.split("\n")[:-1]
    # A destination's block takes lines of its own: as many for every frame.
    per = len(written) // (frames * len(lines))
    assert per >= 1 and len(written) == per * frames * len(lines), (options, err)
    texts = ["\n".join(written[k * per:(k + 1) * per]) for k in range(frames * len(lines))]
    return status, [texts[k * frames:(k + 1) * frames] for k in range(len(lines))]


def check(program, case, frames):
    options, lines, name, interval = case
    asked = list(options)
    if name is not None:
        asked += ["--animation-name", name]
    if interval is not None:
        asked += ["--frame-interval", str(interval)]
    status, out, err = run(program, ["--frames", str(frames), "--frames-as", "tab", *asked], lines)
    line_status, expected = frames_as_lines(program, options, lines, frames)
    assert status == line_status, (case, status, line_status, err)
    animations = yaml.safe_load(out)
    base = "gradient" if name is None else name
    names = [base] + [f"{base}-{n}" for n in range(2, len(lines) + 1)]
    assert isinstance(animations, dict) and list(animations) == names, (case, list(animations))
    for animation, texts in zip(names, expected):
        value = animations[animation]
        assert value == {"change-interval": 100 if interval is None else interval,
                         "texts": texts}, (case, animation, value, texts)
    return expected


def check_inputs(program):
    """Lines from several --input files are numbered on from file to file: no two animations
    share a name, and each is what the same lines from standard input make."""
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for k, lines in enumerate([TEXTS[:2], TEXTS[2:3], TEXTS[3:]]):
            paths.append(os.path.join(folder, f"{k}.txt"))
            with open(paths[-1], "w", encoding="utf-8") as file:
                file.write("\n".join(lines) + "\n")
        asked = ["--frames", "3", "--frames-as", "tab", "--format", "minimessage"]
        from_files = subprocess.run([program, *asked, *[a for p in paths for a in ("--input", p)]],
                                    capture_output=True, encoding="utf-8", check=False)
        status, out, err = run(program, asked, TEXTS)
        assert from_files.returncode == status == 0, (from_files.stderr, err)
        assert from_files.stdout == out, (from_files.stdout, out)
        names = list(yaml.safe_load(from_files.stdout))
        assert names == ["gradient"] + [f"gradient-{n}" for n in range(2, len(TEXTS) + 1)], names


def main():
    program = sys.argv[1]
    check_inputs(program)
    for case in CASES:
        expected = check(program, case, 6)
        # Each animation moves: its frames are not all one text.
        for texts in expected:
            assert len(set(texts)) > 1 or texts == [""] * len(texts), (case, texts)
    assert check(program, REFUSED, 4) == [[""] * 4]
    # One frame is an animation of one text.
    check(program, CASES[0], 1)
    print("ok")


if __name__ == "__main__":
    main()
