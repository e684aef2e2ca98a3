#!/usr/bin/env python3
"""Runs two builds of tamrela-markup over one table of random cases and reports every case whose
standard output, standard error or exit status differ.

Each case is a random command line (every mode, format, option, and options that do not fit
together) and a random standard input (empty, blank lines, CRLF, no last line end, Cyrillic,
emoji and combining marks, tabs, markup characters, invalid UTF-8, long lines). Every case is
seeded, so that both builds draw the same colours; the user's presets are read from an empty home
of the script's own.

Usage: compare-outputs.py OLD NEW [--cases N] [--seed S] [--jobs J] [--show K] [--ignore-help]
Exit status 0 when every case matches, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile
import threading

# The last of each list is refused.
MODES = ["spectrum", "2", "3", "4", "gradient", "Gradient", "5"]
FORMATS = ["font", "html", "bbcode", "ansi", "minimessage", "legacy", "ampersand-hex",
           "section-hex", "tellraw-json", "minimessage-gradient", "section-16", "unity", "pango",
           "irc", "latex", "terraria", "tmux", "HTML", "rtf"]
# The formats that take --colors beside ansi.
GAME_CODES = ["legacy", "ampersand-hex", "section-hex", "section-16"]
FRAME_STYLES = ["normal", "reversed", "bouncing", "sideways"]
BLENDS = ["rgb", "oklab", "oklch", "hsl", "OKLCH", "cmyk"]
HUES = ["shorter", "longer", "LONGER", "sideways"]
LAYOUTS = ["reading", "columns", "diagonal", "spiral"]
DEPTHS = ["auto", "truecolor", "24bit", "256", "16", "8", "4"]
ESCAPES = ["none", "json", "html", "xml"]
COLOURS = ["red", "#0f0", "00f", "#FFFF00", "gold", "rgb(10, 20, 30)", "hsl(120, 50%, 50%)",
           "rgba(1, 2, 3, 1)", "white", "black", "grey", "#808080", "teal", "FF00FF",
           "nosuchcolour"]


def pick(rng, values, wrong=0.015):
    """A value of the list, the refused last one at the rate `wrong`."""
    return values[-1] if rng.random() < wrong else rng.choice(values[:-1])
PRESETS = ["rainbow", "sunset", "fire", "pride", "ukraine", "nosuch"]
STYLE_PARTS = ["italic", "bold", "underline", "strikethrough"]
FACES = ["Arial", "", "Times New Roman", "Evil]Face", "Courier", "Noto Sans", "a\"b"]
TEMPLATES = ["{{{hex}}}{text}", "<{r},{g},{b}>{text}", "{text}", "[{hex}]", "{hex}{text}{text}",
             "{oops}"]

PIECES = ["Hello", "Привет, мир", "héllo wörld", "e\u0301\u0301", "👍🏽 ok", "🇫🇷🇩🇪", "a\tb",
          "[b]bold[/b]", "&lhi &x&f", "§aGreen", "<b>&amp;</b>", "{\"json\": 1}", "   ",
          "x", "日本語テキスト", "ab cd ef gh ij", "\u200d\u200d", "ǅ", "0123456789"]


def random_text(rng):
    parts = [rng.choice(PIECES) for _ in range(rng.randint(1, 4))]
    return " ".join(parts)


def random_input(rng):
    shape = rng.randint(0, 11)
    if shape == 0:
        return b""
    if shape == 1:
        return b"\n\n\n"
    if shape == 2:
        return random_text(rng).encode() + b"\xff\xfe bad\n"
    if shape == 3:
        return (random_text(rng) * rng.randint(50, 400)).encode() + b"\n"
    lines = [random_text(rng) for _ in range(rng.randint(1, 8))]
    if rng.random() < 0.3:
        lines.insert(rng.randint(0, len(lines)), "")
    end = rng.choice(["\n", "\r\n", "\n", "\r"])
    data = end.join(lines)
    if rng.random() < 0.7:
        data += end
    return data.encode()


def stop_list(rng, count, positions):
    stops = []
    for _ in range(count):
        stop = pick(rng, COLOURS, 0.01)
        if positions and rng.random() < 0.5:
            stop += " " + str(rng.choice([0, 10, 25, 50, 75, 100, 60, 40, 90, 120, -5]))
            stop += rng.choice(["%", "%", ""])
        stops.append(stop)
    return rng.choice([", ", ","]).join(stops)


def random_args(rng):
    if rng.random() < 0.02:
        return [rng.choice(["--help", "--version", "--list-presets", "-h", "--nosuch"])]
    args = []
    mode = pick(rng, MODES) if rng.random() < 0.9 else None
    if mode is not None:
        args += ["--mode", mode]
    effective = (mode or "gradient").lower()
    if rng.random() < (0.5 if effective == "spectrum" else 0.03):
        args += ["--scheme", str(rng.choice([0, 1, 2, 3, 4, 5, -1]))]
    if rng.random() < (0.03 if effective == "spectrum" else 0.5):
        want = {"2": 2, "3": 3, "4": 4}.get(effective, rng.randint(1, 6))
        if rng.random() < 0.05:
            want += rng.choice([-1, 1])
        args += ["--stops", stop_list(rng, max(want, 1), effective == "gradient")]
    elif rng.random() < 0.1:
        args += ["--preset", rng.choice(PRESETS)]
    if rng.random() < (0.03 if effective == "spectrum" else 0.4):
        count = {"2": 1, "3": 2, "4": 3}.get(effective, 1)
        if rng.random() < 0.03:
            count += 1
        args += ["--limits", ",".join(str(rng.choice([1, 2, 3, 5, 6, 6, 1, 2, 4, 3, 5, 2, 1, 10, 20, 21, 0]))
                                      for _ in range(count))]
    if rng.random() < (0.05 if effective == "spectrum" else 0.5):
        args += ["--blend", pick(rng, BLENDS)]
    if rng.random() < (0.6 if "oklch" in args or "hsl" in args else 0.03):
        args += ["--hue", pick(rng, HUES)]
    if rng.random() < 0.3:
        args += ["--size", pick(rng, ["1", "4", "7", "none", "2", "8"])]
    if rng.random() < 0.25:
        args += ["--face", pick(rng, FACES, 0.1)]
    for part in rng.sample(STYLE_PARTS, rng.randint(0, 3)):
        args.append(rng.choice(["--", "--no-"]) + part)
    if rng.random() < 0.15 and not any(part in arg for arg in args for part in STYLE_PARTS):
        args += ["--template", pick(rng, TEMPLATES, 0.1)]
        if rng.random() < 0.4:
            args += ["--template-escape", pick(rng, ESCAPES)]
        if rng.random() < 0.4:
            args += ["--separator", rng.choice([",", " | ", ""])]
    elif rng.random() < 0.85:
        args += ["--format", pick(rng, FORMATS)]
    ansi = "ansi" in args
    if rng.random() < (0.02 if "--template" in args else 0.25):
        args.append("--escape")
    game = any(name in args for name in GAME_CODES)
    if rng.random() < (0.6 if ansi else 0.3 if game else 0.03):
        args += ["--colors", pick(rng, DEPTHS)]
    across = rng.random() < 0.2
    if across:
        args.append("--across-lines")
        if rng.random() < 0.6:
            args += ["--layout", pick(rng, LAYOUTS)]
    elif rng.random() < 0.02:
        args += ["--layout", pick(rng, LAYOUTS)]
    if rng.random() < 0.15 and not across:
        args += ["--max-bytes", str(rng.choice([0, 10, 60, 200, 1000, 5000]))]
    if rng.random() < 0.1:
        args += ["--max-line-bytes", str(rng.choice([5, 20, 100, 100000, 10**7]))]
    if rng.random() < (0.1 if effective == "gradient" and not across else 0.01):
        args += ["--frames", str(rng.choice([1, 2, 5, 12, 0]))]
        if rng.random() < 0.5:
            args += ["--frame-style", pick(rng, FRAME_STYLES)]
        if rng.random() < 0.3:
            args += ["--frames-as", rng.choice(["tab", "tab", "lines"])]
    args += ["--seed", str(rng.randint(0, 2**32))]
    if rng.random() < 0.1 and not across:
        # The input read from a file instead; its path is the same for both builds.
        args += ["--input", INPUT_FILE]
    elif rng.random() < 0.25 and not across:
        args.append(random_text(rng))
    elif "--stops" in args and rng.random() < 0.3:
        # Stops that end the command line, whose lost colours the refusal tells of.
        at = args.index("--stops")
        args += args[at:at + 2]
        del args[at:at + 2]
    return args


# Stands for the path of a file that holds the case's input, written before each run.
INPUT_FILE = "@INPUT@"


def run(binary, args, data, home):
    if INPUT_FILE in args:
        path = os.path.join(home, "input-%d.txt" % threading.get_ident())
        with open(path, "wb") as file:
            file.write(data)
        args = [path if arg == INPUT_FILE else arg for arg in args]
        data = b""
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "LC_ALL": "C.UTF-8",
           "XDG_CONFIG_HOME": os.path.join(home, ".config")}
    result = subprocess.run([binary] + args, input=data, capture_output=True, env=env,
                            timeout=60)
    return result.returncode, result.stdout, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--cases", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--show", type=int, default=10, help="differing cases to print")
    parser.add_argument("--ignore-help", action="store_true",
                        help="leave out the cases that print the help, for a change made to it")
    options = parser.parse_args()

    rng = random.Random(options.seed)
    cases = [(random_args(rng), random_input(rng)) for _ in range(options.cases)]
    if options.ignore_help:
        cases = [(args, data) for args, data in cases if not {"--help", "-h"} & set(args)]
    with tempfile.TemporaryDirectory() as home:
        def compare(case):
            args, data = case
            return args, data, run(options.old, args, data, home), run(options.new, args, data,
                                                                       home)

        differing = []
        statuses = {}
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            for args, data, old, new in pool.map(compare, cases):
                statuses[old[0]] = statuses.get(old[0], 0) + 1
                if old != new:
                    differing.append((args, data, old, new))
    for args, data, old, new in differing[:options.show]:
        print("differs:", args, "input", repr(data[:80]))
        for name, k in (("status", 0), ("stdout", 1), ("stderr", 2)):
            if old[k] != new[k]:
                print("  %s old: %r" % (name, old[k] if k == 0 else old[k][:300]))
                print("  %s new: %r" % (name, new[k] if k == 0 else new[k][:300]))
    print("exit statuses of the old build: " +
          ", ".join("%d: %d" % (status, n) for status, n in sorted(statuses.items())))
    print("%d cases, %d differ" % (len(cases), len(differing)))
    return 0 if not differing else 1


if __name__ == "__main__":
    sys.exit(main())
